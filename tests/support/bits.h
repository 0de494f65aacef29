// Comparisons to the last bit: doubles by their 64-bit patterns (so -0.0
// differs from 0.0 and a NaN equals the same NaN), arrays element by element
// with the first differing index in the failure message.
#ifndef ORVANE_TESTS_SUPPORT_BITS_H
#define ORVANE_TESTS_SUPPORT_BITS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace orvtest {

inline uint64_t Bits(double v) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

inline testing::AssertionResult SameBits(const double* got, const double* want, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    if (Bits(got[k]) != Bits(want[k])) {
      return testing::AssertionFailure()
             << "first difference at index " << k << ": " << testing::PrintToString(got[k])
             << " (0x" << std::hex << Bits(got[k]) << ") instead of "
             << testing::PrintToString(want[k]) << " (0x" << Bits(want[k]) << std::dec << ")";
    }
  }
  return testing::AssertionSuccess();
}

inline testing::AssertionResult SameBits(const std::vector<double>& got,
                                         const std::vector<double>& want) {
  if (got.size() != want.size()) {
    return testing::AssertionFailure() << got.size() << " elements instead of " << want.size();
  }
  return SameBits(got.data(), want.data(), got.size());
}

// Integers (or flags) element by element.
template <class T>
testing::AssertionResult SameElements(const std::vector<T>& got, const std::vector<T>& want) {
  if (got.size() != want.size()) {
    return testing::AssertionFailure() << got.size() << " elements instead of " << want.size();
  }
  for (size_t k = 0; k < got.size(); ++k) {
    if (got[k] != want[k]) {
      return testing::AssertionFailure() << "first difference at index " << k << ": "
                                         << +got[k] << " instead of " << +want[k];
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace orvtest

#endif
