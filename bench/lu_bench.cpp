// LESolve against OpenBLAS (dgetrf + dgetrs through LAPACKE) on the same
// dense random systems, in one run: time per solve, the factorisation's rate
// in GFLOP/s (2/3 n^3 operations per call), and at the end the ratio of the
// two times for every order and thread count.
//
// Threads: this library's through ORVANE_NUM_THREADS (set per benchmark),
// OpenBLAS's through openblas_set_num_threads. "all" is every hardware thread.
//
// OpenBLAS gets the fastest use a host with a row-major A has: A copied as
// is, read as the column-major A^T, factorised, and A^T^T x = b solved by
// dgetrs with 'T'. Both sides copy A, as both must keep it.
//
// For medians of interleaved repetitions:
//   bench_lu --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// The ratios are then taken between medians.
#include <benchmark/benchmark.h>
#include <lapacke.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orvane.h"

extern "C" void openblas_set_num_threads(int threads);

namespace {

struct System {
  std::vector<double> a, b;
};

System MakeSystem(int32_t n) {
  std::mt19937_64 rng(2026);
  std::uniform_real_distribution<double> real(-1.0, 1.0);
  System s;
  s.a.resize(static_cast<size_t>(n) * n);
  s.b.resize(n);
  for (double& v : s.a) v = real(rng);
  for (double& v : s.b) v = real(rng);
  return s;
}

int ThreadCount(int64_t arg) {
  return arg > 0 ? static_cast<int>(arg) : static_cast<int>(std::thread::hardware_concurrency());
}

void SetRate(benchmark::State& state, int32_t n) {
  const double flops = 2.0 / 3.0 * n * static_cast<double>(n) * n;
  state.counters["GFLOP"] =
      benchmark::Counter(flops * 1e-9, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LESolve(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const std::string threads = std::to_string(ThreadCount(state.range(1)));
  setenv("ORVANE_NUM_THREADS", threads.c_str(), 1);
  const System s = MakeSystem(n);
  std::vector<double> x(n);
  for (auto _ : state) {
    benchmark::DoNotOptimize(LESolve(&n, s.a.data(), s.b.data(), x.data()));
    benchmark::ClobberMemory();
  }
  unsetenv("ORVANE_NUM_THREADS");
  SetRate(state, n);
}

void BM_OpenBLAS(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  openblas_set_num_threads(ThreadCount(state.range(1)));
  const System s = MakeSystem(n);
  std::vector<double> work(s.a.size()), x(n);
  std::vector<lapack_int> pivots(n);
  for (auto _ : state) {
    std::memcpy(work.data(), s.a.data(), s.a.size() * sizeof(double));
    std::memcpy(x.data(), s.b.data(), n * sizeof(double));
    benchmark::DoNotOptimize(LAPACKE_dgetrf(LAPACK_COL_MAJOR, n, n, work.data(), n, pivots.data()));
    benchmark::DoNotOptimize(
        LAPACKE_dgetrs(LAPACK_COL_MAJOR, 'T', n, 1, work.data(), n, pivots.data(), x.data(), n));
    benchmark::ClobberMemory();
  }
  SetRate(state, n);
  // OpenBLAS's threads keep spinning for a while after each call; let them
  // go to sleep, untimed, so that they do not slow down whatever runs next.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

// Orders and threads (0 = all): the small orders, where the fixed costs of a
// call show, on 1 thread; the others at 1 thread, 4 and all.
void Cases(benchmark::internal::Benchmark* b) {
  for (int64_t n : {50, 200}) b->Args({n, 1});
  for (int64_t n : {100, 300, 1000, 2000}) {
    for (int64_t threads : {1, 4, 0}) b->Args({n, threads});
  }
}

BENCHMARK(BM_LESolve)->Apply(Cases)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_OpenBLAS)->Apply(Cases)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The console report, then the ratios: between medians when the runs are
// repeated, else between single runs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      // args is "order/threads".
      const std::string& args = run.run_name.args;
      const Key key{std::atoi(args.c_str()),
                    ThreadCount(std::atoi(args.c_str() + args.find('/') + 1))};
      Times& times = run.run_name.function_name == "BM_LESolve" ? ours : peer;
      (median ? times.median : times.single)[key] = run.GetAdjustedRealTime();
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nLESolve time / OpenBLAS dgetrf+dgetrs time (below 1: LESolve faster)\n");
    std::printf("%8s %8s %14s %14s %8s\n", "order", "threads", "LESolve us", "OpenBLAS us",
                "ratio");
    for (const Key& key : ours.keys()) {
      if (peer.keys().count(key) == 0) continue;
      const double mine = ours.best(key), theirs = peer.best(key);
      std::printf("%8d %8d %14.1f %14.1f %8.2f\n", key.first, key.second, mine, theirs,
                  mine / theirs);
    }
  }

 private:
  typedef std::pair<int, int> Key;  // order, threads
  struct Times {
    std::map<Key, double> single, median;  // microseconds
    double best(const Key& key) const {
      const auto m = median.find(key);
      return m != median.end() ? m->second : single.at(key);
    }
    // With --benchmark_report_aggregates_only only the medians are reported.
    std::set<Key> keys() const {
      std::set<Key> all;
      for (const auto& entry : single) all.insert(entry.first);
      for (const auto& entry : median) all.insert(entry.first);
      return all;
    }
  };
  Times ours, peer;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
