// Dijkstra and Prim on small graphs whose results are worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "graph_fixture.h"

namespace {

using graphtest::Labels;
using graphtest::MakeGraph;
using graphtest::RunLabels;
using V = std::vector<int32_t>;
using F = std::vector<uint8_t>;

TEST(Dijkstra, SingleNodeIsItsOwnSource) {
  const auto g = MakeGraph(1, {});
  const Labels r = RunLabels(Dijkstra, g, 0);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.label, V{0});
  EXPECT_EQ(r.pred, V{0});
  EXPECT_EQ(r.permanent, F{1});
}

TEST(Dijkstra, ShortestPathsWithUnreachedNode) {
  // Node 4 only has an arc into the graph, so nothing reaches it.
  const auto g = MakeGraph(5, {{0, 1, 7}, {0, 2, 2}, {1, 3, 1}, {2, 1, 3}, {2, 3, 9}, {4, 0, 1}});
  const Labels r = RunLabels(Dijkstra, g, 0);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.label, (V{0, 5, 2, 6, -1}));
  EXPECT_EQ(r.pred, (V{0, 2, 0, 1, -1}));
  EXPECT_EQ(r.count, 4);
  EXPECT_EQ(r.permanent, (F{1, 1, 1, 1, 0}));
}

TEST(Dijkstra, SelectionTieGoesToTheLowerNode) {
  // Nodes 1 and 2 both get label 3; node 1 is finished first, so it is the
  // one that reaches node 3 (both offer length 4).
  const auto g = MakeGraph(4, {{0, 2, 3}, {0, 1, 3}, {1, 3, 1}, {2, 3, 1}});
  const Labels r = RunLabels(Dijkstra, g, 0);
  EXPECT_EQ(r.label, (V{0, 3, 3, 4}));
  EXPECT_EQ(r.pred, (V{0, 0, 0, 1}));
}

TEST(Dijkstra, EqualLengthKeepsTheFirstPredecessor) {
  // 0->1 directly (2) and 0->2->1 (1 + 1): the source's arc came first.
  const auto g = MakeGraph(3, {{0, 1, 2}, {0, 2, 1}, {2, 1, 1}});
  const Labels r = RunLabels(Dijkstra, g, 0);
  EXPECT_EQ(r.label, (V{0, 2, 1}));
  EXPECT_EQ(r.pred, (V{0, 0, 0}));
}

TEST(Dijkstra, ZeroWeightArcsCountAsReached) {
  const auto g = MakeGraph(3, {{0, 1, 0}, {1, 2, 0}});
  const Labels r = RunLabels(Dijkstra, g, 0);
  EXPECT_EQ(r.label, (V{0, 0, 0}));
  EXPECT_EQ(r.pred, (V{0, 0, 1}));
  EXPECT_EQ(r.count, 3);
}

TEST(Dijkstra, HostFlaggedNodeIsLabelledButNeverFinished) {
  // Node 1 is flagged by the host (with 7, any nonzero value): it receives a
  // label, but its arc to 2 is never followed; the flag is left as given.
  const auto g = MakeGraph(4, {{0, 1, 1}, {0, 3, 4}, {1, 2, 1}});
  const Labels r = RunLabels(Dijkstra, g, 0, F{0, 7, 0, 0});
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.label, (V{0, 1, -1, 4}));
  EXPECT_EQ(r.pred, (V{0, 0, -1, 0}));
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(r.permanent, (F{1, 7, 0, 1}));
}

TEST(Dijkstra, SourceArcsKeepTheLightestAndIgnoreLoops) {
  // A loop at the source and parallel arcs 0->1 of 7, 3, 3 and 5: the source
  // keeps label 0 and node 1 takes 3, both from the source.
  const auto g = MakeGraph(2, {{0, 0, 5}, {0, 1, 7}, {0, 1, 3}, {0, 1, 3}, {0, 1, 5}});
  const Labels r = RunLabels(Dijkstra, g, 0);
  EXPECT_EQ(r.label, (V{0, 3}));
  EXPECT_EQ(r.pred, (V{0, 0}));
}

// Edges 0-1 (4), 0-2 (1), 2-1 (2), each as two opposite arcs.
graphtest::ForwardStar Triangle() {
  return MakeGraph(3, {{0, 1, 4}, {0, 2, 1}, {1, 0, 4}, {1, 2, 2}, {2, 0, 1}, {2, 1, 2}});
}

TEST(Prim, ThreeNodeTreeTakesTheLastArcWeightOnly) {
  const Labels r = RunLabels(Prim, Triangle(), 0);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(r.label, (V{0, 2, 1}));  // Dijkstra would give node 1 the sum 3
  EXPECT_EQ(r.pred, (V{0, 2, 0}));
  EXPECT_EQ(r.permanent, (F{1, 1, 1}));
  const Labels d = RunLabels(Dijkstra, Triangle(), 0);
  EXPECT_EQ(d.label, (V{0, 3, 1}));
}

TEST(Prim, SelectionTieGoesToTheLowerNodeAndEqualArcsKeepTheFirst) {
  // Nodes 1 and 2 tie at 3; node 1 joins first and offers 3 its arc of 5;
  // node 2 joins next, and its equally heavy arc to 3 does not replace it.
  const auto g = MakeGraph(4, {{0, 2, 3}, {0, 1, 3}, {1, 3, 5}, {2, 3, 5}});
  const Labels r = RunLabels(Prim, g, 0);
  EXPECT_EQ(r.label, (V{0, 3, 3, 5}));
  EXPECT_EQ(r.pred, (V{0, 0, 0, 1}));
}

TEST(Prim, NodeReachableOnlyTowardsTheRootStaysOut) {
  const auto g = MakeGraph(3, {{0, 1, 0}, {2, 0, 1}});
  const Labels r = RunLabels(Prim, g, 0);
  EXPECT_EQ(r.label, (V{0, 0, -1}));
  EXPECT_EQ(r.pred, (V{0, 0, -1}));
  EXPECT_EQ(r.count, 2);
}

TEST(Prim, HostFlaggedNodesGetOnlyTheRootsArc) {
  // Node 1 (flagged) has an arc from the root: it receives it, and a lighter
  // arc from node 2 later does not replace it. Node 3 (flagged) is reached
  // only from node 2 and stays out. Neither joins the tree.
  const auto g = MakeGraph(4, {{0, 1, 9}, {0, 2, 1}, {2, 1, 1}, {2, 3, 1}});
  const Labels r = RunLabels(Prim, g, 0, F{0, 1, 0, 1});
  EXPECT_EQ(r.label, (V{0, 9, 1, -1}));
  EXPECT_EQ(r.pred, (V{0, 0, 0, -1}));
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(r.permanent, (F{1, 1, 1, 1}));
}

TEST(Prim, RootArcsKeepTheLightestAndIgnoreLoops) {
  const auto g = MakeGraph(2, {{0, 1, 3}, {0, 0, 2}, {0, 1, 7}});
  const Labels r = RunLabels(Prim, g, 0);
  EXPECT_EQ(r.label, (V{0, 3}));
  EXPECT_EQ(r.pred, (V{0, 0}));
}

}  // namespace
