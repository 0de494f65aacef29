// sortdll against std::sort of (value, index) pairs, which gives the same
// information (where each sorted value came from); and atrad at its limit of
// 50 jobs, on instances drawn like the usual weighted-tardiness test sets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "orvane.h"

namespace {

std::vector<double> RandomDoubles(int32_t n) {
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> u(-1e6, 1e6);
  std::vector<double> v(static_cast<size_t>(n));
  for (double& x : v) x = u(rng);
  return v;
}

void BM_Sortdll(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const std::vector<double> input = RandomDoubles(n);
  std::vector<double> values(input.size());
  std::vector<int32_t> companion(input.size());
  const int32_t low = 0;
  const int32_t high = n - 1;
  for (auto _ : state) {
    state.PauseTiming();
    values = input;
    for (int32_t k = 0; k < n; ++k) companion[k] = k;
    state.ResumeTiming();
    sortdll(values.data(), &low, &high, companion.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Sortdll)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_StdSortPairs(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const std::vector<double> input = RandomDoubles(n);
  std::vector<std::pair<double, int32_t>> pairs(input.size());
  for (auto _ : state) {
    state.PauseTiming();
    for (int32_t k = 0; k < n; ++k) pairs[k] = {input[k], k};
    state.ResumeTiming();
    std::sort(pairs.begin(), pairs.end());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StdSortPairs)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Processing times 1..100, weights 1..10, due dates uniform around the total
// work P with tardiness factor 0.6 and due-date range 0.6: most jobs late,
// which keeps the interchange search busy. Numbered from 1.
struct Instance {
  std::vector<double> due, proc, weight;
};

Instance RandomInstance(int32_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Instance in{std::vector<double>(n + 1, 0.0), std::vector<double>(n + 1, 0.0),
              std::vector<double>(n + 1, 0.0)};
  double total = 0.0;
  for (int32_t j = 1; j <= n; ++j) {
    in.proc[j] = std::uniform_int_distribution<int>(1, 100)(rng);
    in.weight[j] = std::uniform_int_distribution<int>(1, 10)(rng);
    total += in.proc[j];
  }
  std::uniform_int_distribution<int> due(static_cast<int>(total * 0.1),
                                         static_cast<int>(total * 0.7));
  for (int32_t j = 1; j <= n; ++j) in.due[j] = due(rng);
  return in;
}

void BM_Atrad(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::vector<Instance> instances;
  for (uint32_t seed = 1; seed <= 8; ++seed) instances.push_back(RandomInstance(n, seed));
  std::vector<int32_t> sequence(static_cast<size_t>(n) + 1);
  size_t next = 0;
  for (auto _ : state) {
    const Instance& in = instances[next++ % instances.size()];
    benchmark::DoNotOptimize(
        atrad(&n, in.due.data(), in.proc.data(), in.weight.data(), sequence.data()));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Atrad)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
