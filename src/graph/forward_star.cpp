#include "graph/forward_star.h"

#include "util/simd_width.h"

namespace orvane {

bool GraphSizeAccepted(int32_t n) { return n >= 1 && n <= kMaxGraphNodes; }

bool NodeInGraph(int32_t node, int32_t n) { return node >= 0 && node < n; }

namespace {

// One unsigned comparison catches both negative heads and heads of n or
// more; no early exit, so that the loop vectorises. The same loop is
// compiled for wider vectors below, chosen by the processor.
inline __attribute__((always_inline)) bool HeadsInRange(int32_t n, const int32_t* ArcHead,
                                                        int32_t first, int32_t end) {
  uint32_t outside = 0;
  for (int32_t j = first; j < end; ++j) {
    outside |= static_cast<uint32_t>(static_cast<uint32_t>(ArcHead[j]) >= static_cast<uint32_t>(n));
  }
  return outside == 0;
}

bool HeadsInRangePortable(int32_t n, const int32_t* ArcHead, int32_t first, int32_t end) {
  return HeadsInRange(n, ArcHead, first, end);
}

__attribute__((target("avx2"))) bool HeadsInRangeAvx2(int32_t n, const int32_t* ArcHead,
                                                      int32_t first, int32_t end) {
  return HeadsInRange(n, ArcHead, first, end);
}

}  // namespace

bool ForwardStarIsSound(int32_t n, const int32_t* FirstArc, const int32_t* ArcHead) {
  if (FirstArc[0] < 0) return false;
  for (int32_t i = 0; i < n; ++i) {
    if (FirstArc[i + 1] < FirstArc[i]) return false;
  }
  return simdWidth() >= SimdWidth::avx2 ? HeadsInRangeAvx2(n, ArcHead, FirstArc[0], FirstArc[n])
              : HeadsInRangePortable(n, ArcHead, FirstArc[0], FirstArc[n]);
}

}  // namespace orvane
