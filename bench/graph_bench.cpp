// The graph exports at the node limit of 300 against the libraries a user
// would pick instead, on the same graphs in one run: shortest paths against
// LEMON (binary heap) and Boost Graph, the spanning tree against Boost's Prim
// and LEMON's Kruskal, the maximum flow against LEMON's preflow. Arc
// densities of 10%, 50% and 100% of the n (n - 1) possible arcs.
//
// The peers get their best case: their graphs and algorithm objects are
// built once, outside the timed loop, and only the run is timed. Before
// timing, each peer's answer is checked against this library's (distances,
// tree weight, flow value).
//
// A summary of ratios (peer time / this library's time; above 1 means this
// library is faster) follows the table. For stable figures run with
//   --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <lemon/dijkstra.h>
#include <lemon/kruskal.h>
#include <lemon/preflow.h>
#include <lemon/smart_graph.h>
#include <lemon/static_graph.h>

#include <algorithm>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths_no_color_map.hpp>
#include <boost/graph/prim_minimum_spanning_tree.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "orvane.h"
#include "ratio_summary.h"

namespace {

// Every graph, every Labels buffer and kSink are sized by this count, so changing it changes all
// three workloads together.
constexpr int32_t kNodes = 300;

// A graph in forward-star arrays, arcs by ascending tail, with one value per
// arc (weight or capacity).
struct Graph {
  int32_t n = kNodes;
  // first has n + 1 entries: the arcs leaving node i sit at positions first[i] to first[i + 1] - 1
  // of head and value, so first[n] equals arcCount().
  std::vector<int32_t> first, head, value;

  int32_t arcCount() const { return static_cast<int32_t>(head.size()); }
};

// Each of the n (n - 1) arcs between distinct nodes with the given chance in
// percent, valued uniformly in 1..maxValue, from a fixed seed.
Graph RandomDirected(int density, int32_t maxValue, uint32_t seed) {
  // Pairs are visited tail by tail with heads ascending, so the arrays come out ordered by tail,
  // as the edges_are_sorted constructor in MakeBoostGraph needs.
  Graph g;
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int32_t> percent(0, 99), value(1, maxValue);
  g.first.push_back(0);
  for (int32_t i = 0; i < g.n; ++i) {
    for (int32_t v = 0; v < g.n; ++v) {
      // The v == i test comes first, so self pairs draw no number. A pair is kept when its draw
      // from 0..99 is below density: density 10 keeps draws 0 to 9, and density 100 keeps every
      // pair, giving 300 x 299 = 89700 arcs.
      if (v == i || percent(rng) >= density) continue;
      g.head.push_back(v);
      g.value.push_back(value(rng));
    }
    g.first.push_back(g.arcCount());
  }
  return g;
}

// Each of the n (n - 1) / 2 edges with the given chance, weighted in 1..1000,
// given as two opposite arcs of equal weight.
Graph RandomUndirected(int density, uint32_t seed) {
  // Each unordered pair i < v draws once, and both opposite arcs get that one weight.
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int32_t> percent(0, 99), value(1, 1000);
  std::vector<std::vector<std::pair<int32_t, int32_t>>> out(kNodes);
  for (int32_t i = 0; i < kNodes; ++i) {
    for (int32_t v = i + 1; v < kNodes; ++v) {
      if (percent(rng) >= density) continue;
      const int32_t w = value(rng);
      out[i].emplace_back(v, w);
      out[v].emplace_back(i, w);
    }
  }
  Graph g;
  g.first.push_back(0);
  for (int32_t i = 0; i < kNodes; ++i) {
    // Sorting the pairs orders node i's arcs by head, the same order RandomDirected produces.
    std::sort(out[i].begin(), out[i].end());
    for (const auto& [v, w] : out[i]) {
      g.head.push_back(v);
      g.value.push_back(w);
    }
    g.first.push_back(g.arcCount());
  }
  return g;
}

// The three graphs of one density.
struct Workload {
  Graph paths, tree, flow;
};

// Builds a density's graphs on its first request and keeps them for the process, so the Orvane run
// and every peer of that density read identical graphs, and building stays outside every timed
// loop. Each seed adds the density: density 10 gives 2036, 4062 and 6088.
const Workload& WorkloadOf(int density) {
  static std::map<int, std::unique_ptr<Workload>> made;
  auto& w = made[density];
  if (!w) {
    w = std::make_unique<Workload>();
    w->paths = RandomDirected(density, 1000, 2026u + density);
    w->tree = RandomUndirected(density, 4052u + density);
    w->flow = RandomDirected(density, 100, 6078u + density);
  }
  return *w;
}

// The shortest-path and spanning-tree runs start at node 0. The flow runs from node 0 to node 299.
constexpr int32_t kSource = 0;
constexpr int32_t kSink = kNodes - 1;

// ---- This library -----------------------------------------------------------

using LabelExport = orv_bool (*)(const int32_t*, const int32_t*, const int32_t*, const int32_t*,
                                 const int32_t*, int32_t*, uint8_t*, int32_t*, int32_t*);

// Output buffers are sized once to kNodes and reused on every call, so the timed loop allocates
// nothing.
struct Labels {
  std::vector<uint8_t> permanent = std::vector<uint8_t>(kNodes);
  std::vector<int32_t> label = std::vector<int32_t>(kNodes), pred = std::vector<int32_t>(kNodes);
  int32_t count = 0;

