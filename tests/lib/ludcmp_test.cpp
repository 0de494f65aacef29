// LUdcmp: worked examples with pinned pivots, parity and determinants, its two
// reports, and a randomised bit-for-bit comparison with the plain reference.
#include "lib/ludcmp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lib/lu_reference.h"
#include "random_systems.h"
#include "lu_worked_examples.h"
#include "support/bits.h"
#include "support/error_report.h"
#include "support/seed.h"

using orvtest::Bits;
using orvane::LUdcmp;
using orvane::Matrix;
using orvane::Vector;

namespace {

Vector<double> MakeVector(const std::vector<double>& values) {
  Vector<double> v(static_cast<int32_t>(values.size()));
  for (int32_t i = 0; i < v.length(); ++i) v[i] = values[i];
  return v;
}

}  // namespace

TEST(LUdcmp, WorkedExamples) {
  for (const lutest::WorkedExample& c : lutest::WorkedExamples()) {
    SCOPED_TRACE(c.name);
    const Matrix<double> a = lutest::MatrixFromRows(c.n, c.a);
    const LUdcmp alu(a);
    ASSERT_EQ(alu.size(), c.n);
    for (int32_t k = 0; k < c.n; ++k) EXPECT_EQ(alu.pivotRow(k), c.pivotRows[k]) << k;
    EXPECT_EQ(alu.paritySign(), c.parity);
    EXPECT_EQ(alu.determinant(), c.determinant);
    const Vector<double> b = MakeVector(c.b);
    Vector<double> x(c.n);
    alu.solve(b, x);
    for (int32_t i = 0; i < c.n; ++i) EXPECT_EQ(x[i], c.x[i]) << i;
    for (int32_t i = 0; i < c.n; ++i) {
      for (int32_t j = 0; j < c.n; ++j) EXPECT_EQ(a[i][j], c.a[i * c.n + j]) << "input changed";
    }
  }
}

TEST(LUdcmp, FactorsHoldMultipliersBelowAndUOnAndAboveTheDiagonal) {
  {
    const LUdcmp exchange(lutest::MatrixFromRows(2, {0, 1, 1, 0}));
    const Matrix<double>& f = exchange.factorMatrix();
    EXPECT_EQ(f[0][0], 1.0);
    EXPECT_EQ(f[0][1], 0.0);
    EXPECT_EQ(f[1][0], 0.0);
    EXPECT_EQ(f[1][1], 1.0);
  }
  {
    const LUdcmp tie(lutest::MatrixFromRows(2, {2, 1, 4, 3}));
    EXPECT_EQ(tie.factorMatrix()[1][0], 2.0);
    EXPECT_EQ(tie.factorMatrix()[1][1], 1.0);
  }
  {
    const LUdcmp negativeZero(lutest::MatrixFromRows(2, {1, 0, 1, -0.0}));
    EXPECT_EQ(Bits(negativeZero.factorMatrix()[1][1]), Bits(1.0e-40));
  }
  {
    // Pivots 2, 3 and -2/3 as the elimination rounds it: one unit in the last
    // place away from the double nearest to -2/3.
    const LUdcmp alu(lutest::MatrixFromRows(3, {2, 1, 1, 4, 3, 3, 8, 7, 9}));
    const Matrix<double>& f = alu.factorMatrix();
    EXPECT_EQ(f[0][0], 2.0);
    EXPECT_EQ(f[1][1], 3.0);
    const double nearest = -2.0 / 3.0;
    EXPECT_NE(f[2][2], nearest);
    EXPECT_TRUE(f[2][2] == std::nextafter(nearest, 0.0) ||
                f[2][2] == std::nextafter(nearest, -1.0));
    EXPECT_NE(alu.determinant(), 4.0);
  }
}

TEST(LUdcmp, EmptySystem) {
  for (int32_t n : {0, -3}) {
    const LUdcmp alu{Matrix<double>(n, n)};
    EXPECT_EQ(alu.determinant(), 1.0);
    const Vector<double> b(n);
    Vector<double> x(n);
    alu.solve(b, x);
    EXPECT_EQ(x.length(), n);
  }
}

