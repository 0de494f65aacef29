// What the fuzz targets share: a check that stops the run with a message
// (libFuzzer then saves the input that broke a promise), and comparisons of
// host arrays to the last bit.
#ifndef ORVANE_FUZZ_FUZZ_CHECK_H
#define ORVANE_FUZZ_FUZZ_CHECK_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#define FUZZ_CHECK(condition)                                                          \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      std::fprintf(stderr, "%s:%d: promise broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (0)

namespace orvfuzz {

template <class T>
bool SameBytes(const std::vector<T>& x, const std::vector<T>& y) {
  return x.size() == y.size() &&
         (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(T)) == 0);
}

inline bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// A computed real to the last bit, except that any NaN matches any NaN: which
// operand's payload a NaN carries on depends on the order in which the
// compiler places the operands of + and *, which is not promised.
inline bool SameResult(double x, double y) { return SameBits(x, y) || (x != x && y != y); }

inline bool SameResults(const std::vector<double>& x, const std::vector<double>& y) {
  if (x.size() != y.size()) return false;
  for (size_t k = 0; k < x.size(); ++k) {
    if (!SameResult(x[k], y[k])) return false;
  }
  return true;
}

// True when values holds each of 0 .. count-1 (plus first) exactly once.
inline bool IsPermutation(const int32_t* values, int32_t count, int32_t first = 0) {
  std::vector<bool> seen(count, false);
  for (int32_t k = 0; k < count; ++k) {
    const int64_t job = static_cast<int64_t>(values[k]) - first;
    if (job < 0 || job >= count || seen[job]) return false;
    seen[job] = true;
  }
  return true;
}

// LUdcmp's report of a singular matrix goes to standard output; a fuzz run
// meets it often, and libFuzzer's own log (on standard error) stays readable.
inline void SilenceStandardOutput() {
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::fclose(stdout);
}

}  // namespace orvfuzz

#endif
