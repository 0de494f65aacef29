// The seed of a randomised test: a fixed one by default, so that every run
// checks the same cases, or ORVANE_TEST_SEED to replay (or vary) a run. The
// seed in use is printed with the test's name.
#ifndef ORVANE_TESTS_SUPPORT_SEED_H
#define ORVANE_TESTS_SUPPORT_SEED_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace orvtest {

inline constexpr uint64_t kDefaultSeed = 20261214u;

inline uint64_t TestSeed(const char* test, uint64_t fallback = kDefaultSeed) {
  const char* text = std::getenv("ORVANE_TEST_SEED");
  const uint64_t seed = text != nullptr ? std::strtoull(text, nullptr, 10) : fallback;
  std::printf("%s: seed %llu (set ORVANE_TEST_SEED to replay)\n", test,
              static_cast<unsigned long long>(seed));
  return seed;
}

}  // namespace orvtest

#endif
