#include "random/mersenne_twister.h"

namespace orvane {

uint32_t StateMT[kStateLengthMT];  // all zero at load
int32_t IndexMT = kUnseededMT;

namespace {

constexpr int32_t kShiftMT = 397;
constexpr uint32_t kUpperMaskMT = 0x80000000u;
constexpr uint32_t kLowerMaskMT = 0x7FFFFFFFu;
constexpr uint32_t MagMT[2] = {0x00000000u, 0x9908B0DFu};

inline uint32_t TwistWord(uint32_t current, uint32_t next, uint32_t ahead) {
  const uint32_t y = (current & kUpperMaskMT) | (next & kLowerMaskMT);
  return ahead ^ (y >> 1) ^ MagMT[y & 1u];
}

// Rewrites the state in place. Later words read words already replaced
// (StateMT[k-227], StateMT[0], StateMT[396]); that order is the sequence.
void RegenerateMT() {
  int32_t k = 0;
  for (; k < kStateLengthMT - kShiftMT; ++k)
    StateMT[k] = TwistWord(StateMT[k], StateMT[k + 1], StateMT[k + kShiftMT]);
  for (; k < kStateLengthMT - 1; ++k)
    StateMT[k] = TwistWord(StateMT[k], StateMT[k + 1], StateMT[k - (kStateLengthMT - kShiftMT)]);
  StateMT[kStateLengthMT - 1] =
      TwistWord(StateMT[kStateLengthMT - 1], StateMT[0], StateMT[kShiftMT - 1]);
}

}  // namespace

void SeedMT(uint32_t seed) {
  StateMT[0] = seed;
  for (uint32_t i = 1; i < static_cast<uint32_t>(kStateLengthMT); ++i)
    StateMT[i] = 1812433253u * (StateMT[i - 1] ^ (StateMT[i - 1] >> 30)) + i;
  IndexMT = kRegenerateMT;
}

uint32_t NextWordMT() {
  // The index is read once into a local and every value outside 0..623 is
  // treated as "regenerate", so a draw never reads outside the 624 words,
  // even if a host breaks the one-thread rule and leaves IndexMT torn.
  int32_t index = IndexMT;
  if (index < 0 || index >= kStateLengthMT) {
    if (index == kUnseededMT) SeedMT(kDefaultSeedMT);
    RegenerateMT();
    index = 0;
  }
  uint32_t y = StateMT[index];
  IndexMT = index + 1;

  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

double UniformFromWordMT(uint32_t word) {
  // Both steps are exact in binary64: w + 0.5 needs 33 bits, and the
  // product only changes the exponent.
  return (static_cast<double>(word) + 0.5) * 2.3283064365386963e-10;
}

double DrawUniformMT() { return UniformFromWordMT(NextWordMT()); }

}  // namespace orvane
