/*
 * Checks UnifMT and TriaMT against closed forms built from kU1 and kU2, the first two uniforms
 * after IniciaMT, and reseeds before each check so the draws are known. UnifMT gives a + (b - a)
 * u. TriaMT scales a unit triangular value t by the same rule and picks its branch by comparing u
 * with the mode c.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orvane.h"

namespace {

// The first uniform after seeding, about 0.81.
const double kU1 = std::ldexp(3499211612.0 + 0.5, -32);
const double kU2 = std::ldexp(581869302.0 + 0.5, -32);

TEST(Variates, UnifMTIsAPlusWidthTimesU) {
  IniciaMT();
  const double a = 2.0, b = 5.0;
  EXPECT_EQ(UnifMT(&a, &b), 2.0 + (5.0 - 2.0) * kU1);
  // b < a: the same formula, values between b and a.
  const double lo = 5.0, hi = 2.0;
  const double r = UnifMT(&lo, &hi);
  EXPECT_EQ(r, 5.0 + (2.0 - 5.0) * kU2);
  EXPECT_GT(r, 2.0);
  EXPECT_LT(r, 5.0);
}

struct TriangularCase {
  double c;
  double expectedT;  // from the first uniform kU1
};

// With kU1 near 0.81, modes 0.25 and 0 take the u >= c branch, t = 1 - sqrt((1 - u)(1 - c)), and
// modes 0.9 and 1 take t = sqrt(u c); a NaN mode fails any comparison and lands in the second
// branch.
TEST(Variates, TriaMTTakesTheBranchByUAgainstC) {
  const TriangularCase cases[] = {
      {0.25, 1.0 - std::sqrt((1.0 - kU1) * (1.0 - 0.25))},  // u >= c
      {0.0, 1.0 - std::sqrt((1.0 - kU1) * (1.0 - 0.0))},    // density falling
      {1.0, std::sqrt(kU1 * 1.0)},                          // density rising
      {0.9, std::sqrt(kU1 * 0.9)},                          // u < c
      {std::numeric_limits<double>::quiet_NaN(),            // NaN: second branch
       std::numeric_limits<double>::quiet_NaN()},
  };
  for (const TriangularCase& tc : cases) {
    IniciaMT();
    const double a = 0.0, b = 10.0;
    const double r = TriaMT(&a, &b, &tc.c);
    if (std::isnan(tc.expectedT)) {
      EXPECT_TRUE(std::isnan(r));
    } else {
      EXPECT_EQ(r, 0.0 + (10.0 - 0.0) * tc.expectedT) << "c = " << tc.c;
    }
  }
  IniciaMT();
  const double a = 0.0, b = 10.0, c = 0.25;
  // Worked: 1 - 0.81 is about 0.185, and 0.185 times 0.75 is 0.139; its root 0.373 leaves t near
  // 0.627, which is 6.27 on 0..10.
  EXPECT_NEAR(TriaMT(&a, &b, &c), 6.27, 0.01);
}

// With a equal to b the width is zero, so both calls return 3; the next RanMT matching the third
// draw after reseeding shows that each call used one draw.
TEST(Variates, EachCallConsumesExactlyOneDraw) {
  const double a = 3.0, b = 3.0, c = 0.5;
  IniciaMT();
  EXPECT_EQ(UnifMT(&a, &b), 3.0);
  EXPECT_EQ(TriaMT(&a, &b, &c), 3.0);
  const double third = RanMT();
  IniciaMT();
  RanMT();
  RanMT();
  EXPECT_EQ(RanMT(), third);
}

TEST(Variates, StayInsideTheIntervalForModesInTheUnitInterval) {
  IniciaMT();
  const double a = -1.5, b = 4.0;
  for (double c : {0.0, 0.3, 0.5, 1.0}) {
    for (int k = 0; k < 5000; ++k) {
      const double t = TriaMT(&a, &b, &c);
      ASSERT_GT(t, a);
      ASSERT_LT(t, b);
      const double u = UnifMT(&a, &b);
      ASSERT_GT(u, a);
      ASSERT_LT(u, b);
    }
  }
}

}  // namespace
