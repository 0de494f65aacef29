// Small helpers for the graph tests: a forward-star graph built from a list
// of arcs, and calls of the three exports that keep every output.
#ifndef ORVANE_TESTS_GRAPH_FIXTURE_H
#define ORVANE_TESTS_GRAPH_FIXTURE_H

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "orvane.h"

namespace graphtest {

struct Arc {
  int32_t tail;
  int32_t head;
  int32_t value;  // weight or capacity
};

// Forward-star arrays; arc j is the j-th arc of the list it was built from.
struct ForwardStar {
  int32_t n = 0;
  std::vector<int32_t> first;
  std::vector<int32_t> head;
  std::vector<int32_t> value;

  int32_t arcCount() const { return static_cast<int32_t>(head.size()); }
  int32_t tailOf(int32_t j) const {
    int32_t i = 0;
    while (first[i + 1] <= j) ++i;
    return i;
  }
};

// The arcs must be listed by ascending tail, as forward star numbers them.
inline ForwardStar MakeGraph(int32_t n, const std::vector<Arc>& arcs) {
  ForwardStar g;
  g.n = n;
  g.first.assign(static_cast<size_t>(n) + 1, 0);
  int32_t previousTail = 0;
  for (const Arc& a : arcs) {
    if (a.tail < previousTail || a.tail >= n) throw std::logic_error("arcs not by tail");
    previousTail = a.tail;
    ++g.first[a.tail + 1];
    g.head.push_back(a.head);
    g.value.push_back(a.value);
  }
  for (int32_t i = 0; i < n; ++i) g.first[i + 1] += g.first[i];
  return g;
}

// Outputs of Dijkstra or Prim.
struct Labels {
  orv_bool result = 0;
  int32_t count = 0;
  std::vector<uint8_t> permanent;
  std::vector<int32_t> label;
  std::vector<int32_t> pred;
};

using LabelExport = orv_bool (*)(const int32_t*, const int32_t*, const int32_t*, const int32_t*,
                                 const int32_t*, int32_t*, uint8_t*, int32_t*, int32_t*);

// Calls Dijkstra or Prim; Permanent starts as given (all zero by default).
inline Labels RunLabels(LabelExport run, const ForwardStar& g, int32_t source,
                        std::vector<uint8_t> permanent = {}) {
  Labels out;
  const size_t n = static_cast<size_t>(g.n);
  out.permanent = permanent.empty() ? std::vector<uint8_t>(n, 0) : permanent;
  out.label.assign(n, 12345);
  out.pred.assign(n, 12345);
  out.count = 12345;
  out.result = run(&g.n, &source, g.value.data(), g.head.data(), g.first.data(), &out.count,
                   out.permanent.data(), out.label.data(), out.pred.data());
  return out;
}

struct Flows {
  int32_t value = 0;
  std::vector<int32_t> flow;
};

inline Flows RunFlow(const ForwardStar& g, int32_t source, int32_t sink) {
  Flows out;
  out.flow.assign(g.head.size(), 12345);
  out.value = FordFulkerson(&g.n, g.value.data(), out.flow.data(), g.head.data(),
                            g.first.data(), &source, &sink);
  return out;
}

}  // namespace graphtest

#endif
