// Tests that the graph exports make on what the host passed, before anything
// is written: the node count, the nodes named, and the forward-star arrays.
#ifndef ORVANE_EXPORTS_GRAPH_CHECKS_H
#define ORVANE_EXPORTS_GRAPH_CHECKS_H

#include <cstdint>

#include "graph/forward_star.h"

namespace orvane {

// True when n lies in 1..kMaxGraphNodes, source in 0..n-1 and the arrays are sound
// (ForwardStarIsSound). n is read first, and nothing else when it fails, so
// that a count out of range never sizes a read of the host's arrays.
inline bool GraphCallAccepted(const int32_t* NodeCount, const int32_t* Source,
                              const int32_t* FirstArc, const int32_t* ArcHead) {
  const int32_t n = *NodeCount;
  return GraphSizeAccepted(n) && NodeInGraph(*Source, n) &&
         ForwardStarIsSound(n, FirstArc, ArcHead);
}

}  // namespace orvane

#endif
