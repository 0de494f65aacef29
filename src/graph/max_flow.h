// Maximum flow by augmenting along breadth-first paths in a dense residual
// matrix (fewest arcs first), until the sink can no longer be reached. Its
// plain reference: graph/plain_max_flow.h.
#ifndef ORVANE_GRAPH_MAX_FLOW_H
#define ORVANE_GRAPH_MAX_FLOW_H

#include <cstdint>

namespace orvane {

// Preconditions: ForwardStarIsSound(n, FirstArc, ArcHead); source and sink in
// 0..n-1 and distinct. Capacities are expected to be >= 0 and their sums to
// stay in the 32-bit signed range; all flow arithmetic wraps modulo 2^32.
//
// Storage: an n x n residual matrix with its rows as bitsets (ResidualGraph)
// and a few arrays of n, all obtained
// before anything is written; std::bad_alloc leaves ArcFlow untouched.
//
// Out: returns the flow value and writes ArcFlow[j] for every arc j in
// FirstArc[0] .. FirstArc[n]-1.
//
// Order: each residual cell starts as the sum of the capacities of the arcs
// from its row node to its column node. Each pass finds a path with Bfs, takes
// its bottleneck (the smallest cell on it, read from the sink back), and
// augments from the sink back, each cell lowered and then its reverse raised.
//
// Arc flows: the net flow from u to v is the cell's starting value minus its
// final one. When it is positive, it is handed out to the arcs u->v in
// ascending arc order, each taking up to its own capacity; otherwise those
// arcs carry 0 (a negative net flow is reported, as a positive one, on the
// opposite arcs v->u). Without parallel or opposite arcs this is simply the
// arc's capacity minus its final residual. Loops carry 0.
int32_t MaxFlow(int32_t n, const int32_t* ArcCapacity, int32_t* ArcFlow, const int32_t* ArcHead,
                const int32_t* FirstArc, int32_t source, int32_t sink);

}  // namespace orvane

#endif
