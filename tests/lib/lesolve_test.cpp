// LESolve through the public C header: worked examples, the row-major layout,
// failures as results, aliasing of the host's arrays, and a randomised
// bit-for-bit comparison with the plain reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lib/lu_reference.h"
#include "random_systems.h"
#include "lu_worked_examples.h"
#include "orvane.h"
#include "support/bits.h"
#include "support/error_report.h"
#include "support/seed.h"

using orvtest::Bits;

TEST(LESolve, WorkedExamples) {
  for (const lutest::WorkedExample& c : lutest::WorkedExamples()) {
    SCOPED_TRACE(c.name);
    const std::vector<double> a = c.a, b = c.b;
    std::vector<double> x(c.n + 1, 99.0);
    EXPECT_EQ(LESolve(&c.n, a.data(), b.data(), x.data()), c.determinant);
    for (int32_t i = 0; i < c.n; ++i) EXPECT_EQ(x[i], c.x[i]) << i;
    EXPECT_EQ(x[c.n], 99.0) << "written past n";
    EXPECT_TRUE(orvtest::SameBits(a, c.a)) << "A changed";
    EXPECT_TRUE(orvtest::SameBits(b, c.b)) << "b changed";
  }
}

TEST(LESolve, ReadsTheCoefficientsRowByRow) {
  // Rows (1, 2) and (3, 4): row 1 is the first pivot. Read by columns the
  // same array would give about (-1, 2).
  const int32_t n = 2;
  const double a[] = {1, 2, 3, 4}, b[] = {5, 6};
  double x[2];
  EXPECT_EQ(LESolve(&n, a, b, x), -2.0);
  EXPECT_NEAR(x[0], -4.0, 1e-14);
  EXPECT_NEAR(x[1], 4.5, 1e-14);
}

TEST(LESolve, EmptySystemReadsAndWritesNothing) {
  // Null arrays prove that nothing is read or written.
  for (int32_t n : {0, -1, INT32_MIN}) {
    EXPECT_EQ(LESolve(&n, nullptr, nullptr, nullptr), 1.0) << n;
  }
}

TEST(LESolve, AllZeroRowReturnsZeroAfterTheReportAndLeavesXUntouched) {
  const int32_t n = 2;
  const double a[] = {1, 2, 0, 0}, b[] = {1, 1};
  double x[] = {-7.0, 8.0};
  testing::internal::CaptureStdout();
  const double result = LESolve(&n, a, b, x);
  EXPECT_TRUE(orvtest::IsSingularReport(testing::internal::GetCapturedStdout()));
  EXPECT_EQ(Bits(result), Bits(0.0));
  EXPECT_EQ(x[0], -7.0);
  EXPECT_EQ(x[1], 8.0);
}

TEST(LESolve, OrderBeyondMemoryReturnsNaNAndLeavesXUntouched) {
  // n * n formed in 32 bits would wrap (to 1 for 2147483647); here the
  // storage simply cannot be had, before any element is read.
  const double a[] = {1.0}, b[] = {1.0};
  double x[] = {3.0};
  for (int32_t n : {INT32_MAX, 1600000000}) {
    testing::internal::CaptureStdout();
    EXPECT_TRUE(std::isnan(LESolve(&n, a, b, x))) << n;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(x[0], 3.0);
  }
}

TEST(LESolve, SolutionMayOverwriteTheRightHandSideOrTheCoefficients) {
  const int32_t n = 3;
  const std::vector<double> a = {1, 2, 3, 2, -1, 0.5, 7, 0.25, -3};
  const std::vector<double> b = {1.5, -2, 0.125};
  std::vector<double> x(3);
  const double det = LESolve(&n, a.data(), b.data(), x.data());

  std::vector<double> bx = b;
  EXPECT_EQ(Bits(LESolve(&n, a.data(), bx.data(), bx.data())), Bits(det));
  std::vector<double> ax = a;
  EXPECT_EQ(Bits(LESolve(&n, ax.data(), b.data(), ax.data())), Bits(det));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Bits(bx[i]), Bits(x[i])) << i;
    EXPECT_EQ(Bits(ax[i]), Bits(x[i])) << i;
  }
  for (int i = 3; i < 9; ++i) EXPECT_EQ(ax[i], a[i]) << "only n elements are written";
}

TEST(LESolve, MatchesThePlainReferenceBitForBit) {
  const uint64_t seed = orvtest::TestSeed("LESolve random systems", 1214);
  std::mt19937_64 rng(seed);
  for (int round = 0; round < 20; ++round) {
    for (int32_t n : {1, 2, 3, 5, 9, 16, 31, 70}) {
      const lutest::RandomSystem sys = lutest::MakeRandomSystem(n, rng);
      SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round) + " n " +
                   std::to_string(n) + " kind " + std::to_string(sys.kind));
      const orvane::plain::ReferenceLU ref = orvane::plain::ReferenceFactor(n, sys.a);
      std::vector<double> x(n, 42.0);
      testing::internal::CaptureStdout();
      const double result = LESolve(&n, sys.a.data(), sys.b.data(), x.data());
      const std::string report = testing::internal::GetCapturedStdout();
      if (ref.singular) {
        EXPECT_TRUE(orvtest::IsSingularReport(report));
        EXPECT_EQ(Bits(result), Bits(0.0));
        for (int i = 0; i < n; ++i) ASSERT_EQ(x[i], 42.0);
        continue;
      }
      EXPECT_EQ(report, "");
      ASSERT_EQ(Bits(result), Bits(orvane::plain::ReferenceDeterminant(ref)));
      const std::vector<double> expected = orvane::plain::ReferenceSolve(ref, sys.b);
      for (int i = 0; i < n; ++i) ASSERT_EQ(Bits(x[i]), Bits(expected[i])) << i;
    }
  }
}

TEST(LESolve, SameBitsOnEveryPlatform) {
  // A system of order 150 from a fixed 64-bit LCG (no library distribution
  // involved), so that native and Windows builds must reproduce one
  // fingerprint of the determinant's and the solution's bits.
  const int32_t n = 150;
  uint64_t state = 88172645463325252ull;
  auto next = [&state]() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return std::ldexp(static_cast<double>(state >> 11), -52) - 1.0;  // [-1, 1)
  };
  std::vector<double> a(n * n), b(n), x(n);
  for (double& v : a) v = next();
  for (double& v : b) v = next();
  const double det = LESolve(&n, a.data(), b.data(), x.data());
  uint64_t fingerprint = 14695981039346656037ull;  // FNV-1a over the 64-bit patterns
  auto mix = [&fingerprint](double v) {
    const uint64_t bits = Bits(v);
    for (int byte = 0; byte < 8; ++byte) {
      fingerprint = (fingerprint ^ ((bits >> (8 * byte)) & 0xFF)) * 1099511628211ull;
    }
  };
  mix(det);
  for (double v : x) mix(v);
  EXPECT_EQ(fingerprint, 2540937857512041898ull) << std::hex << fingerprint;
  const orvane::plain::ReferenceLU ref = orvane::plain::ReferenceFactor(n, a);
  EXPECT_EQ(Bits(det), Bits(orvane::plain::ReferenceDeterminant(ref)));
  EXPECT_EQ(Bits(x[n - 1]), Bits(orvane::plain::ReferenceSolve(ref, b)[n - 1]));
}
