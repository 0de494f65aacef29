#include "graph/forward_star.h"

namespace orvane {

bool GraphSizeAccepted(int32_t n) { return n >= 1 && n <= kMaxGraphNodes; }

bool NodeInGraph(int32_t node, int32_t n) { return node >= 0 && node < n; }

bool ForwardStarIsSound(int32_t n, const int32_t* FirstArc, const int32_t* ArcHead) {
  if (FirstArc[0] < 0) return false;
  for (int32_t i = 0; i < n; ++i) {
    if (FirstArc[i + 1] < FirstArc[i]) return false;
  }
  // One unsigned comparison catches both negative heads and heads of n or
  // more; no early exit, so that the loop over every arc vectorises.
  uint32_t outside = 0;
  for (int32_t j = FirstArc[0]; j < FirstArc[n]; ++j) {
    outside |= static_cast<uint32_t>(static_cast<uint32_t>(ArcHead[j]) >= static_cast<uint32_t>(n));
  }
  return outside == 0;
}

}  // namespace orvane
