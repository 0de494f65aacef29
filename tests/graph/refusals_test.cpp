// What the graph exports accept and refuse. A refused call returns false
// (FordFulkerson: -1) and leaves every output exactly as the host gave it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "graph_fixture.h"

namespace {

using graphtest::Arc;
using graphtest::ForwardStar;
using graphtest::MakeGraph;
using V = std::vector<int32_t>;

// Arrays for 301 nodes: arcs i -> i+1 of weight 1 for i < 299, then 299 -> 0;
// node 300 has none. Read with n = 300, every head lies in 0..299.
ForwardStar Ring300() {
  std::vector<Arc> arcs;
  for (int32_t i = 0; i < 299; ++i) arcs.push_back({i, i + 1, 1});
  arcs.push_back({299, 0, 1});
  return MakeGraph(301, arcs);
}

TEST(GraphExports, ThreeHundredNodesAreAccepted) {
  ForwardStar g = Ring300();
  g.n = 300;
  const auto d = graphtest::RunLabels(Dijkstra, g, 0);
  EXPECT_EQ(d.result, 1);
  EXPECT_EQ(d.count, 300);
  EXPECT_EQ(d.label[299], 299);
  EXPECT_EQ(d.pred[299], 298);
  const auto p = graphtest::RunLabels(Prim, g, 0);
  EXPECT_EQ(p.result, 1);
  EXPECT_EQ(p.count, 300);
  EXPECT_EQ(p.label[299], 1);
  const auto f = graphtest::RunFlow(g, 0, 299);
  EXPECT_EQ(f.value, 1);
  EXPECT_EQ(f.flow[298], 1);
  EXPECT_EQ(f.flow[299], 0);  // 299 -> 0
}

TEST(GraphExports, ArcsBeforeTheFirstOffsetAreNeitherReadNorWritten) {
  // FirstArc starts at 2: arcs 0 and 1 belong to no node; their heads are
  // out of range and their flows are left alone.
  const int32_t n = 2, s = 0, t = 1;
  const V first{2, 3, 3}, head{-5, 99, 1}, cap{4, 4, 6};
  V flow{77, 77, 77};
  EXPECT_EQ(FordFulkerson(&n, cap.data(), flow.data(), head.data(), first.data(), &s, &t), 6);
  EXPECT_EQ(flow, (V{77, 77, 6}));
  int32_t count = 0;
  std::vector<uint8_t> permanent(2, 0);
  V label(2), pred(2);
  EXPECT_EQ(Dijkstra(&n, &s, cap.data(), head.data(), first.data(), &count, permanent.data(),
                     label.data(), pred.data()),
            1);
  EXPECT_EQ(label, (V{0, 6}));
}

struct BadCall {
  const char* what;
  int32_t n;
  int32_t source;
  int32_t sink;
  std::function<void(ForwardStar&)> spoil;
  bool flowOnly;  // refused by FordFulkerson only
};

TEST(GraphExports, EveryRefusalLeavesTheOutputsUntouched) {
  const auto none = [](ForwardStar&) {};
  const BadCall calls[] = {
      {"n = 301", 301, 0, 299, none, false},
      {"n = -1", -1, 0, 299, none, false},
      {"n = 0", 0, 0, 299, none, false},
      {"source -1", 300, -1, 299, none, false},
      {"source n", 300, 300, 299, none, false},
      {"first offset negative", 300, 0, 299, [](ForwardStar& g) { g.first[0] = -1; }, false},
      {"offsets decrease", 300, 0, 299, [](ForwardStar& g) { g.first[150] = 148; }, false},
      {"last offset below its predecessor", 300, 0, 299,
       [](ForwardStar& g) { g.first[300] = g.first[299] - 1; }, false},
      // Heads are checked for every arc, also those of nodes never expanded.
      {"head -1", 300, 0, 299, [](ForwardStar& g) { g.head[298] = -1; }, false},
      {"head n", 300, 0, 299, [](ForwardStar& g) { g.head[299] = 300; }, false},
      {"sink -1", 300, 0, -1, none, true},
      {"sink n", 300, 0, 300, none, true},
      {"sink equals source", 300, 7, 7, none, true},
  };
  for (const BadCall& c : calls) {
    ForwardStar g = Ring300();
    c.spoil(g);
    const std::vector<uint8_t> flags(301, 3);
    const V fill(301, 12345);

    for (const auto run : {Dijkstra, Prim}) {
      if (c.flowOnly) break;
      int32_t count = 12345;
      std::vector<uint8_t> permanent = flags;
      V label = fill, pred = fill;
      EXPECT_EQ(run(&c.n, &c.source, g.value.data(), g.head.data(), g.first.data(), &count,
                    permanent.data(), label.data(), pred.data()),
                0)
          << c.what;
      EXPECT_EQ(count, 12345) << c.what;
      EXPECT_EQ(permanent, flags) << c.what;
      EXPECT_EQ(label, fill) << c.what;
      EXPECT_EQ(pred, fill) << c.what;
    }
    V flow = fill;
    EXPECT_EQ(FordFulkerson(&c.n, g.value.data(), flow.data(), g.head.data(), g.first.data(),
                            &c.source, &c.sink),
              ORV_FLOW_REFUSED)
        << c.what;
    EXPECT_EQ(flow, fill) << c.what;
  }
}

}  // namespace
