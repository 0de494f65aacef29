// 32-bit signed sums that wrap on overflow, as the graph routines' arithmetic
// is defined to do, without the undefined behaviour of signed overflow.
#ifndef ORVANE_GRAPH_WRAP32_H
#define ORVANE_GRAPH_WRAP32_H

#include <cstdint>

namespace orvane {

// a + b modulo 2^32, read back as a signed value.
inline int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// a - b modulo 2^32, read back as a signed value.
inline int32_t WrappingSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace orvane

#endif
