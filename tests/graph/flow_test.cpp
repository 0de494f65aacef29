// FordFulkerson on small graphs worked out by hand, and the augmenting paths
// that the breadth-first search finds on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graph/bfs.h"
#include "graph_fixture.h"

namespace {

using graphtest::Flows;
using graphtest::ForwardStar;
using graphtest::MakeGraph;
using graphtest::RunFlow;
using V = std::vector<int32_t>;

// The augmenting paths, source first, that orvane::Bfs finds in turn when
// each is augmented by its bottleneck.
std::vector<V> AugmentingPaths(const ForwardStar& g, int32_t s, int32_t t) {
  orvane::ResidualGraph residual(g.n);
  std::vector<int32_t> parent(g.n);
  orvane::BfsWorkspace work(g.n);
  for (int32_t j = 0; j < g.arcCount(); ++j) {
    const int32_t u = g.tailOf(j), v = g.head[j];
    residual.set(u, v, residual.at(u, v) + g.value[j]);
  }
  std::vector<V> paths;
  while (orvane::Bfs(residual, s, t, parent.data(), work)) {
    V path{t};
    int32_t a = INT32_MAX;
    for (int32_t v = t; v != s; v = parent[v]) {
      a = std::min(a, residual.at(parent[v], v));
      path.push_back(parent[v]);
    }
    for (int32_t v = t; v != s; v = parent[v]) {
      const int32_t u = parent[v];
      residual.set(u, v, residual.at(u, v) - a);
      residual.set(v, u, residual.at(v, u) + a);
    }
    std::reverse(path.begin(), path.end());
    paths.push_back(path);
  }
  return paths;
}

TEST(FordFulkerson, SixNodeExample) {
  // Arcs 0:0->1 1:0->2 2:1->3 3:1->4 4:2->5 5:3->5 6:4->2, all of capacity 1.
  const auto g = MakeGraph(6, {{0, 1, 1}, {0, 2, 1}, {1, 3, 1}, {1, 4, 1}, {2, 5, 1}, {3, 5, 1},
                               {4, 2, 1}});
  EXPECT_EQ(AugmentingPaths(g, 0, 5), (std::vector<V>{{0, 2, 5}, {0, 1, 3, 5}}));
  const Flows r = RunFlow(g, 0, 5);
  EXPECT_EQ(r.value, 2);
  EXPECT_EQ(r.flow, (V{1, 1, 1, 0, 1, 1, 0}));
}

TEST(FordFulkerson, SevenNodeExampleCancelsFlowOnOneToThree) {
  // Arcs 0:0->1 1:0->2 2:1->3 3:1->5 4:2->4 5:3->6 6:4->3 7:5->6, unit.
  const auto g = MakeGraph(7, {{0, 1, 1}, {0, 2, 1}, {1, 3, 1}, {1, 5, 1}, {2, 4, 1}, {3, 6, 1},
                               {4, 3, 1}, {5, 6, 1}});
  // The second path runs back along the residual of 1->3.
  EXPECT_EQ(AugmentingPaths(g, 0, 6),
            (std::vector<V>{{0, 1, 3, 6}, {0, 2, 4, 3, 1, 5, 6}}));
  const Flows r = RunFlow(g, 0, 6);
  EXPECT_EQ(r.value, 2);
  EXPECT_EQ(r.flow, (V{1, 1, 0, 1, 1, 1, 1, 1}));
}

struct FlowCase {
  const char* what;
  int32_t n;
  std::vector<graphtest::Arc> arcs;
  int32_t source;
  int32_t sink;
  int32_t value;
  V flow;
};

TEST(FordFulkerson, SmallCases) {
  const FlowCase cases[] = {
      {"sink unreachable: every flow written as 0", 3, {{0, 1, 5}, {2, 1, 4}}, 0, 2, 0, {0, 0}},
      {"loops and a zero capacity carry nothing",
       3, {{0, 0, 9}, {0, 1, 4}, {0, 2, 0}, {1, 1, 3}, {1, 2, 2}}, 0, 2, 2, {0, 2, 0, 0, 2}},
      {"bottleneck of a chain", 4, {{0, 1, 5}, {1, 2, 2}, {2, 3, 7}}, 0, 3, 2, {2, 2, 2}},
      // Parallel arcs share one cell of 2 + 3 + 4; its flow of 6 is handed
      // out in arc order, each up to its own capacity.
      {"parallel arcs add up", 3, {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {1, 2, 6}}, 0, 2, 6,
       {2, 3, 1, 6}},
      // 0->1 carries 1; its opposite arc reports 0, not -1.
      {"opposite arcs report the net flow", 3, {{0, 1, 1}, {1, 0, 1}, {1, 2, 1}}, 0, 2, 1,
       {1, 0, 1}},
      // The flow runs 2->1; the opposite arc 1->2, listed first, reports 0.
      {"opposite arcs, flow against the first", 4, {{0, 2, 1}, {1, 2, 1}, {1, 3, 1}, {2, 1, 1}},
       0, 3, 1, {1, 0, 1, 1}},
      {"sink before the source", 3, {{1, 0, 4}, {2, 1, 3}}, 2, 0, 3, {3, 3}},
  };
  for (const FlowCase& c : cases) {
    const Flows r = RunFlow(MakeGraph(c.n, c.arcs), c.source, c.sink);
    EXPECT_EQ(r.value, c.value) << c.what;
    EXPECT_EQ(r.flow, c.flow) << c.what;
  }
}

TEST(FordFulkerson, FlowValueWrapsWithoutFault) {
  // Two disjoint paths of 2^31 - 1 and 2: arc flows are exact, the value wraps.
  const auto g = MakeGraph(4, {{0, 1, INT32_MAX}, {0, 2, 2}, {1, 3, INT32_MAX}, {2, 3, 2}});
  const Flows r = RunFlow(g, 0, 3);
  EXPECT_EQ(r.value, INT32_MIN + 1);
  EXPECT_EQ(r.flow, (V{INT32_MAX, 2, INT32_MAX, 2}));
}

}  // namespace
