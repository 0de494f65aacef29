#include "graph/max_flow.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "graph/bfs.h"
#include "graph/wrap32.h"

namespace orvane {

namespace {

// The smallest residual on the path read back from the sink (the first cell
// read sets it).
int32_t Bottleneck(int32_t n, const std::vector<int32_t>& Residual,
                   const std::vector<int32_t>& Parent, int32_t source, int32_t sink) {
  const std::size_t nn = static_cast<std::size_t>(n);
  int32_t a = -1;
  for (int32_t v = sink; v != source;) {
    const int32_t u = Parent[v];
    const int32_t r = Residual[u * nn + v];
    if (a <= 0 || r < a) a = r;
    v = u;
  }
  return a;
}

void Augment(int32_t n, std::vector<int32_t>& Residual, const std::vector<int32_t>& Parent,
             int32_t source, int32_t sink, int32_t a) {
  const std::size_t nn = static_cast<std::size_t>(n);
  for (int32_t v = sink; v != source;) {
    const int32_t u = Parent[v];
    int32_t& forward = Residual[u * nn + v];
    forward = WrappingSub(forward, a);
    int32_t& backward = Residual[v * nn + u];
    backward = WrappingAdd(backward, a);
    v = u;
  }
}

}  // namespace

int32_t MaxFlow(int32_t n, const int32_t* ArcCapacity, int32_t* ArcFlow, const int32_t* ArcHead,
                const int32_t* FirstArc, int32_t source, int32_t sink) {
  const std::size_t nn = static_cast<std::size_t>(n);
  std::vector<int32_t> Residual(nn * nn, 0);
  std::vector<int32_t> Parent(nn, -1);
  BfsWorkspace search(n);
  // Per head while one node's arcs are given their flows: the flow still to
  // hand out, and which node last touched the entry (-1 none).
  std::vector<int32_t> Rest(nn);
  std::vector<int32_t> Owner(nn, -1);

  for (int32_t i = 0; i < n; ++i) {
    int32_t* row = &Residual[i * nn];
    for (int32_t j = FirstArc[i]; j < FirstArc[i + 1]; ++j) {
      row[ArcHead[j]] = WrappingAdd(row[ArcHead[j]], ArcCapacity[j]);
    }
  }

  int32_t total = 0;
  while (Bfs(n, Residual.data(), source, sink, Parent.data(), search)) {
    const int32_t a = Bottleneck(n, Residual, Parent, source, sink);
    Augment(n, Residual, Parent, source, sink, a);
    total = WrappingAdd(total, a);
  }

  for (int32_t i = 0; i < n; ++i) {
    const int32_t* row = &Residual[i * nn];
    // First the starting value of each cell of row i: its arcs' capacities.
    for (int32_t j = FirstArc[i]; j < FirstArc[i + 1]; ++j) {
      const int32_t h = ArcHead[j];
      if (Owner[h] != i) {
        Owner[h] = i;
        Rest[h] = 0;
      }
      Rest[h] = WrappingAdd(Rest[h], ArcCapacity[j]);
    }
    // Then the net flow of each cell, handed out in ascending arc order. The
    // owner mark goes back to -1 once a cell's net flow is known.
    for (int32_t j = FirstArc[i]; j < FirstArc[i + 1]; ++j) {
      const int32_t h = ArcHead[j];
      if (Owner[h] == i) {
        Owner[h] = -1;
        Rest[h] = std::max(WrappingSub(Rest[h], row[h]), 0);
      }
      const int32_t give = std::min(Rest[h], std::max(ArcCapacity[j], 0));
      ArcFlow[j] = give;
      Rest[h] -= give;
    }
  }
  return total;
}

}  // namespace orvane
