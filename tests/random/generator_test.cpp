// The generator against the published MT19937 reference words and against
// std::mt19937 (an independent MT19937 with the same standard seeding).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "orvane.h"
#include "random/mersenne_twister.h"

namespace {

const double kTwoToMinus32 = std::ldexp(1.0, -32);

// The 32-bit word behind a RanMT result: exact, since the result is (w + 0.5) / 2^32.
uint32_t WordOf(double r) { return static_cast<uint32_t>(r / kTwoToMinus32 - 0.5); }

TEST(Generator, ReferenceWordsAfterIniciaMT) {
  ASSERT_EQ(IniciaMT(), 1);
  EXPECT_EQ(WordOf(RanMT()), 3499211612u);
  EXPECT_EQ(WordOf(RanMT()), 581869302u);
  EXPECT_EQ(WordOf(RanMT()), 3890346734u);
  for (int k = 4; k < 10000; ++k) RanMT();
  EXPECT_EQ(WordOf(RanMT()), 4123659995u);  // the 10000th word
}

TEST(Generator, RanMTIsExactlyHalfAWordAboveTheWord) {
  IniciaMT();
  EXPECT_EQ(RanMT(), (3499211612.0 + 0.5) * kTwoToMinus32);
  EXPECT_EQ(RanMT(), (581869302.0 + 0.5) * kTwoToMinus32);
}

TEST(Generator, MatchesStdMt19937AcrossSeveralRegenerations) {
  std::mt19937 reference;  // default seed 5489
  IniciaMT();
  for (int k = 0; k < 5 * 624 + 17; ++k) {
    const uint32_t w = static_cast<uint32_t>(reference());
    const double expected = std::ldexp(static_cast<double>(w) + 0.5, -32);
    ASSERT_EQ(RanMT(), expected) << "draw " << k;
  }
}

TEST(Generator, IniciaMTRestartsTheSequenceAtAnyPoint) {
  for (int drawsBefore : {0, 1, 623, 624, 625, 1500}) {
    IniciaMT();
    for (int k = 0; k < drawsBefore; ++k) RanMT();
    IniciaMT();
    IniciaMT();  // twice in a row changes nothing
    EXPECT_EQ(WordOf(RanMT()), 3499211612u) << drawsBefore;
    EXPECT_EQ(WordOf(RanMT()), 581869302u) << drawsBefore;
  }
}

TEST(Generator, UniformStaysStrictlyInsideTheUnitInterval) {
  EXPECT_EQ(orvane::UniformFromWordMT(0u), std::ldexp(1.0, -33));
  EXPECT_EQ(orvane::UniformFromWordMT(0xFFFFFFFFu), 1.0 - std::ldexp(1.0, -33));
  EXPECT_LT(orvane::UniformFromWordMT(0xFFFFFFFFu), 1.0);
  IniciaMT();
  for (int k = 0; k < 20000; ++k) {
    const double r = RanMT();
    ASSERT_GT(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
}

// White-box: the library's own copy of the state, linked from the core.
TEST(GeneratorCore, SeedingFillsTheStateAndDefersTheTwist) {
  orvane::SeedMT(5489u);
  EXPECT_EQ(orvane::IndexMT, orvane::kRegenerateMT);
  EXPECT_EQ(orvane::StateMT[0], 5489u);
  EXPECT_EQ(orvane::StateMT[1], 1812433253u * (5489u ^ (5489u >> 30)) + 1u);
  EXPECT_EQ(orvane::NextWordMT(), 3499211612u);
  EXPECT_EQ(orvane::IndexMT, 1);
}

TEST(GeneratorCore, UnseededStateSeedsItselfOnTheFirstWord) {
  orvane::IndexMT = orvane::kUnseededMT;
  for (uint32_t& w : orvane::StateMT) w = 0;
  EXPECT_EQ(orvane::NextWordMT(), 3499211612u);
}

TEST(GeneratorCore, TornIndexNeverReadsOutsideTheState) {
  // A host that breaks the one-thread rule can leave any index behind; every
  // value outside 0..623 regenerates instead of reading past the state.
  for (int32_t torn : {-1, -624, 626, 100000, INT32_MIN, INT32_MAX}) {
    orvane::SeedMT(5489u);
    orvane::IndexMT = torn;
    orvane::NextWordMT();
    EXPECT_EQ(orvane::IndexMT, 1) << torn;
  }
}

}  // namespace
