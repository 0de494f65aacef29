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

// The flow of every arc from the final residuals. For each node i, the arcs
// of i are read twice: first to sum the starting value of each cell of row i
// (the capacities of its arcs), then to hand the cell's net flow, if
// positive, to its arcs in ascending order, each up to its own capacity.
// Per head h: Rest[h] the sum and then the flow still to hand out; Owner[h]
// the node whose sum Rest[h] holds, -1 once that sum became a net flow.
void WriteArcFlows(int32_t n, const std::vector<int32_t>& Residual, const int32_t* ArcCapacity,
                   int32_t* ArcFlow, const int32_t* ArcHead, const int32_t* FirstArc,
                   std::vector<int32_t>& Rest, std::vector<int32_t>& Owner) {
  const std::size_t nn = static_cast<std::size_t>(n);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t* row = &Residual[i * nn];
    for (int32_t j = FirstArc[i]; j < FirstArc[i + 1]; ++j) {
      const int32_t h = ArcHead[j];
      if (Owner[h] != i) {
        Owner[h] = i;
        Rest[h] = 0;
      }
      Rest[h] = WrappingAdd(Rest[h], ArcCapacity[j]);
    }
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
}

}  // namespace

int32_t MaxFlow(int32_t n, const int32_t* ArcCapacity, int32_t* ArcFlow, const int32_t* ArcHead,
                const int32_t* FirstArc, int32_t source, int32_t sink) {
  const std::size_t nn = static_cast<std::size_t>(n);
  std::vector<int32_t> Residual(nn * nn, 0);
  std::vector<int32_t> Parent(nn, -1);
  BfsWorkspace search(n);
  // Obtained now, although only the arc flows use them, so that nothing is
  // obtained once ArcFlow is being written.
  std::vector<int32_t> Rest(nn);
  std::vector<int32_t> Owner(nn, -1);

  // A sum rather than an assignment: parallel arcs pool their capacities in
  // the cell they share.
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

  WriteArcFlows(n, Residual, ArcCapacity, ArcFlow, ArcHead, FirstArc, Rest, Owner);
  return total;
}

}  // namespace orvane
