#include "graph/max_flow.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "graph/bfs.h"
#include "graph/residual_graph.h"
#include "graph/wrap32.h"

namespace orvane {

namespace {

// The smallest residual on the path read back from the sink (the first cell
// read sets it).
int32_t Bottleneck(const ResidualGraph& Residual, const std::vector<int32_t>& Parent,
                   int32_t source, int32_t sink) {
  int32_t a = -1;
  for (int32_t v = sink; v != source;) {
    const int32_t u = Parent[v];
    const int32_t r = Residual.at(u, v);
    if (a <= 0 || r < a) a = r;
    v = u;
  }
  return a;
}

void Augment(ResidualGraph& Residual, const std::vector<int32_t>& Parent, int32_t source,
             int32_t sink, int32_t a) {
  for (int32_t v = sink; v != source;) {
    const int32_t u = Parent[v];
    Residual.set(u, v, WrappingSub(Residual.at(u, v), a));
    Residual.set(v, u, WrappingAdd(Residual.at(v, u), a));
    v = u;
  }
}

// The flow of every arc from the final residuals. For each node i, the arcs
// of i are read twice: first to sum the starting value of each cell of row i
// (the capacities of its arcs), then to hand the cell's net flow, if
// positive, to its arcs in ascending order, each up to its own capacity.
// Per head h: Rest[h] the sum and then the flow still to hand out; Owner[h]
// the node whose sum Rest[h] holds, -1 once that sum became a net flow.
void WriteArcFlows(int32_t n, const ResidualGraph& Residual, const int32_t* ArcCapacity,
                   int32_t* ArcFlow, const int32_t* ArcHead, const int32_t* FirstArc,
                   std::vector<int32_t>& Rest, std::vector<int32_t>& Owner) {
  for (int32_t i = 0; i < n; ++i) {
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
        Rest[h] = std::max(WrappingSub(Rest[h], Residual.at(i, h)), 0);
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
  ResidualGraph Residual(n);
  std::vector<int32_t> Parent(nn, -1);
  BfsWorkspace search(n);
  // Obtained now, although only the arc flows use them, so that nothing is
  // obtained once ArcFlow is being written.
  std::vector<int32_t> Rest(nn);
  std::vector<int32_t> Owner(nn, -1);

  // A sum rather than an assignment: parallel arcs pool their capacities in
  // the cell they share.
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = FirstArc[i]; j < FirstArc[i + 1]; ++j) {
      Residual.set(i, ArcHead[j], WrappingAdd(Residual.at(i, ArcHead[j]), ArcCapacity[j]));
    }
  }

  int32_t total = 0;
  while (Bfs(Residual, source, sink, Parent.data(), search)) {
    const int32_t a = Bottleneck(Residual, Parent, source, sink);
    Augment(Residual, Parent, source, sink, a);
    total = WrappingAdd(total, a);
  }

  WriteArcFlows(n, Residual, ArcCapacity, ArcFlow, ArcHead, FirstArc, Rest, Owner);
  return total;
}

}  // namespace orvane
