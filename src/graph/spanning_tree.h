// Minimum spanning tree grown from a root by Prim's method: the unfinished
// node joined to the tree by the lightest arc is added, one per pass, with
// the same selection scan as the shortest paths. Its plain reference,
// whichever way it runs: graph/plain_label_setting.h.
#ifndef ORVANE_GRAPH_SPANNING_TREE_H
#define ORVANE_GRAPH_SPANNING_TREE_H

#include <cstdint>

#include "graph/arc_filter.h"
#include "graph/graph_kernels.h"
#include "graph/label_setting.h"
#include "graph/label_setting_by_heap.h"

namespace orvane {

// Preconditions: ForwardStarIsSound(n, FirstArc, ArcHead) and s in 0..n-1.
// Weights are expected to be >= 0. Arcs are followed from tail to head only,
// so an undirected graph gives each edge as two opposite arcs.
//
// Out: Label[v] the weight of the arc by which v joined the tree (0 for the
// root s, -1 unreached), Pred[v] its parent (s for s, -1 unreached),
// PermanentCount the number of nodes in the tree, s included. Permanent is
// read as given and only set to 1.
//
// Order: the root's arcs are loaded first, regardless of Permanent (a node
// flagged by the host still receives the root's arc); then the arcs of each
// node added are taken in ascending arc number, skipping heads whose Permanent
// entry is set. A label changes only for a strictly lighter arc (or when
// unreached): of equally light arcs the first found stays. Ties in the
// selection go to the lowest node number.
//
// The work is done one of two ways with the same results, chosen by the
// graph: SpanningTreeByHeap (graph/label_setting_by_heap.h) where HeapSuitsGraph,
// else SpanningTreeByScan with the kernels at the library's width.
void SpanningTree(int32_t n, int32_t s, const int32_t* ArcWeight, const int32_t* ArcHead,
                  const int32_t* FirstArc, int32_t& PermanentCount, uint8_t* Permanent,
                  int32_t* Label, int32_t* Pred);

// The same by selection scans (graph/label_setting.h), with the arc test
// `candidates` and the selection `leastEntry` (NearestSelection) of any width.
void SpanningTreeByScan(int32_t n, int32_t s, const int32_t* ArcWeight, const int32_t* ArcHead,
                        const int32_t* FirstArc, int32_t& PermanentCount, uint8_t* Permanent,
                        int32_t* Label, int32_t* Pred, CandidateArcsFn candidates,
                        LeastEntryFn leastEntry);

}  // namespace orvane

#endif
