// The plain reference of the maximum flow (graph/max_flow.h) and of its
// search (graph/bfs.h): a residual matrix of cells, searched cell by cell in
// queue order and ascending node number. Tests compare the library with it
// to the bit. Not compiled into the library.
#ifndef ORVANE_GRAPH_PLAIN_MAX_FLOW_H
#define ORVANE_GRAPH_PLAIN_MAX_FLOW_H

#include <algorithm>
#include <cstdint>
#include <queue>
#include <vector>

namespace orvane {
namespace plain {

using ResidualCells = std::vector<std::vector<int32_t>>;

inline int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// Bfs' contract: from s, a step u -> v admitted when residual[u][v] > 0;
// returns whether t was found (the whole graph is searched).
inline bool Bfs(const ResidualCells& residual, int32_t s, int32_t t, std::vector<int32_t>& parent) {
  const int32_t n = static_cast<int32_t>(residual.size());
  std::vector<bool> visited(n, false);
  std::queue<int32_t> queue;
  queue.push(s);
  visited[s] = true;
  parent[s] = -1;
  while (!queue.empty()) {
    const int32_t u = queue.front();
    queue.pop();
    for (int32_t v = 0; v < n; ++v) {
      if (!visited[v] && residual[u][v] > 0) {
        queue.push(v);
        parent[v] = u;
        visited[v] = true;
      }
    }
  }
  return visited[t];
}

// MaxFlow's contract and outputs: the flow value, and ArcFlow for the arcs
// FirstArc[0] .. FirstArc[n]-1.
inline int32_t MaxFlow(int32_t n, const int32_t* ArcCapacity, int32_t* ArcFlow,
                       const int32_t* ArcHead, const int32_t* FirstArc, int32_t s, int32_t t) {
  ResidualCells start(n, std::vector<int32_t>(n, 0));
  for (int32_t u = 0; u < n; ++u) {
    for (int32_t j = FirstArc[u]; j < FirstArc[u + 1]; ++j) {
      int32_t& cell = start[u][ArcHead[j]];
      cell = Wrap32(int64_t{cell} + ArcCapacity[j]);
    }
  }
  ResidualCells residual = start;
  std::vector<int32_t> parent(n);
  int32_t value = 0;
  while (Bfs(residual, s, t, parent)) {
    int32_t a = -1;
    for (int32_t v = t; v != s; v = parent[v]) {
      const int32_t cell = residual[parent[v]][v];
      if (a <= 0 || cell < a) a = cell;
    }
    for (int32_t v = t; v != s; v = parent[v]) {
      const int32_t u = parent[v];
      residual[u][v] = Wrap32(int64_t{residual[u][v]} - a);
      residual[v][u] = Wrap32(int64_t{residual[v][u]} + a);
    }
    value = Wrap32(int64_t{value} + a);
  }
  // The positive net flow of each cell, handed out in arc order.
  ResidualCells rest(n, std::vector<int32_t>(n));
  for (int32_t u = 0; u < n; ++u) {
    for (int32_t v = 0; v < n; ++v) {
      rest[u][v] = std::max(Wrap32(int64_t{start[u][v]} - residual[u][v]), 0);
    }
  }
  for (int32_t u = 0; u < n; ++u) {
    for (int32_t j = FirstArc[u]; j < FirstArc[u + 1]; ++j) {
      int32_t& left = rest[u][ArcHead[j]];
      ArcFlow[j] = std::min(left, std::max(ArcCapacity[j], 0));
      left -= ArcFlow[j];
    }
  }
  return value;
}

}  // namespace plain
}  // namespace orvane

#endif
