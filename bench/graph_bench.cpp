// The graph exports at the node limit of 300: sparse graphs (4 arcs per
// node) and dense ones (an arc from every node to every other).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "orvane.h"

namespace {

struct Graph {
  int32_t n = 300;
  std::vector<int32_t> first, head, value;
};

// Arc values 1..100 from a fixed seed, so every run measures the same graph.
Graph MakeGraph(bool dense) {
  Graph g;
  std::mt19937 rng(2026);
  std::uniform_int_distribution<int32_t> node(0, g.n - 1), weight(1, 100);
  g.first.push_back(0);
  for (int32_t i = 0; i < g.n; ++i) {
    if (dense) {
      for (int32_t v = 0; v < g.n; ++v) {
        if (v == i) continue;
        g.head.push_back(v);
        g.value.push_back(weight(rng));
      }
    } else {
      for (int k = 0; k < 4; ++k) {
        g.head.push_back(node(rng));
        g.value.push_back(weight(rng));
      }
    }
    g.first.push_back(static_cast<int32_t>(g.head.size()));
  }
  return g;
}

using LabelExport = orv_bool (*)(const int32_t*, const int32_t*, const int32_t*, const int32_t*,
                                 const int32_t*, int32_t*, uint8_t*, int32_t*, int32_t*);

void RunLabels(benchmark::State& state, LabelExport run) {
  const Graph g = MakeGraph(state.range(0) != 0);
  const int32_t source = 0;
  int32_t count = 0;
  std::vector<uint8_t> permanent(g.n);
  std::vector<int32_t> label(g.n), pred(g.n);
  for (auto _ : state) {
    std::fill(permanent.begin(), permanent.end(), 0);  // in and out: start afresh
    benchmark::DoNotOptimize(run(&g.n, &source, g.value.data(), g.head.data(), g.first.data(),
                                 &count, permanent.data(), label.data(), pred.data()));
    benchmark::ClobberMemory();
  }
  state.counters["arcs"] = static_cast<double>(g.head.size());
}

void BM_Dijkstra(benchmark::State& state) { RunLabels(state, Dijkstra); }
void BM_Prim(benchmark::State& state) { RunLabels(state, Prim); }

void BM_FordFulkerson(benchmark::State& state) {
  const Graph g = MakeGraph(state.range(0) != 0);
  const int32_t source = 0, sink = g.n - 1;
  std::vector<int32_t> flow(g.head.size());
  int32_t value = 0;
  for (auto _ : state) {
    value = FordFulkerson(&g.n, g.value.data(), flow.data(), g.head.data(), g.first.data(),
                          &source, &sink);
    benchmark::DoNotOptimize(value);
    benchmark::ClobberMemory();
  }
  state.counters["arcs"] = static_cast<double>(g.head.size());
  state.counters["flow"] = value;
}

}  // namespace

// Argument: 0 sparse, 1 dense.
BENCHMARK(BM_Dijkstra)->ArgName("dense")->Arg(0)->Arg(1);
BENCHMARK(BM_Prim)->ArgName("dense")->Arg(0)->Arg(1);
BENCHMARK(BM_FordFulkerson)->ArgName("dense")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
