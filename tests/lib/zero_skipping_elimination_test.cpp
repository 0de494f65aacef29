// The elimination that leaves out zero steps against the plain reference:
// where it vouches for its result (done) the factors, pivot rows and parity
// are the reference's to the bit; where it declines, the matrix is as given;
// where it is spoilt, the reference itself met a value that is not finite.
#include "lib/zero_skipping_elimination.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "lib/lu_reference.h"
#include "lib/ludcmp.h"
#include "random_systems.h"
#include "support/bits.h"
#include "support/seed.h"

using orvane::LUdcmp;
using orvane::Matrix;
using orvane::ZeroSkipping;
using orvtest::Bits;

namespace {

bool HasNonFinite(const std::vector<double>& values) {
  for (double v : values) {
    if (!std::isfinite(v)) return true;
  }
  return false;
}

bool CleanInput(const std::vector<double>& values) {
  for (double v : values) {
    if (!std::isfinite(v) || (v == 0.0 && std::signbit(v))) return false;
  }
  return true;
}

// A basis-like matrix: `dense` columns of small integers or reals (ties,
// exact cancellations and fill), the others unit columns scaled by one of a
// few factors, placed in random rows (so some rows have none, some several),
// and now and then entries of extreme magnitude that overflow.
std::vector<double> MakeBasisLike(int n, std::mt19937_64& rng) {
  std::uniform_int_distribution<int> pick(0, 99);
  std::uniform_int_distribution<int> row(0, n - 1);
  std::uniform_int_distribution<int> small(-3, 3);
  std::uniform_real_distribution<double> real(1.0, 10.0);
  const int dense = std::uniform_int_distribution<int>(0, n)(rng);
  const bool integers = pick(rng) < 50;
  const double units[] = {1.0, -1.0, 1.0e4, 0.5};
  std::vector<double> a(static_cast<size_t>(n) * n, 0.0);
  for (int j = 0; j < n; ++j) {
    if (j < dense) {
      for (int i = 0; i < n; ++i) {
        if (pick(rng) < 20) continue;  // some zeros inside dense columns too
        a[static_cast<size_t>(i) * n + j] = integers ? small(rng) : real(rng);
      }
    } else {
      a[static_cast<size_t>(row(rng)) * n + j] = units[pick(rng) % 4];
    }
  }
  if (pick(rng) < 10) a[static_cast<size_t>(row(rng)) * n + row(rng)] = 1.0e308;
  if (pick(rng) < 5) a[static_cast<size_t>(row(rng)) * n + row(rng)] = 1.0e-308;
  return a;
}

struct Tally {
  int done = 0, declined = 0, spoilt = 0;
};

// One matrix through both eliminations, compared.
void CheckAgainstReference(int n, const std::vector<double>& a, Tally& tally) {
  const orvane::plain::ReferenceLU ref = orvane::plain::ReferenceFactor(n, a);
  Matrix<double> f = lutest::MatrixFromRows(n, a);
  std::optional<LUdcmp> lu;
  const ZeroSkipping outcome = LUdcmp::factoriseSkippingZeros(f, lu);
  switch (outcome) {
    case ZeroSkipping::declined:
      ++tally.declined;
      ASSERT_FALSE(lu.has_value());
      ASSERT_TRUE(!CleanInput(a) || ref.singular) << "a clean matrix was declined";
      ASSERT_EQ(f.rows(), n);
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
          ASSERT_EQ(Bits(f[i][j]), Bits(a[static_cast<size_t>(i) * n + j])) << i << "," << j;
        }
      }
      return;
    case ZeroSkipping::spoilt:
      ++tally.spoilt;
      ASSERT_FALSE(lu.has_value());
      ASSERT_EQ(f.rows(), n);  // the storage is back for the full elimination
      ASSERT_TRUE(HasNonFinite(ref.lu)) << "spoilt, yet the reference stayed finite";
      return;
    case ZeroSkipping::done:
      ++tally.done;
      break;
  }
  ASSERT_TRUE(lu.has_value());
  ASSERT_TRUE(CleanInput(a));
  ASSERT_FALSE(ref.singular);
  ASSERT_EQ(Bits(lu->paritySign()), Bits(ref.parity));
  for (int k = 0; k < n; ++k) ASSERT_EQ(lu->pivotRow(k), ref.pivot[static_cast<size_t>(k)]) << k;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      ASSERT_EQ(Bits(lu->factorMatrix()[i][j]), Bits(ref.lu[static_cast<size_t>(i) * n + j]))
          << i << "," << j;
    }
  }
  ASSERT_EQ(Bits(lu->determinant()), Bits(orvane::plain::ReferenceDeterminant(ref)));
}

