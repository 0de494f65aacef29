// The three exports on random forward-star graphs of up to 300 nodes, against
// the plain references of the methods (graph/plain_*.h), step by step, and
// against certificates that need no reference: the triangle property of
// shortest paths, the weight of a minimum spanning tree found by Kruskal's
// method, and a flow whose value equals the capacity of a cut.
//
// The seed is printed; ORVANE_TEST_SEED=<seed> replays a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <queue>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "graph/arc_filter.h"
#include "graph/graph_kernels.h"
#include "graph/label_setting_by_heap.h"
#include "graph/plain_label_setting.h"
#include "graph/plain_max_flow.h"
#include "graph/shortest_paths.h"
#include "graph/spanning_tree.h"
#include "graph_fixture.h"
#include "support/seed.h"
#include "support/widths.h"

namespace {

using graphtest::Arc;
using graphtest::ForwardStar;
using graphtest::Labels;
using graphtest::MakeGraph;

uint64_t TestSeed() { return orvtest::TestSeed("graph random tests"); }


// ---- The plain references (graph/plain_label_setting.h, plain_max_flow.h) --

Labels ReferenceLabels(bool prim, const ForwardStar& g, int32_t s, std::vector<uint8_t> permanent) {
  Labels r;
  r.result = 1;
  r.permanent = permanent;
  r.label.assign(g.n, 12345);
  r.pred.assign(g.n, 12345);
  orvane::plain::LabelSetting(prim, g.n, s, g.value.data(), g.head.data(), g.first.data(), r.count,
                              r.permanent.data(), r.label.data(), r.pred.data());
  return r;
}

graphtest::Flows ReferenceFlow(const ForwardStar& g, int32_t s, int32_t t) {
  graphtest::Flows r;
  r.flow.assign(g.head.size(), 12345);
  r.value = orvane::plain::MaxFlow(g.n, g.value.data(), r.flow.data(), g.head.data(),
                                   g.first.data(), s, t);
  return r;
}

// ---- Random graphs ----------------------------------------------------------

struct RandomGraphs {
  std::mt19937_64 rng;

  int32_t uniform(int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
  }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng); }

  int32_t nodeCount() {
    const int32_t kind = uniform(0, 9);
    if (kind < 6) return uniform(1, 12);
    if (kind < 9) return uniform(13, 120);
    return uniform(121, 300);
  }

  // Small values make ties, zeros and equal paths common; now and then the
  // values are large enough for sums to wrap, close enough to INT32_MAX for
  // sums to land on either side of it, or negative.
  static constexpr int kValueKinds = 5;
  int32_t value(int kind) {
    switch (kind) {
      case 0: return uniform(0, 3);
      case 1: return uniform(0, 1000);
      case 2: return uniform(INT32_MAX / 4, INT32_MAX);
      case 3: return chance(0.5) ? uniform(INT32_MAX - 2000, INT32_MAX) : uniform(0, 1000);
      default: return chance(0.1) ? uniform(-5, -1) : uniform(0, 9);
    }
  }

  // Any forward-star graph: loops, parallel and opposite arcs included.
  ForwardStar directed(int32_t n) {
    const int kind = uniform(0, kValueKinds - 1);
    const int32_t degree = chance(0.2) ? n : uniform(0, std::min(n, 6));
    std::vector<Arc> arcs;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t d = uniform(0, degree);
      for (int32_t k = 0; k < d; ++k) arcs.push_back({i, uniform(0, n - 1), value(kind)});
    }
    return MakeGraph(n, arcs);
  }

  // Undirected edges with weights in 0..20, each as two opposite arcs.
  ForwardStar undirected(int32_t n) {
    std::vector<std::tuple<int32_t, int32_t, int32_t>> edges;
    const int32_t m = uniform(0, 3 * n);
    for (int32_t k = 0; k < m; ++k) edges.emplace_back(uniform(0, n - 1), uniform(0, n - 1), uniform(0, 20));
    std::vector<Arc> arcs;
    for (const auto& [u, v, w] : edges) {
      arcs.push_back({u, v, w});
      arcs.push_back({v, u, w});
    }
    std::stable_sort(arcs.begin(), arcs.end(), [](const Arc& a, const Arc& b) { return a.tail < b.tail; });
    return MakeGraph(n, arcs);
  }

  std::vector<uint8_t> hostFlags(int32_t n) {
    std::vector<uint8_t> flags(n, 0);
    if (chance(0.3))
      for (auto& f : flags) f = chance(0.15) ? static_cast<uint8_t>(uniform(1, 255)) : 0;
    return flags;
  }
};

void ExpectSameLabels(const Labels& got, const Labels& want, const std::string& where) {
  EXPECT_EQ(got.result, want.result) << where;
  EXPECT_EQ(got.count, want.count) << where;
  EXPECT_EQ(got.label, want.label) << where;
  EXPECT_EQ(got.pred, want.pred) << where;
  EXPECT_EQ(got.permanent, want.permanent) << where;
}

