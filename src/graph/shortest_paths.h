// Single-source shortest paths by repeated selection of the nearest
// unfinished node (Dijkstra's method). Its plain reference, whichever way
// it runs: graph/plain_label_setting.h.
#ifndef ORVANE_GRAPH_SHORTEST_PATHS_H
#define ORVANE_GRAPH_SHORTEST_PATHS_H

#include <cstdint>

#include "graph/arc_filter.h"
#include "graph/graph_kernels.h"
#include "graph/label_setting.h"
#include "graph/label_setting_by_heap.h"

namespace orvane {

// Preconditions: ForwardStarIsSound(n, FirstArc, ArcHead) and s in 0..n-1.
// Weights are expected to be >= 0. A path length is the exact sum of its
// weights; a path longer than INT32_MAX has no label that can hold it and is
// never taken (a node reached only by such paths stays unreached).
//
// Out: Label[v] the length of a shortest path from s (-1 unreached), Pred[v]
// the node before v on it (s for s, -1 unreached), PermanentCount the number
// of nodes finished, s included. Permanent is read as given and only set to 1:
// a node flagged on entry may receive a label but is never finished, so its
// arcs are never followed.
//
// Order: the source's arcs are loaded first, then each finished node's arcs
// are relaxed in ascending arc number; a label changes only for a strictly
// shorter length (or when unreached), so of two equal paths the first found
// stays, and of parallel arcs the lightest (the first among equals) counts.
// Ties in the selection go to the lowest node number.
//
// The work is done one of two ways with the same results, chosen by the
// graph: ShortestPathsByHeap (graph/label_setting_by_heap.h) where HeapSuitsGraph,
// else ShortestPathsByScan with the kernels at the library's width.
void ShortestPaths(int32_t n, int32_t s, const int32_t* ArcWeight, const int32_t* ArcHead,
                   const int32_t* FirstArc, int32_t& PermanentCount, uint8_t* Permanent,
                   int32_t* Label, int32_t* Pred);

// The same by selection scans (graph/label_setting.h), with the arc test
// `candidates` and the selection `leastEntry` (NearestSelection) of any width.
void ShortestPathsByScan(int32_t n, int32_t s, const int32_t* ArcWeight, const int32_t* ArcHead,
                         const int32_t* FirstArc, int32_t& PermanentCount, uint8_t* Permanent,
                         int32_t* Label, int32_t* Pred, CandidateArcsFn candidates,
                         LeastEntryFn leastEntry);

}  // namespace orvane

#endif