  void run(LabelExport method, const Graph& g) {
    std::fill(permanent.begin(), permanent.end(), 0);  // in and out: start afresh
    // Arguments go in LabelExport's order: node count, source, arc values, heads and first, then
    // the outputs count, permanent, label and pred.
    method(&g.n, &kSource, g.value.data(), g.head.data(), g.first.data(), &count, permanent.data(),
           label.data(), pred.data());
  }
};

void RunLabels(benchmark::State& state, LabelExport method, const Graph& g) {
  Labels out;
  for (auto _ : state) {
    out.run(method, g);
    benchmark::DoNotOptimize(out.label.data());
    benchmark::ClobberMemory();
  }
  state.counters["arcs"] = g.arcCount();
}

// flow must hold arcCount() entries. The returned flow value is what the LEMON check compares.
int32_t OrvaneFlow(const Graph& g, std::vector<int32_t>& flow) {
  return FordFulkerson(&g.n, g.value.data(), flow.data(), g.head.data(), g.first.data(), &kSource,
                       &kSink);
}

// ---- LEMON ------------------------------------------------------------------

struct LemonDigraph {
  lemon::StaticDigraph graph;
  // Declared after graph, so by member order it attaches to a graph that is already constructed.
  lemon::StaticDigraph::ArcMap<int> value{graph};

