// Checks on a graph in forward-star arrays, made before a routine touches it.
//
// Forward star: nodes 0..n-1; the arcs leaving node i are the arc numbers j
// with FirstArc[i] <= j < FirstArc[i+1], taken in ascending order; ArcHead[j]
// is the node where arc j ends. The tail of an arc is implied by its block.
// The routines of this directory assume a graph that passed these checks.
#ifndef ORVANE_GRAPH_FORWARD_STAR_H
#define ORVANE_GRAPH_FORWARD_STAR_H

#include <cstdint>

#include "util/interface_limits.h"

namespace orvane {

// True when n lies in 1..kMaxGraphNodes.
bool GraphSizeAccepted(int32_t n);

// True when node lies in 0..n-1.
bool NodeInGraph(int32_t node, int32_t n);

// True when the arrays describe a graph the routines can walk without leaving
// them: FirstArc[0] >= 0, FirstArc never decreases over its n + 1 entries, and
// every head among the arcs FirstArc[0] .. FirstArc[n]-1 lies in 0..n-1.
// Precondition: GraphSizeAccepted(n); FirstArc holds n + 1 entries and
// ArcHead at least FirstArc[n] entries.
bool ForwardStarIsSound(int32_t n, const int32_t* FirstArc, const int32_t* ArcHead);

}  // namespace orvane

#endif