TEST(LUdcmp, ARowWithoutMagnitudeIsReportedBeforeAnyElimination) {
  const std::vector<std::vector<double>> singular = {
      {0.0}, {1, 2, 0, 0}, {0, -0.0, 3, 4}, {1, 2, NAN, -0.0}, {NAN, NAN, 1, 1}};
  for (const auto& rows : singular) {
    const int32_t n = rows.size() == 1 ? 1 : 2;
    const Matrix<double> a = lutest::MatrixFromRows(n, rows);
    testing::internal::CaptureStdout();
    int thrown = 0;
    try {
      LUdcmp alu(a);
    } catch (int code) {
      thrown = code;
    }
    EXPECT_EQ(thrown, 1);
    EXPECT_TRUE(orvtest::IsSingularReport(testing::internal::GetCapturedStdout()));
  }
}

TEST(LUdcmp, SolveInPlaceMatchesSeparateVectors) {
  const LUdcmp alu(lutest::MatrixFromRows(3, {1, 2, 3, 2, -1, 0.5, 7, 0.25, -3}));
  const Vector<double> b = MakeVector({1.5, -2, 0.125});
  Vector<double> x(3);
  alu.solve(b, x);
  Vector<double> bx = MakeVector({1.5, -2, 0.125});
  alu.solve(bx, bx);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Bits(bx[i]), Bits(x[i])) << i;
}

TEST(LUdcmp, ForwardSubstitutionStartsAtTheFirstNonZeroValue) {
  const LUdcmp alu(lutest::MatrixFromRows(3, {1, 2, 3, 2, -1, 0.5, 7, 0.25, -3}));
  const Vector<double> b(3, 0.0);
  Vector<double> x(3, 9.0);
  alu.solve(b, x);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(x[i], 0.0) << i;

  // Rows before the first non-zero value take no part in later sums: here
  // -0.0 - (-1 * 0.0) would have turned the -0.0 of row 1 into +0.0.
  const LUdcmp lower(lutest::MatrixFromRows(2, {1, 0, -1, 1}));
  const Vector<double> signedZeros = MakeVector({0.0, -0.0});
  Vector<double> y(2);
  lower.solve(signedZeros, y);
  EXPECT_EQ(Bits(y[0]), Bits(0.0));
  EXPECT_EQ(Bits(y[1]), Bits(-0.0));

  // A NaN counts as non-zero: from its row on every product is subtracted,
  // so even the identity spreads it (NaN * 0.0 is NaN).
  const LUdcmp identity(lutest::MatrixFromRows(2, {1, 0, 0, 1}));
  const Vector<double> leadingNaN = MakeVector({NAN, 1.0});
  identity.solve(leadingNaN, y);
  EXPECT_TRUE(std::isnan(y[0]));
  EXPECT_TRUE(std::isnan(y[1]));
}

TEST(LUdcmp, SolveReportsBadSizesAndTouchesNothing) {
  const LUdcmp alu(lutest::MatrixFromRows(2, {2, 1, 4, 3}));
  struct Sizes {
    int32_t b, x;
  };
  for (const Sizes s : {Sizes{2, 3}, Sizes{3, 2}, Sizes{1, 2}, Sizes{0, 0}}) {
    const Vector<double> b(s.b, 5.0);
    Vector<double> x(s.x, 7.0);
    testing::internal::CaptureStdout();
    EXPECT_THROW(alu.solve(b, x), int);
    EXPECT_TRUE(orvtest::IsErrorReport(testing::internal::GetCapturedStdout(),
                                       "LUdcmp::solve bad sizes", "lib/ludcmp.h"));
    for (int32_t i = 0; i < s.b; ++i) EXPECT_EQ(b[i], 5.0);
    for (int32_t i = 0; i < s.x; ++i) EXPECT_EQ(x[i], 7.0);
  }
}

