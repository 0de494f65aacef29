/*
 * Checks forward-star arrays before any routine walks them: the graph's size, a node's range,
 * FirstArc never decreasing, and heads in range through the chosen kernel.
 */
#include "graph/forward_star.h"

#include "graph/graph_kernels.h"
#include "graph/heads_in_range_loop.h"

namespace orvane {

bool GraphSizeAccepted(int32_t n) { return n >= 1 && n <= kMaxGraphNodes; }

bool NodeInGraph(int32_t node, int32_t n) { return node >= 0 && node < n; }

bool HeadsInRangePortable(int32_t n, const int32_t* ArcHead, int32_t first, int32_t end) {
  return HeadsInRangeLoop(n, ArcHead, first, end);
}

bool ForwardStarIsSound(int32_t n, const int32_t* FirstArc, const int32_t* ArcHead) {
  if (FirstArc[0] < 0) return false;
  for (int32_t i = 0; i < n; ++i) {
    if (FirstArc[i + 1] < FirstArc[i]) return false;
  }
  // Since FirstArc never decreases, the span FirstArc[0] .. FirstArc[n]-1 covers every node's
  // block of arcs.
  return ChosenGraphKernels().headsInRange(n, ArcHead, FirstArc[0], FirstArc[n]);
}

}  // namespace orvane
