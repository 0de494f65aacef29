// LuSolveMany against LUdcmp::solve, one column at a time: every solution
// and every dot product compared bit for bit, at every register width this
// machine has, on dense and mostly-zero factors and on right-hand sides with
// leading zeros, -0, infinities and NaNs (quiet and signalling), for batch
// counts on both sides of the batch size and orders not a multiple of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "lib/lu_solve_many.h"
#include "lib/ludcmp.h"
#include "lib/matrix.h"
#include "lib/vector.h"
#include "support/widths.h"

using namespace orvane;

namespace {

bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

std::vector<SimdWidth> Widths() { return orvtest::WidthsOfThisMachine(); }

double Special(std::mt19937& g) {
  switch (g() % 6) {
    case 0:
      return -0.0;
    case 1:
      return std::numeric_limits<double>::infinity();
    case 2:
      return -std::numeric_limits<double>::infinity();
    case 3:
      return std::numeric_limits<double>::quiet_NaN();
    case 4:
      return std::numeric_limits<double>::signaling_NaN();
    default:
      return 0.0;
  }
}

double Entry(std::mt19937& g) { return static_cast<int32_t>(g() % 19) - 9 + (g() % 4) / 8.0; }

enum class Shape { dense, mostlyUnit, withZeroPivot };

// A simplex-like basis: unit columns (scaled) with a few dense ones, or a
// dense matrix, or one whose elimination meets an exact zero pivot.
Matrix<double> MakeMatrix(std::mt19937& g, int32_t n, Shape shape) {
  Matrix<double> a(n, n);
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) a[i][j] = shape == Shape::mostlyUnit ? 0.0 : Entry(g);
  }
  if (shape == Shape::mostlyUnit) {
    for (int32_t j = 0; j < n; ++j) {
      if (g() % 4 == 0) {
        for (int32_t i = 0; i < n; ++i) a[i][j] = Entry(g);
      }
      a[(j * 7) % n][j] += 1.0e4;  // a permuted, scaled identity underneath
    }
  }
  if (shape == Shape::withZeroPivot && n >= 2) {
    for (int32_t j = 0; j < n; ++j) a[1][j] = 2.0 * a[0][j];  // rows 0 and 1 dependent
  }
  return a;
}

// Right-hand side kind k: plain, leading zeros, mostly zeros, all -0, or
// with special values.
std::vector<double> MakeColumn(std::mt19937& g, int32_t n, int32_t kind) {
  std::vector<double> b(static_cast<size_t>(n));
  const int32_t zeros = kind == 1 ? static_cast<int32_t>(g() % (n + 1)) : 0;
  for (int32_t i = 0; i < n; ++i) {
    double v = Entry(g);
    if (i < zeros || (kind == 2 && g() % 5 != 0)) v = (g() % 2) ? 0.0 : -0.0;
    if (kind == 3) v = -0.0;
    if (kind == 4 && g() % 4 == 0) v = Special(g);
    b[static_cast<size_t>(i)] = v;
  }
  return b;
}

bool SameColumn(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SameBits(a[i], b[i])) return false;
  }
  return true;
}

void CheckBatch(std::mt19937& g, int32_t n, Shape shape, int32_t count, bool specialWeights) {
  const Matrix<double> a = MakeMatrix(g, n, shape);
  const LUdcmp lu(a);
  const LuSolveMany many(lu);
  std::vector<std::vector<double>> columns;
  for (int32_t k = 0; k < count; ++k) columns.push_back(MakeColumn(g, n, static_cast<int32_t>(g() % 5)));
  std::vector<double> weights(static_cast<size_t>(n)), starts(static_cast<size_t>(count));
  for (double& w : weights) w = g() % 3 == 0 ? 0.0 : Entry(g);
  for (double& s : starts) s = specialWeights && g() % 3 == 0 ? Special(g) : Entry(g);
  if (specialWeights && n > 0) weights[0] = -0.0;

  // The plain way: one solve() per column, then one dot product at a time.
  std::vector<std::vector<double>> want;
  std::vector<double> wantDots;
  for (int32_t k = 0; k < count; ++k) {
    Vector<double> b(n), x(n);
    for (int32_t i = 0; i < n; ++i) b[i] = columns[static_cast<size_t>(k)][static_cast<size_t>(i)];
    lu.solve(b, x);
    std::vector<double> xs(static_cast<size_t>(n));
    double d = starts[static_cast<size_t>(k)];
    for (int32_t i = 0; i < n; ++i) {
      xs[static_cast<size_t>(i)] = x[i];
      d = d - weights[static_cast<size_t>(i)] * x[i];
    }
    want.push_back(xs);
    wantDots.push_back(d);
  }

  for (SimdWidth w : Widths()) {
    const std::string what = "n " + std::to_string(n) + ", count " + std::to_string(count) +
                             ", width " + SimdWidthName(w);
    std::vector<std::vector<double>> got(static_cast<size_t>(count),
                                         std::vector<double>(static_cast<size_t>(n), 7.0));
    std::vector<const double*> rhs;
    std::vector<double*> out;
    for (int32_t k = 0; k < count; ++k) {
      rhs.push_back(columns[static_cast<size_t>(k)].data());
      out.push_back(got[static_cast<size_t>(k)].data());
    }
    std::vector<double> dots(static_cast<size_t>(count), 7.0);
    std::vector<double> scratch(static_cast<size_t>(many.scratchDoubles(w)));
    many.solve(count, rhs.data(), out.data(), weights.data(), starts.data(), dots.data(), w,
               scratch.data());
    for (int32_t k = 0; k < count; ++k) {
      for (int32_t i = 0; i < n; ++i) {
        ASSERT_TRUE(SameBits(got[static_cast<size_t>(k)][static_cast<size_t>(i)],
                             want[static_cast<size_t>(k)][static_cast<size_t>(i)]))
            << what << ", column " << k << ", row " << i << ": "
            << got[static_cast<size_t>(k)][static_cast<size_t>(i)] << " vs "
            << want[static_cast<size_t>(k)][static_cast<size_t>(i)];
      }
      ASSERT_TRUE(SameBits(dots[static_cast<size_t>(k)], wantDots[static_cast<size_t>(k)]))
          << what << ", dot " << k;
    }
  }
}