TEST(RandomGraphs, EveryOutputMatchesTheReference) {
  RandomGraphs gen{std::mt19937_64(TestSeed())};
  for (int round = 0; round < 400 && !testing::Test::HasFailure(); ++round) {
    const int32_t n = gen.nodeCount();
    const ForwardStar g = gen.directed(n);
    const int32_t s = gen.uniform(0, n - 1);
    const std::string where = "round " + std::to_string(round) + ", n " + std::to_string(n);
    const std::vector<uint8_t> flags = gen.hostFlags(n);
    ExpectSameLabels(graphtest::RunLabels(Dijkstra, g, s, flags),
                     ReferenceLabels(false, g, s, flags), where + ", Dijkstra");
    ExpectSameLabels(graphtest::RunLabels(Prim, g, s, flags), ReferenceLabels(true, g, s, flags),
                     where + ", Prim");
    if (n < 2) continue;
    int32_t t = gen.uniform(0, n - 2);
    if (t >= s) ++t;
    const graphtest::Flows got = graphtest::RunFlow(g, s, t), want = ReferenceFlow(g, s, t);
    EXPECT_EQ(got.value, want.value) << where << ", FordFulkerson";
    EXPECT_EQ(got.flow, want.flow) << where << ", FordFulkerson";
  }
}

// Every version of the quick arc test marks the same arcs as the one-by-one
// version, which marks what the rule says: arcs with a negative weight, and
// those whose offer fits in 32 bits and is below a target or meets a
// negative one. Block lengths 1..64 (all the vector tails); targets and
// weights of both signs, offers on both sides of INT32_MAX.
TEST(ArcFilter, EveryVersionMarksTheArcsTheRuleSays) {
  RandomGraphs gen{std::mt19937_64(TestSeed() + 2)};
  const std::vector<orvane::SimdWidth> widths = orvtest::WidthsTested("arc filter");
  for (int round = 0; round < 3000 && !testing::Test::HasFailure(); ++round) {
    const int32_t count = gen.uniform(1, 64);
    const int32_t targets = gen.uniform(1, 300);
    const int32_t base = gen.chance(0.3) ? gen.uniform(INT32_MAX - 3000, INT32_MAX) : gen.uniform(0, 2000);
    const int kind = gen.uniform(0, RandomGraphs::kValueKinds - 1);
    std::vector<int32_t> head(count), weight(count), target(targets);
    for (int32_t& h : head) h = gen.uniform(0, targets - 1);
    for (int32_t& w : weight) w = gen.value(kind);
    // Targets unreached, anywhere, or close to an offer (ties included).
    for (int32_t& t : target) {
      const int64_t near = int64_t{base} + gen.value(kind) + gen.uniform(-2, 2);
      t = gen.chance(0.2)   ? gen.uniform(-3, -1)
          : gen.chance(0.5) ? gen.value(kind)
                            : static_cast<int32_t>(std::clamp<int64_t>(near, 0, INT32_MAX));
    }
    uint64_t want = 0;
    for (int32_t k = 0; k < count; ++k) {
      const int64_t offer = int64_t{base} + weight[k];
      const int32_t t = target[head[k]];
      const bool marked = weight[k] < 0 || (offer <= INT32_MAX && (offer < t || t < 0));
      want |= uint64_t{marked} << k;
    }
    for (orvane::SimdWidth w : widths) {
      EXPECT_EQ(orvane::GraphKernelsAt(w).candidateArcs(head.data(), weight.data(), count, base,
                                                        target.data()),
                want)
          << orvane::SimdWidthName(w) << ", round " << round << ", " << count << " arcs";
    }
  }
}

