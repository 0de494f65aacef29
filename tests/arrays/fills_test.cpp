// The fills of the companion library give the values of single export calls,
// advance the shared stream by one word per value and interleave with single
// draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "orvane.h"
#include "orvane_arrays.h"

namespace {

bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

void ExpectSameBits(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_TRUE(SameBits(got[k], want[k])) << "element " << k << ": " << got[k] << " vs "
                                          << want[k];
  }
}

TEST(ArrayFills, InterleavedWithSingleDrawsGiveTheStreamOfSingleCalls) {
  const double lows[3] = {-1.0, 0.0, 1e6};
  const double highs[3] = {1.0, 1e-300, 2e6};
  const double left = 2.0, right = 7.0;
  const double modes[3] = {0.0, 0.25, 1.0};

  IniciaMT();
  std::vector<double> want;
  want.push_back(RanMT());
  for (int k = 0; k < 5; ++k) want.push_back(RanMT());
  for (int k = 0; k < 3; ++k) want.push_back(UnifMT(&lows[k], &highs[k]));
  want.push_back(UnifMT(&lows[0], &highs[0]));
  for (int k = 0; k < 6; ++k) want.push_back(TriaMT(&left, &right, &modes[k % 3]));
  for (int k = 0; k < 4; ++k) want.push_back(UnifMT(&lows[2], &highs[0]));
  want.push_back(RanMT());

  IniciaMT();
  std::vector<double> got(want.size());
  double* out = got.data();
  *out++ = RanMT();
  FillRanMT(5, out);
  out += 5;
  FillUnifMT(3, lows, 1, highs, 1, out);
  out += 3;
  *out++ = UnifMT(&lows[0], &highs[0]);
  // A step of 0 repeats one value; modes 0, 0.25, 1 are walked twice in two fills.
  FillTriaMT(3, &left, 0, &right, 0, modes, 1, out);
  FillTriaMT(3, &left, 0, &right, 0, modes, 1, out + 3);
  out += 6;
  FillUnifMT(4, &lows[2], 0, &highs[0], 0, out);
  out += 4;
  *out++ = RanMT();
  ASSERT_EQ(out, got.data() + got.size());
  ExpectSameBits(got, want);
}

TEST(ArrayFills, AFillOfNothingWritesNothingAndDrawsNothing) {
  IniciaMT();
  const double first = RanMT();
  IniciaMT();
  double untouched = -5.0;
  FillRanMT(0, &untouched);
  FillRanMT(-3, &untouched);
  FillTriaMT(0, &untouched, 0, &untouched, 0, &untouched, 0, &untouched);
  EXPECT_EQ(untouched, -5.0);
  EXPECT_TRUE(SameBits(RanMT(), first));
}

TEST(ArrayFills, AMillionValuesMatchTheSingleCallsAtTheirEnd) {
  // Far past the generator's 624-word refills: a fill never skips or repeats a block.
  const int64_t count = 1000003;
  IniciaMT();
  std::vector<double> want(count);
  for (auto& v : want) v = RanMT();
  IniciaMT();
  std::vector<double> got(count);
  FillRanMT(count, got.data());
  ExpectSameBits(got, want);
}

}  // namespace
