// Runs in a process of its own: the generator has never been seeded here.
#include <gtest/gtest.h>

#include <cmath>

#include "orvane.h"

TEST(GeneratorFirstDraw, RanMTBeforeIniciaMTGivesTheSeededSequence) {
  const double first = RanMT();
  const double second = RanMT();
  EXPECT_EQ(first, std::ldexp(3499211612.0 + 0.5, -32));
  EXPECT_EQ(second, std::ldexp(581869302.0 + 0.5, -32));
  ASSERT_EQ(IniciaMT(), 1);
  EXPECT_EQ(RanMT(), first);
  EXPECT_EQ(RanMT(), second);
}
