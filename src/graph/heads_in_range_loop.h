// The loop of HeadsInRange, compiled by the portable file and, for wider
// vectors, by the AVX2 one. Internal linkage only (see graph_kernels.h).
#ifndef ORVANE_GRAPH_HEADS_IN_RANGE_LOOP_H
#define ORVANE_GRAPH_HEADS_IN_RANGE_LOOP_H

#include <cstdint>

namespace orvane {
namespace {

// One unsigned comparison catches both negative heads and heads of n or
// more; no early exit, so that the loop vectorises.
__attribute__((always_inline)) inline bool HeadsInRangeLoop(int32_t n, const int32_t* ArcHead,
                                                            int32_t first, int32_t end) {
  uint32_t outside = 0;
  for (int32_t j = first; j < end; ++j) {
    outside |= static_cast<uint32_t>(static_cast<uint32_t>(ArcHead[j]) >= static_cast<uint32_t>(n));
  }
  return outside == 0;
}

}  // namespace
}  // namespace orvane

#endif
