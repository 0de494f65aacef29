/*
 * Measures the cost of one RanMT draw and one TriaMT draw per iteration, after a single IniciaMT
 * call, reported as items per second.
 */
#include <benchmark/benchmark.h>

#include "orvane.h"

static void BM_RanMT(benchmark::State& state) {
  IniciaMT();
  for (auto _ : state) benchmark::DoNotOptimize(RanMT());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RanMT);

static void BM_TriaMT(benchmark::State& state) {
  const double a = 0.0, b = 10.0, c = 0.25;
  IniciaMT();
  for (auto _ : state) benchmark::DoNotOptimize(TriaMT(&a, &b, &c));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TriaMT);
