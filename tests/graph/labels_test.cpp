// Dijkstra and Prim on small graphs whose results are worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "graph_fixture.h"
#include "support/bits.h"

namespace {

using graphtest::Arc;
using graphtest::Labels;
using graphtest::MakeGraph;
using graphtest::RunLabels;
using V = std::vector<int32_t>;
using F = std::vector<uint8_t>;

struct LabelCase {
  const char* name;
  graphtest::LabelExport run;
  int32_t n;
  std::vector<Arc> arcs;
  F permanentOnEntry;  // empty: all zero
  // Expected outputs (every call returns 1).
  int32_t count;
  V label, pred;
  F permanent;
};

// Edges 0-1 (4), 0-2 (1), 2-1 (2), each as two opposite arcs.
const std::vector<Arc> kTriangle = {{0, 1, 4}, {0, 2, 1}, {1, 0, 4},
                                    {1, 2, 2}, {2, 0, 1}, {2, 1, 2}};

TEST(LabelSetting, WorkedGraphs) {
  const std::vector<LabelCase> cases = {
      {"Dijkstra: single node is its own source", Dijkstra, 1, {}, {}, 1, {0}, {0}, {1}},
      // Node 4 only has an arc into the graph, so nothing reaches it.
      {"Dijkstra: shortest paths with an unreached node", Dijkstra, 5,
       {{0, 1, 7}, {0, 2, 2}, {1, 3, 1}, {2, 1, 3}, {2, 3, 9}, {4, 0, 1}}, {},
       4, {0, 5, 2, 6, -1}, {0, 2, 0, 1, -1}, {1, 1, 1, 1, 0}},
      // Nodes 1 and 2 both get label 3; node 1 is finished first, so it is
      // the one that reaches node 3 (both offer length 4).
      {"Dijkstra: selection tie goes to the lower node", Dijkstra, 4,
       {{0, 2, 3}, {0, 1, 3}, {1, 3, 1}, {2, 3, 1}}, {},
       4, {0, 3, 3, 4}, {0, 0, 0, 1}, {1, 1, 1, 1}},
      // 0->1 directly (2) and 0->2->1 (1 + 1): the source's arc came first.
      {"Dijkstra: equal length keeps the first predecessor", Dijkstra, 3,
       {{0, 1, 2}, {0, 2, 1}, {2, 1, 1}}, {},
       3, {0, 2, 1}, {0, 0, 0}, {1, 1, 1}},
      {"Dijkstra: zero-weight arcs count as reached", Dijkstra, 3, {{0, 1, 0}, {1, 2, 0}}, {},
       3, {0, 0, 0}, {0, 0, 1}, {1, 1, 1}},
      // Node 1 is flagged by the host (with 7, any nonzero value): it receives
      // a label, but its arc to 2 is never followed; the flag is left as given.
      {"Dijkstra: host-flagged node is labelled but never finished", Dijkstra, 4,
       {{0, 1, 1}, {0, 3, 4}, {1, 2, 1}}, {0, 7, 0, 0},
       2, {0, 1, -1, 4}, {0, 0, -1, 0}, {1, 7, 0, 1}},
      // A loop at the source and parallel arcs 0->1 of 7, 3, 3 and 5: the
      // source keeps label 0 and node 1 takes 3, both from the source.
      {"Dijkstra: source arcs keep the lightest and ignore loops", Dijkstra, 2,
       {{0, 0, 5}, {0, 1, 7}, {0, 1, 3}, {0, 1, 3}, {0, 1, 5}}, {},
       2, {0, 3}, {0, 0}, {1, 1}},
      // Paths longer than INT32_MAX: path_length_limit_test.cpp.
      {"Dijkstra: path sums on the triangle", Dijkstra, 3, kTriangle, {},
       3, {0, 3, 1}, {0, 2, 0}, {1, 1, 1}},
      // Node 1 joins by its arc of 2 from node 2, where Dijkstra gives the sum 3.
      {"Prim: the last arc's weight only", Prim, 3, kTriangle, {},
       3, {0, 2, 1}, {0, 2, 0}, {1, 1, 1}},
      // Nodes 1 and 2 tie at 3; node 1 joins first and offers 3 its arc of 5;
      // node 2 joins next, and its equally heavy arc to 3 does not replace it.
      {"Prim: selection tie goes to the lower node, equal arcs keep the first", Prim, 4,
       {{0, 2, 3}, {0, 1, 3}, {1, 3, 5}, {2, 3, 5}}, {},
       4, {0, 3, 3, 5}, {0, 0, 0, 1}, {1, 1, 1, 1}},
      {"Prim: a node reachable only towards the root stays out", Prim, 3,
       {{0, 1, 0}, {2, 0, 1}}, {},
       2, {0, 0, -1}, {0, 0, -1}, {1, 1, 0}},
      // Node 1 (flagged) has an arc from the root: it receives it, and a
      // lighter arc from node 2 later does not replace it. Node 3 (flagged)
      // is reached only from node 2 and stays out. Neither joins the tree.
      {"Prim: host-flagged nodes get only the root's arc", Prim, 4,
       {{0, 1, 9}, {0, 2, 1}, {2, 1, 1}, {2, 3, 1}}, {0, 1, 0, 1},
       2, {0, 9, 1, -1}, {0, 0, 0, -1}, {1, 1, 1, 1}},
      {"Prim: root arcs keep the lightest and ignore loops", Prim, 2,
       {{0, 1, 3}, {0, 0, 2}, {0, 1, 7}}, {},
       2, {0, 3}, {0, 0}, {1, 1}},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Labels r = RunLabels(c.run, MakeGraph(c.n, c.arcs), 0, c.permanentOnEntry);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.count, c.count);
    EXPECT_TRUE(orvtest::SameElements(r.label, c.label)) << "Label";
    EXPECT_TRUE(orvtest::SameElements(r.pred, c.pred)) << "Pred";
    EXPECT_TRUE(orvtest::SameElements(r.permanent, c.permanent)) << "Permanent";
  }
}

}  // namespace