// ShortestPaths and SpanningTree by scan with each width's quick arc test and
// each selection (blocks; entries with each width's kernel), by heap, and
// through their entry (which chooses), on graphs with many arcs per node (blocks of 64 and
// their tails), ties, zero and negative weights, sums around INT32_MAX,
// parallel, opposite and loop arcs and host flags: every output as the
// reference's.
TEST(LabelSetting, EveryVersionGivesTheReferenceLabels) {
  RandomGraphs gen{std::mt19937_64(TestSeed() + 3)};
  const std::vector<orvane::SimdWidth> widths = orvtest::WidthsOfThisMachine();
  for (int round = 0; round < 200 && !testing::Test::HasFailure(); ++round) {
    const int32_t n = gen.uniform(1, 300);
    const ForwardStar g = gen.chance(0.5) ? gen.directed(n) : gen.undirected(n);
    const int32_t s = gen.uniform(0, n - 1);
    const std::vector<uint8_t> flags = gen.hostFlags(n);
    const std::string where = "round " + std::to_string(round) + ", n " + std::to_string(n);
    for (const bool prim : {false, true}) {
      const Labels want = ReferenceLabels(prim, g, s, flags);
      const auto expect = [&](const auto& run, const std::string& how) {
        Labels got;
        got.result = 1;
        got.permanent = flags;
        got.label.assign(n, 12345);
        got.pred.assign(n, 12345);
        run(got);
        ExpectSameLabels(got, want, where + (prim ? ", Prim" : ", Dijkstra") + how);
      };
      for (orvane::SimdWidth w : widths) {
        const orvane::GraphKernels& kernels = orvane::GraphKernelsAt(w);
        for (const bool byEntries : {false, true}) {
          expect(
              [&](Labels& got) {
                (prim ? orvane::SpanningTreeByScan : orvane::ShortestPathsByScan)(
                    n, s, g.value.data(), g.head.data(), g.first.data(), got.count,
                    got.permanent.data(), got.label.data(), got.pred.data(), kernels.candidateArcs,
                    byEntries ? kernels.leastEntry : nullptr);
              },
              std::string(", by scan at ") + orvane::SimdWidthName(w) +
                  (byEntries ? ", selection by entries" : ""));
        }
      }
      expect(
          [&](Labels& got) {
            (prim ? orvane::SpanningTreeByHeap : orvane::ShortestPathsByHeap)(
                n, s, g.value.data(), g.head.data(), g.first.data(), got.count,
                got.permanent.data(), got.label.data(), got.pred.data());
          },
          " by heap");
      expect(
          [&](Labels& got) {
            (prim ? orvane::SpanningTree : orvane::ShortestPaths)(
                n, s, g.value.data(), g.head.data(), g.first.data(), got.count,
                got.permanent.data(), got.label.data(), got.pred.data());
          },
          "");
    }
  }
}

// The flow search takes steps a word of 64 nodes at a time: node counts
// around every word boundary, sparse to complete, against the reference.
TEST(RandomGraphs, FlowsAtWordBoundariesMatchTheReference) {
  RandomGraphs gen{std::mt19937_64(TestSeed() + 4)};
  for (const int32_t n : {2, 63, 64, 65, 127, 128, 129, 191, 192, 193, 255, 256, 257, 299, 300}) {
    for (int round = 0; round < 3 && !testing::Test::HasFailure(); ++round) {
      const int percent = round == 0 ? 5 : round == 1 ? 40 : 100;
      std::vector<Arc> arcs;
      for (int32_t i = 0; i < n; ++i)
        for (int32_t v = 0; v < n; ++v)
          if (gen.uniform(0, 99) < percent) arcs.push_back({i, v, gen.uniform(0, 50)});
      const ForwardStar g = MakeGraph(n, arcs);
      // The source and sink near the ends of words, or anywhere.
      const int32_t s = gen.chance(0.5) ? gen.uniform(0, n - 1) : std::min(n - 1, 63);
      int32_t t = gen.chance(0.5) ? n - 1 : gen.uniform(0, n - 1);
      if (t == s) t = (s + 1) % n;
      const graphtest::Flows got = graphtest::RunFlow(g, s, t), want = ReferenceFlow(g, s, t);
      const std::string where = "n " + std::to_string(n) + ", " + std::to_string(percent) + "%";
      EXPECT_EQ(got.value, want.value) << where;
      EXPECT_EQ(got.flow, want.flow) << where;
    }
  }
}

// ---- Certificates -----------------------------------------------------------

// Every arc leaving a reached node obeys the triangle property, every
// reached node's label is attained through an arc from its predecessor, and
// every node finished is reached (no host flags, weights 0..1000).
void CheckShortestPaths(const ForwardStar& g, int32_t s, const Labels& r, const std::string& where) {
  int32_t reached = 0;
  std::vector<bool> attained(g.n, false);
  attained[s] = r.label[s] == 0 && r.pred[s] == s;
  for (int32_t j = 0; j < g.arcCount(); ++j) {
    const int32_t u = g.tailOf(j), v = g.head[j];
    if (r.label[u] < 0) continue;
    ASSERT_GE(r.label[v], 0) << where << ": arc " << j << " leads out of the reached set";
    EXPECT_LE(r.label[v], r.label[u] + g.value[j]) << where << ": arc " << j;
    if (v != s && r.pred[v] == u && r.label[v] == r.label[u] + g.value[j]) attained[v] = true;
  }
  for (int32_t v = 0; v < g.n; ++v) {
    if (r.label[v] < 0) {
      EXPECT_EQ(r.pred[v], -1) << where;
      continue;
    }
    ++reached;
    EXPECT_TRUE(attained[v]) << where << ": node " << v;
  }
  EXPECT_EQ(r.count, reached) << where;
}