TEST(LUdcmp, MatchesThePlainReferenceBitForBit) {
  const uint64_t seed = orvtest::TestSeed("LUdcmp random systems");
  std::mt19937_64 rng(seed);
  // Beyond 32 the elimination works in panels of columns, beyond 272 the
  // trailing block in several sweeps; odd sizes leave ragged tiles.
  const int sizes[] = {1, 2, 3, 4, 5, 6, 8, 11, 16, 25, 32, 33, 40, 64, 97, 150, 301};
  int singularCount = 0, tinyPivotCount = 0, exchangeCount = 0;
  for (int round = 0; round < 40; ++round) {
    for (int n : sizes) {
      if (n > 200 && round % 10 != 0) continue;  // a few of the large ones
      const lutest::RandomSystem sys = lutest::MakeRandomSystem(n, rng);
      SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round) + " n " +
                   std::to_string(n) + " kind " + std::to_string(sys.kind));
      const orvane::plain::ReferenceLU ref = orvane::plain::ReferenceFactor(n, sys.a);
      const Matrix<double> a = lutest::MatrixFromRows(n, sys.a);
      if (ref.singular) {
        ++singularCount;
        testing::internal::CaptureStdout();
        EXPECT_THROW(LUdcmp{a}, int);
        EXPECT_TRUE(orvtest::IsSingularReport(testing::internal::GetCapturedStdout()));
        continue;
      }
      const LUdcmp alu(a);
      ASSERT_EQ(Bits(alu.paritySign()), Bits(ref.parity));
      for (int k = 0; k < n; ++k) {
        ASSERT_EQ(alu.pivotRow(k), ref.pivot[k]) << "step " << k;
        if (ref.pivot[k] != k) ++exchangeCount;
      }
      for (int i = 0; i < n; ++i) {
        if (ref.lu[i * n + i] == 1.0e-40) ++tinyPivotCount;
        for (int j = 0; j < n; ++j) {
          ASSERT_EQ(Bits(alu.factorMatrix()[i][j]), Bits(ref.lu[i * n + j])) << i << "," << j;
        }
      }
      ASSERT_EQ(Bits(alu.determinant()), Bits(orvane::plain::ReferenceDeterminant(ref)));

      const std::vector<double> expected = orvane::plain::ReferenceSolve(ref, sys.b);
      const Vector<double> b = MakeVector(sys.b);
      Vector<double> x(n);
      alu.solve(b, x);
      Vector<double> inPlace = MakeVector(sys.b);
      alu.solve(inPlace, inPlace);
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(Bits(x[i]), Bits(expected[i])) << i;
        ASSERT_EQ(Bits(inPlace[i]), Bits(expected[i])) << i;
      }
    }
  }
  // The generator must actually reach the branches this test is about.
  EXPECT_GT(singularCount, 0);
  EXPECT_GT(tinyPivotCount, 0);
  EXPECT_GT(exchangeCount, 0);
}

TEST(LUdcmp, ReferenceSolvesWellConditionedSystems) {
  // The reference itself, checked by residual on diagonally dominant systems,
  // so that agreeing with it means something.
  const uint64_t seed = orvtest::TestSeed("LUdcmp residual check", 7);
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> real(-1.0, 1.0);
  for (int n : {3, 17, 50}) {
    std::vector<double> a(n * n), b(n);
    for (auto& v : a) v = real(rng);
    for (int i = 0; i < n; ++i) a[i * n + i] += n;
    for (auto& v : b) v = real(rng);
    const LUdcmp alu(lutest::MatrixFromRows(n, a));
    const Vector<double> vb = MakeVector(b);
    Vector<double> x(n);
    alu.solve(vb, x);
    for (int i = 0; i < n; ++i) {
      double r = -b[i];
      for (int j = 0; j < n; ++j) r += a[i * n + j] * x[j];
      EXPECT_LT(std::fabs(r), 1e-12 * n) << "row " << i;
    }
  }
}
