// The library's one pseudo-random source: a 32-bit Mersenne Twister (MT19937)
// with the standard seeding routine and default seed 5489. Its state is the
// only state that outlives an export call; it has no lock, so the generator
// exports must not run on two threads at once.
#ifndef ORVANE_RANDOM_MERSENNE_TWISTER_H
#define ORVANE_RANDOM_MERSENNE_TWISTER_H

#include <cstdint>

namespace orvane {

constexpr int32_t kStateLengthMT = 624;
// IndexMT == kRegenerateMT: the state must be twisted before the next draw.
constexpr int32_t kRegenerateMT = 624;
// IndexMT == kUnseededMT: never seeded; the first draw seeds with 5489.
constexpr int32_t kUnseededMT = 625;
constexpr uint32_t kDefaultSeedMT = 5489u;

extern uint32_t StateMT[kStateLengthMT];
extern int32_t IndexMT;

// Fills the whole state from seed; the next draw regenerates it.
void SeedMT(uint32_t seed);

// The next tempered 32-bit word, regenerating (and seeding, if never seeded)
// the state first when it is used up.
uint32_t NextWordMT();

// (w + 0.5) * 2^-32 for the next word w: exact, strictly inside (0, 1).
double UniformFromWordMT(uint32_t word);

// One draw: UniformFromWordMT(NextWordMT()).
double DrawUniformMT();

}  // namespace orvane

#endif
