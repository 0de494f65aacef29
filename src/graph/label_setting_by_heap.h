// Shortest paths and the spanning tree for graphs with few arcs a node: the
// same results as ShortestPaths and SpanningTree (graph/shortest_paths.h,
// graph/spanning_tree.h), with the selection kept in a heap. Their plain
// reference: graph/plain_label_setting.h.
#ifndef ORVANE_GRAPH_LABEL_SETTING_BY_HEAP_H
#define ORVANE_GRAPH_LABEL_SETTING_BY_HEAP_H

#include <cstdint>

namespace orvane {

// True when the heap is the faster way for this graph: few arcs a node, so
// that scanning every open node at each step costs more than keeping a heap.
bool HeapSuitsGraph(int32_t n, const int32_t* FirstArc);

// ShortestPaths' contract and results, bit for bit, for n up to the graph
// node limit. The open nodes (label 0 or more, Permanent 0) sit in a binary
// heap keyed by (label, node), so its least entry is the node the scan would
// select: the smallest label, the lowest node on ties. Arcs are offered one
// at a time in ascending arc number, by the same exact rule.
void ShortestPathsByHeap(int32_t n, int32_t s, const int32_t* ArcWeight, const int32_t* ArcHead,
                         const int32_t* FirstArc, int32_t& PermanentCount, uint8_t* Permanent,
                         int32_t* Label, int32_t* Pred);

// SpanningTree's contract and results, bit for bit, the same way.
void SpanningTreeByHeap(int32_t n, int32_t s, const int32_t* ArcWeight, const int32_t* ArcHead,
                        const int32_t* FirstArc, int32_t& PermanentCount, uint8_t* Permanent,
                        int32_t* Label, int32_t* Pred);

}  // namespace orvane

#endif
