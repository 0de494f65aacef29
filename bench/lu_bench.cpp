// LESolve on dense random systems: time per solve and the factorisation's
// rate in GFLOP/s, counting 2/3 n^3 floating-point operations per call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "orvane.h"

static void BM_LESolve(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::mt19937_64 rng(2026);
  std::uniform_real_distribution<double> real(-1.0, 1.0);
  std::vector<double> a(static_cast<size_t>(n) * n), b(n), x(n);
  for (double& v : a) v = real(rng);
  for (double& v : b) v = real(rng);

  for (auto _ : state) {
    benchmark::DoNotOptimize(LESolve(&n, a.data(), b.data(), x.data()));
    benchmark::ClobberMemory();
  }
  const double flops = 2.0 / 3.0 * n * static_cast<double>(n) * n;
  state.counters["GFLOP"] =
      benchmark::Counter(flops * 1e-9, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LESolve)->Arg(100)->Arg(300)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