TEST(LuSolveMany, SameBitsAsOneSolvePerColumnAtEveryWidth) {
  std::mt19937 g(20261214u);
  for (int32_t n : {1, 2, 3, 8, 13, 37}) {
    for (Shape shape : {Shape::dense, Shape::mostlyUnit, Shape::withZeroPivot}) {
      for (int32_t count : {1, 7, 16, 63, 64, 65, 130}) {
        for (bool special : {false, true}) {
          SCOPED_TRACE("shape " + std::to_string(static_cast<int>(shape)));
          CheckBatch(g, n, shape, count, special);
        }
      }
    }
  }
}

// One object prepared for factors after factors (larger, smaller, sparse,
// dense: its lists keep their storage) solves exactly as a fresh one.
TEST(LuSolveMany, PreparedAgainSolvesAsAFreshOne) {
  std::mt19937 g(20261215u);
  LuSolveMany reused;
  const std::pair<int32_t, Shape> steps[] = {
      {37, Shape::dense}, {8, Shape::mostlyUnit}, {13, Shape::withZeroPivot}, {37, Shape::mostlyUnit}};
  for (const auto& step : steps) {
    const int32_t n = step.first;
    const LUdcmp lu(MakeMatrix(g, n, step.second));
    reused.prepare(lu);
    const LuSolveMany fresh(lu);
    ASSERT_EQ(reused.stepsPerColumn(), fresh.stepsPerColumn()) << "n " << n;
    const int32_t count = 20;
    std::vector<std::vector<double>> columns, got(count), want(count);
    std::vector<const double*> rhs;
    std::vector<double*> gotOut, wantOut;
    for (int32_t k = 0; k < count; ++k) {
      columns.push_back(MakeColumn(g, n, k % 5));
      got[static_cast<size_t>(k)].assign(static_cast<size_t>(n), 7.0);
      want[static_cast<size_t>(k)].assign(static_cast<size_t>(n), 7.0);
    }
    for (int32_t k = 0; k < count; ++k) {
      rhs.push_back(columns[static_cast<size_t>(k)].data());
      gotOut.push_back(got[static_cast<size_t>(k)].data());
      wantOut.push_back(want[static_cast<size_t>(k)].data());
    }
    const SimdWidth w = Widths().back();
    std::vector<double> scratch(static_cast<size_t>(fresh.scratchDoubles(w)));
    reused.solve(count, rhs.data(), gotOut.data(), nullptr, nullptr, nullptr, w, scratch.data());
    fresh.solve(count, rhs.data(), wantOut.data(), nullptr, nullptr, nullptr, w, scratch.data());
    for (int32_t k = 0; k < count; ++k) {
      ASSERT_TRUE(SameColumn(got[static_cast<size_t>(k)], want[static_cast<size_t>(k)]))
          << "n " << n << ", column " << k;
    }
  }
}

TEST(LuSolveMany, NoColumnsAndTheEmptySystem) {
  const Matrix<double> empty(0, 0);
  const LUdcmp lu(empty);
  const LuSolveMany many(lu);
  const double starts[2] = {1.5, -0.0};
  double dots[2] = {7.0, 7.0};
  double column = 3.0;
  const double* rhs[2] = {&column, &column};
  double* out[2] = {&column, &column};
  many.solve(2, rhs, out, nullptr, starts, dots, SimdWidth::portable, nullptr);
  EXPECT_EQ(dots[0], 7.0);  // no weights: no dots
  many.solve(2, rhs, out, starts, starts, dots, SimdWidth::portable, nullptr);
  EXPECT_TRUE(SameBits(dots[0], 1.5));
  EXPECT_TRUE(SameBits(dots[1], -0.0));
  EXPECT_EQ(column, 3.0);
  many.solve(0, rhs, out, nullptr, nullptr, nullptr, SimdWidth::portable, nullptr);
}

}  // namespace