int32_t Find(std::vector<int32_t>& parent, int32_t v) {
  while (parent[v] != v) v = parent[v] = parent[parent[v]];
  return v;
}

// The tree weighs what Kruskal's method finds for the root's component, and
// each tree node joined by an arc from its parent of its label's weight.
void CheckSpanningTree(const ForwardStar& g, int32_t s, const Labels& r, const std::string& where) {
  std::vector<int32_t> order(g.arcCount());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return g.value[a] < g.value[b]; });
  std::vector<int32_t> parent(g.n);
  std::iota(parent.begin(), parent.end(), 0);
  std::vector<int64_t> forestWeight(g.n, 0);
  for (int32_t j : order) {
    const int32_t a = Find(parent, g.tailOf(j)), b = Find(parent, g.head[j]);
    if (a == b) continue;
    parent[a] = b;
    forestWeight[b] += forestWeight[a] + g.value[j];
  }
  const int32_t root = Find(parent, s);
  int32_t componentSize = 0;
  for (int32_t v = 0; v < g.n; ++v) componentSize += Find(parent, v) == root;

  int64_t treeWeight = 0;
  for (int32_t v = 0; v < g.n; ++v) {
    if (r.label[v] < 0) continue;
    treeWeight += r.label[v];
    if (v == s) continue;
    bool joined = false;
    for (int32_t j = g.first[r.pred[v]]; j < g.first[r.pred[v] + 1]; ++j)
      joined = joined || (g.head[j] == v && g.value[j] == r.label[v]);
    EXPECT_TRUE(joined) << where << ": node " << v;
  }
  EXPECT_EQ(r.count, componentSize) << where;
  EXPECT_EQ(treeWeight, forestWeight[root]) << where;
}

// Flows within their capacities and conserved; the nodes reachable from the
// source in the residual graph of these flows form a cut that excludes the
// sink and whose capacity is the flow value, which is therefore maximal.
void CheckMaxFlow(const ForwardStar& g, int32_t s, int32_t t, const graphtest::Flows& f,
                  const std::string& where) {
  std::vector<int64_t> excess(g.n, 0);
  for (int32_t j = 0; j < g.arcCount(); ++j) {
    ASSERT_GE(f.flow[j], 0) << where;
    ASSERT_LE(f.flow[j], g.value[j]) << where;
    excess[g.tailOf(j)] -= f.flow[j];
    excess[g.head[j]] += f.flow[j];
  }
  for (int32_t v = 0; v < g.n; ++v)
    if (v != s && v != t) {
      ASSERT_EQ(excess[v], 0) << where << ": node " << v;
    }
  EXPECT_EQ(excess[t], f.value) << where;

  std::vector<bool> inS(g.n, false);
  std::vector<int32_t> stack{s};
  inS[s] = true;
  while (!stack.empty()) {
    const int32_t u = stack.back();
    stack.pop_back();
    for (int32_t j = 0; j < g.arcCount(); ++j) {
      const int32_t a = g.tailOf(j), b = g.head[j];
      int32_t next = -1;
      if (a == u && f.flow[j] < g.value[j]) next = b;
      if (b == u && f.flow[j] > 0) next = a;
      if (next >= 0 && !inS[next]) {
        inS[next] = true;
        stack.push_back(next);
      }
    }
  }
  ASSERT_FALSE(inS[t]) << where << ": an augmenting path is left";
  int64_t cut = 0;
  for (int32_t j = 0; j < g.arcCount(); ++j)
    if (inS[g.tailOf(j)] && !inS[g.head[j]]) cut += g.value[j];
  EXPECT_EQ(cut, f.value) << where;
}

TEST(RandomGraphs, ResultsCarryTheirCertificates) {
  RandomGraphs gen{std::mt19937_64(TestSeed() + 1)};
  for (int round = 0; round < 150 && !testing::Test::HasFailure(); ++round) {
    const int32_t n = gen.nodeCount();
    const int32_t s = gen.uniform(0, n - 1);
    const std::string where = "round " + std::to_string(round) + ", n " + std::to_string(n);
    std::vector<Arc> arcs;
    for (int32_t i = 0; i < n; ++i)
      for (int32_t d = gen.uniform(0, std::min(n, 6)); d > 0; --d)
        arcs.push_back({i, gen.uniform(0, n - 1), gen.uniform(0, 1000)});
    const ForwardStar g = MakeGraph(n, arcs);
    CheckShortestPaths(g, s, graphtest::RunLabels(Dijkstra, g, s), where);
    const ForwardStar u = gen.undirected(n);
    CheckSpanningTree(u, s, graphtest::RunLabels(Prim, u, s), where);
    if (n < 2) continue;
    const int32_t t = (s + gen.uniform(1, n - 1)) % n;
    CheckMaxFlow(g, s, t, graphtest::RunFlow(g, s, t), where);
  }
}

}  // namespace
