// Breadth-first search for an augmenting path in a residual graph. Its plain
// reference, cell by cell: graph/plain_max_flow.h.
#ifndef ORVANE_GRAPH_BFS_H
#define ORVANE_GRAPH_BFS_H

#include <cstdint>
#include <vector>

#include "graph/residual_graph.h"

namespace orvane {

// Storage for Bfs on graphs of n nodes, obtained once by the caller so that
// the searches themselves obtain nothing. The constructor may throw
// std::bad_alloc.
class BfsWorkspace {
 public:
  explicit BfsWorkspace(int32_t n)
      : queue_(static_cast<std::size_t>(n)), unfound_(static_cast<std::size_t>(n + 63) / 64) {}

 private:
  friend bool Bfs(const ResidualGraph&, int32_t, int32_t, int32_t*, BfsWorkspace&);
  std::vector<int32_t> queue_;     // each node enters at most once
  std::vector<uint64_t> unfound_;  // the nodes not yet found, as a bitset
};

// Searches from source over the cells of Residual; a step from u to v is
// admitted only when Residual.at(u, v) is strictly positive.
//
// Order: nodes are taken from a first-in first-out queue; for each node u
// taken, v runs from 0 to n-1 in ascending order, and every v not yet found
// with an admitted step is put at the back of the queue with Parent[v] = u.
// So a node's parent is the node from which it was first found, and the path
// read back from the sink through Parent has the fewest arcs, the first such
// path in that order. (The steps out of u are found a word of 64 nodes at a
// time, as the row's open bits less the nodes already found, and put in the
// queue in ascending order: the same queue and parents as the cell-by-cell
// scan.)
//
// Out: Parent[source] = -1 and Parent[v] for every node found; returns true
// when the sink was found. The search stops as soon as the sink is found:
// Parent entries are written once, when a node is first found, and every node
// on the sink's path was found before the sink, so running on could change
// only entries off that path. Entries of nodes not found are left as they were.
//
// Preconditions: source and sink in 0..n-1, source != sink; work was built
// for n nodes.
bool Bfs(const ResidualGraph& Residual, int32_t source, int32_t sink, int32_t* Parent,
         BfsWorkspace& work);

}  // namespace orvane

#endif
