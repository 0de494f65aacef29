// LUdcmp by every schedule the machine can run (each vector width up to the
// widest it has, one thread and several) against the plain reference, bit
// for bit, at orders around every block and tile size of the elimination:
// the leaf width 16, the register tiles (6, 8, 24 columns), the panel widths
// 64 and 128 (from order 512 on), the packed row block 96, the packed column
// block 384 and the threads' column blocks (96 to 384).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "lib/ludcmp.h"
#include "lib/lu_reference.h"
#include "random_systems.h"
#include "support/bits.h"
#include "support/seed.h"
#include "support/widths.h"
#include "util/simd_width.h"

using orvtest::Bits;
using orvane::EliminationSchedule;
using orvane::LUdcmp;
using orvane::Matrix;
using orvane::SimdWidth;

namespace {

using orvtest::WidthsOfThisMachine;

// True when pivots, parity and factors agree with the reference to the bit;
// else reports the first difference.
bool SameAsReference(const LUdcmp& alu, const orvane::plain::ReferenceLU& ref) {
  const int n = ref.n;
  if (Bits(alu.paritySign()) != Bits(ref.parity)) {
    ADD_FAILURE() << "parity";
    return false;
  }
  for (int k = 0; k < n; ++k) {
    if (alu.pivotRow(k) != ref.pivot[k]) {
      ADD_FAILURE() << "pivot row of step " << k;
      return false;
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (Bits(alu.factorMatrix()[i][j]) != Bits(ref.lu[i * n + j])) {
        ADD_FAILURE() << "factor " << i << "," << j << ": " << alu.factorMatrix()[i][j] << " vs "
                      << ref.lu[i * n + j];
        return false;
      }
    }
  }
  return true;
}

}  // namespace

TEST(LUdcmpSchedules, EveryWidthAndThreadCountMatchesThePlainReference) {
  const uint64_t seed = orvtest::TestSeed("LUdcmp schedules", 20261215);
  std::printf("LUdcmp schedules: widths up to %s\n",
              orvane::SimdWidthName(orvane::WidestSimdWidth()));
  std::mt19937_64 rng(seed);
  struct Case {
    int n;
    std::vector<int32_t> threads;
  };
  const std::vector<int32_t> few = {1, 2, 3};
  const std::vector<Case> cases = {
      {1, few},   {2, few},   {3, few},      {5, few},      {7, few},         {8, few},
      {9, few},   {15, few},  {16, few},     {17, few},     {23, few},        {24, few},
      {25, few},  {31, few},  {33, few},     {47, few},     {49, few},        {63, few},
      {64, few},  {65, few},  {95, few},     {97, few},     {127, few},       {128, few},
      {129, few}, {145, few}, {230, {1, 3}}, {257, {1, 4}}, {385, {1, 2, 5}}, {530, {1, 4}},
      {650, {3}}};
  int compared = 0;
  for (const Case& c : cases) {
    const int n = c.n;
    // Systems of every kind the generator makes (dense, small integers with
    // ties, powers of two with signed zeros, exactly singular ones meeting
    // zero pivots, the odd infinity or NaN): three per small order.
    for (int draw = 0; draw < (n <= 150 ? 3 : 1); ++draw) {
      const lutest::RandomSystem sys = lutest::MakeRandomSystem(n, rng);
      const orvane::plain::ReferenceLU ref = orvane::plain::ReferenceFactor(n, sys.a);
      if (ref.singular) continue;  // reported before any elimination
      Matrix<double> a(n, n);
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) a[i][j] = sys.a[i * n + j];
      }
      for (SimdWidth width : WidthsOfThisMachine()) {
        for (int32_t threads : c.threads) {
          SCOPED_TRACE("seed " + std::to_string(seed) + " n " + std::to_string(n) + " kind " +
                       std::to_string(sys.kind) + " width " + orvane::SimdWidthName(width) +
                       " threads " + std::to_string(threads));
          // From order 0 on, so that even small orders share out their work.
          const LUdcmp alu(a, EliminationSchedule{width, threads, 0});
          ASSERT_TRUE(SameAsReference(alu, ref));
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 100);
}

TEST(LUdcmpSchedules, LargestMagnitudeIgnoresNaNsAtEveryWidth) {
  // Rows of every length around the vector widths, with NaNs, infinities and
  // signed zeros in every position: the vector scan must give the scalar
  // scan's value (strictly greater wins, so a NaN never does).
  std::mt19937_64 rng(orvtest::TestSeed("largest magnitude", 5));
  const double specials[] = {NAN, -NAN, INFINITY, -INFINITY, 0.0, -0.0, 1e-310, -3.5};
  for (int count = 0; count <= 70; ++count) {
    for (int trial = 0; trial < 20; ++trial) {
      std::vector<double> row(count);
      std::uniform_real_distribution<double> real(-2.0, 2.0);
      const bool zerosAndNaNs = trial % 4 == 0;
      for (double& v : row) {
        const uint64_t pick = rng() % 8;
        v = zerosAndNaNs ? specials[pick % 2 == 0 ? 0 : 5]
                         : (pick < 2 ? specials[rng() % 8] : real(rng));
      }
      double expected = 0.0;
      for (double v : row) {
        if (std::fabs(v) > expected) expected = std::fabs(v);
      }
      for (SimdWidth width : WidthsOfThisMachine()) {
        EXPECT_EQ(Bits(orvane::LargestMagnitude(row.data(), count, width)), Bits(expected))
            << "count " << count << " width " << orvane::SimdWidthName(width);
      }
    }
  }
}