  explicit LemonDigraph(const Graph& g) {
    // Arcs are listed in forward-star order, so arc j of the static graph receives value[j] below.
    std::vector<std::pair<int, int>> arcs;
    for (int32_t i = 0; i < g.n; ++i)
      for (int32_t j = g.first[i]; j < g.first[i + 1]; ++j) arcs.emplace_back(i, g.head[j]);
    graph.build(g.n, arcs.begin(), arcs.end());  // resizes the maps attached
    for (int32_t j = 0; j < g.arcCount(); ++j) value[graph.arc(j)] = g.value[j];
  }
};

// ---- Boost Graph ------------------------------------------------------------

struct BoostWeight {
  int32_t weight;
};
using BoostGraph =
    boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, BoostWeight>;

// The arc and weight lists are parallel and in tail order, which the edges_are_sorted constructor
// requires.
BoostGraph MakeBoostGraph(const Graph& g) {
  std::vector<std::pair<int32_t, int32_t>> arcs;
  std::vector<BoostWeight> weights;
  for (int32_t i = 0; i < g.n; ++i)
    for (int32_t j = g.first[i]; j < g.first[i + 1]; ++j) {
      arcs.emplace_back(i, g.head[j]);
      weights.push_back({g.value[j]});
    }
  return BoostGraph(boost::edges_are_sorted, arcs.begin(), arcs.end(), weights.begin(),
                    static_cast<size_t>(g.n));
}

// Views a vector as a vertex property map through the graph's vertex indices. The vector must hold
// one entry per node and outlive the call that uses it.
template <class T>
auto VertexMap(std::vector<T>& values, const BoostGraph& bg) {
  return boost::make_iterator_property_map(values.begin(), boost::get(boost::vertex_index, bg));
}

// ---- Benchmarks -------------------------------------------------------------

int DensityOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void DijkstraOrvane(benchmark::State& state) {
  RunLabels(state, Dijkstra, WorkloadOf(DensityOf(state)).paths);
}

// The LEMON graph and Dijkstra object are built before timing, and the loop repeats only run(). A
// distance mismatch ends the case before the loop starts.
void DijkstraLemon(benchmark::State& state) {
  const Graph& g = WorkloadOf(DensityOf(state)).paths;
  LemonDigraph lg(g);
  lemon::Dijkstra<lemon::StaticDigraph, lemon::StaticDigraph::ArcMap<int>> dijkstra(lg.graph,
                                                                                    lg.value);
  Labels own;
  own.run(Dijkstra, g);
  dijkstra.run(lg.graph.node(kSource));
  for (int32_t v = 0; v < g.n; ++v) {
    const auto node = lg.graph.node(v);
    // Unreached nodes map to -1, the value this check expects in own.label for them.
    const int32_t d = dijkstra.reached(node) ? dijkstra.dist(node) : -1;
    if (d != own.label[v]) return state.SkipWithError("LEMON's distances differ");
  }
  for (auto _ : state) {
    dijkstra.run(lg.graph.node(kSource));
    benchmark::ClobberMemory();
  }
}

void DijkstraBoost(benchmark::State& state) {
  const Graph& g = WorkloadOf(DensityOf(state)).paths;
  const BoostGraph bg = MakeBoostGraph(g);
  std::vector<size_t> pred(g.n);
  std::vector<int32_t> dist(g.n);
  auto run = [&] {
    boost::dijkstra_shortest_paths_no_color_map(
        bg, kSource,
        boost::predecessor_map(VertexMap(pred, bg))
            .distance_map(VertexMap(dist, bg))
            .weight_map(boost::get(&BoostWeight::weight, bg))
            .distance_inf(INT32_MAX));
  };
  Labels own;
  own.run(Dijkstra, g);
  run();
  for (int32_t v = 0; v < g.n; ++v) {
    // distance_inf marks unreached nodes with INT32_MAX, which is mapped to -1 as for LEMON.
    if ((dist[v] == INT32_MAX ? -1 : dist[v]) != own.label[v])
      return state.SkipWithError("Boost's distances differ");
  }
  for (auto _ : state) {
    run();
    benchmark::ClobberMemory();
  }
}

// Sums the Prim labels in 64 bits, with negative labels counting as 0: a negative label, 5 and 3
// give 8. Boost's and LEMON's trees are checked against this weight.
int64_t OrvaneTreeWeight(const Graph& g) {
  Labels own;
  own.run(Prim, g);
  int64_t total = 0;
  for (int32_t v = 0; v < g.n; ++v) total += std::max(own.label[v], 0);
  return total;
}

void PrimOrvane(benchmark::State& state) {
  RunLabels(state, Prim, WorkloadOf(DensityOf(state)).tree);
}

void PrimBoost(benchmark::State& state) {
  const Graph& g = WorkloadOf(DensityOf(state)).tree;
  const BoostGraph bg = MakeBoostGraph(g);
  std::vector<size_t> pred(g.n);
  std::vector<int32_t> dist(g.n);
  auto run = [&] {
    boost::prim_minimum_spanning_tree(bg, VertexMap(pred, bg),
                                      boost::root_vertex(kSource)
                                          .distance_map(VertexMap(dist, bg))
                                          .weight_map(boost::get(&BoostWeight::weight, bg)));
  };
  run();
  int64_t total = 0;
  for (int32_t v = 0; v < g.n; ++v) {
    if (pred[v] == static_cast<size_t>(v)) continue;  // the root, or unreached
    // Arcs are symmetric, so the weight of edge pred[v] to v is found by scanning pred[v]'s arcs
    // for head v. The first match is taken, since no pair repeats.
    for (int32_t j = g.first[pred[v]]; j < g.first[pred[v] + 1]; ++j) {
      if (g.head[j] == v) {
        total += g.value[j];
        break;
      }
    }
  }
  if (total != OrvaneTreeWeight(g)) return state.SkipWithError("Boost's tree weighs otherwise");
  for (auto _ : state) {
    run();
    benchmark::ClobberMemory();
  }
}

void PrimLemonKruskal(benchmark::State& state) {
  const Graph& g = WorkloadOf(DensityOf(state)).tree;
  lemon::SmartGraph lg;
  lemon::SmartGraph::EdgeMap<int> weight(lg);
  // Nodes are added in order, so nodeFromId(i) is node i. The i < head test adds each undirected
  // edge once, though the forward star holds it twice.
  for (int32_t v = 0; v < g.n; ++v) lg.addNode();
  for (int32_t i = 0; i < g.n; ++i)
    for (int32_t j = g.first[i]; j < g.first[i + 1]; ++j)
      if (i < g.head[j])
        weight[lg.addEdge(lg.nodeFromId(i), lg.nodeFromId(g.head[j]))] = g.value[j];
  lemon::SmartGraph::EdgeMap<bool> inTree(lg);
  // kruskal returns the total weight of the edges it marks in inTree, and every timed call
  // overwrites inTree.
  if (lemon::kruskal(lg, weight, inTree) != OrvaneTreeWeight(g))
    return state.SkipWithError("LEMON's tree weighs otherwise");
  for (auto _ : state) {
    benchmark::DoNotOptimize(lemon::kruskal(lg, weight, inTree));
    benchmark::ClobberMemory();
  }
}

// flow is reused across calls, and the flow value of the last call is reported as a counter.
void MaxFlowOrvane(benchmark::State& state) {
  const Graph& g = WorkloadOf(DensityOf(state)).flow;
  std::vector<int32_t> flow(g.arcCount());
  int32_t value = 0;
  for (auto _ : state) {
    value = OrvaneFlow(g, flow);
    benchmark::DoNotOptimize(value);
    benchmark::ClobberMemory();
  }
  state.counters["arcs"] = g.arcCount();
  state.counters["flow"] = value;
}

void MaxFlowLemonPreflow(benchmark::State& state) {
  const Graph& g = WorkloadOf(DensityOf(state)).flow;
  LemonDigraph lg(g);
  // Preflow is bound to the graph, capacities, source and sink once, and only run() is timed.
  lemon::Preflow<lemon::StaticDigraph, lemon::StaticDigraph::ArcMap<int>> preflow(
      lg.graph, lg.value, lg.graph.node(kSource), lg.graph.node(kSink));
  std::vector<int32_t> flow(g.arcCount());
  preflow.run();
  if (preflow.flowValue() != OrvaneFlow(g, flow))
    return state.SkipWithError("LEMON's flow value differs");
  for (auto _ : state) {
    preflow.run();
    benchmark::DoNotOptimize(preflow.flowValue());
    benchmark::ClobberMemory();
  }
}

// Each benchmark runs at densities 10, 50 and 100, with names like Dijkstra/Orvane/density:10.
// RatioSummary splits the name at its first slash, so the part after it must be Orvane for this
// library.
void Register(const char* name, void (*run)(benchmark::State&)) {
  benchmark::RegisterBenchmark(name, run)->ArgName("density")->Arg(10)->Arg(50)->Arg(100)->Unit(
      benchmark::kMicrosecond);
}

}  // namespace

// Benchmarks are registered before Initialize parses the flags, and unknown flags end the run with
// status 1.
int main(int argc, char** argv) {
  Register("Dijkstra/Orvane", DijkstraOrvane);
  Register("Dijkstra/LEMON", DijkstraLemon);
  Register("Dijkstra/Boost", DijkstraBoost);
  Register("Prim/Orvane", PrimOrvane);
  Register("Prim/BoostPrim", PrimBoost);
  Register("Prim/LEMONKruskal", PrimLemonKruskal);
  Register("MaxFlow/Orvane", MaxFlowOrvane);
  Register("MaxFlow/LEMONPreflow", MaxFlowLemonPreflow);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchsupport::RatioSummary reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