TEST(ZeroSkippingElimination, BasisLikeMatricesMatchThePlainEliminationBitForBit) {
  const uint64_t seed = orvtest::TestSeed("zero-skipping elimination, basis-like");
  std::mt19937_64 rng(seed);
  Tally tally;
  for (int round = 0; round < 60; ++round) {
    for (int n : {1, 2, 3, 5, 8, 17, 40, 97}) {
      const std::vector<double> a = MakeBasisLike(n, rng);
      SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round) + " n " +
                   std::to_string(n));
      CheckAgainstReference(n, a, tally);
      if (HasFatalFailure()) return;
    }
  }
  // Most of them are done here (overflow, which spoils some with some
  // seeds, is pinned by the fixtures below).
  EXPECT_GT(tally.done, 300);
  EXPECT_GT(tally.declined, 0);  // rows without any entry
}

// The matrices of the LU tests: dense, ties, zero pivots, signed zeros,
// infinities, NaNs and rows of zeros.
TEST(ZeroSkippingElimination, TheLuTestSystemsAreDoneOrDeclinedAsTheyShouldBe) {
  const uint64_t seed = orvtest::TestSeed("zero-skipping elimination, LU systems");
  std::mt19937_64 rng(seed);
  Tally tally;
  for (int round = 0; round < 40; ++round) {
    for (int n : {1, 2, 3, 4, 7, 16, 33}) {
      const lutest::RandomSystem sys = lutest::MakeRandomSystem(n, rng);
      SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round) + " n " +
                   std::to_string(n) + " kind " + std::to_string(sys.kind));
      CheckAgainstReference(n, sys.a, tally);
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_GT(tally.done, 0);
  EXPECT_GT(tally.declined, 0);
}

// Small cases where a left-out step would have mattered, or nearly.
TEST(ZeroSkippingElimination, Fixtures) {
  struct Case {
    const char* name;
    int n;
    std::vector<double> a;
    ZeroSkipping expected;
  };
  const Case cases[] = {
      // An infinity reaches the pivot row of step 1; row 2's zero multiplier
      // there makes the plain elimination compute 1 - 0 * inf = NaN, which
      // leaving the step out would miss.
      {"inf in a pivot row under a zero multiplier", 3,
       {1, 0, 1e308, -1, 1, 1e308, 0, 0, 1}, ZeroSkipping::spoilt},
      // Row 0 wins on its scale; row 1's multiplier 1e10 / 1e-300 overflows,
      // and the plain elimination's 1e300 - inf * 0 is a NaN.
      {"a multiplier that overflows over a zero pivot-row entry", 2, {1e-300, 0, 1e10, 1e300},
       ZeroSkipping::spoilt},
      {"a -0 entry", 2, {1, -0.0, 0, 1}, ZeroSkipping::declined},
      {"a NaN entry", 2, {1, NAN, 0, 1}, ZeroSkipping::declined},
      {"an infinite entry", 2, {1, 0, INFINITY, 1}, ZeroSkipping::declined},
      {"a row of zeros", 2, {1, 2, 0, 0}, ZeroSkipping::declined},
      // Column 0 is zero below a zero pivot: tinyPivot, and multipliers of
      // 0 / tinyPivot.
      {"a zero column", 3, {0, 1, 2, 0, 3, 4, 0, 5, 7}, ZeroSkipping::done},
      // A negative pivot gives the zeros below it multipliers of -0.
      {"a negative pivot over zeros", 3, {-2, 1, 0, 0, 1, 1, 0, 0, 3}, ZeroSkipping::done},
      // A multiplier that underflows to zero still takes its row's steps.
      {"an underflowing multiplier", 2, {1e200, 1, 1e-200, 1}, ZeroSkipping::done},
      {"a permuted scaled diagonal", 4,
       {0, 0, 1e4, 0, -1, 0, 0, 0, 0, 0, 0, 0.5, 0, 1e4, 0, 0}, ZeroSkipping::done},
      {"the empty matrix", 0, {}, ZeroSkipping::done},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tally tally;
    CheckAgainstReference(c.n, c.a, tally);
    const int reached = c.expected == ZeroSkipping::done       ? tally.done
                        : c.expected == ZeroSkipping::declined ? tally.declined
                                                               : tally.spoilt;
    EXPECT_EQ(reached, 1);
  }
}

}  // namespace
