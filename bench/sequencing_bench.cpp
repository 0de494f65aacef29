// sortdll against std::sort of (value, index) pairs, which gives the same
// information (where each sorted value came from); and atrad against a plain
// transcription of its rules (src/sequencing/plain_atrad.h) on the same
// instances in the same run, the ratios printed at the end: drawn instances
// at its limit of 50 jobs, with integer and with real data, each lane width
// of its interchange search, and the OR-Library weighted-tardiness sets of 40
// and 50 jobs when ORVANE_WT_DATA names the directory holding wt40.txt and
// wt50.txt.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "lib/vector.h"
#include "orvane.h"
#include "sequencing/backward_sequence.h"
#include "sequencing/interchange_search.h"
#include "sequencing/plain_atrad.h"

namespace plain = orvane::plain;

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
// which keeps the interchange search busy. With `reals`, every value gets a
// random fraction, so that completion times rarely agree after an exchange.
// Numbered from 1.
struct Instance {
  std::vector<double> due, proc, weight;
};
using Instances = std::vector<Instance>;

Instance RandomInstance(int32_t n, uint32_t seed, bool reals) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  auto value = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng) + (reals ? fraction(rng) : 0.0);
  };
  Instance in{std::vector<double>(n + 1, 0.0), std::vector<double>(n + 1, 0.0),
              std::vector<double>(n + 1, 0.0)};
  double total = 0.0;
  for (int32_t j = 1; j <= n; ++j) {
    in.proc[j] = value(1, 100);
    in.weight[j] = value(1, 10);
    total += in.proc[j];
  }
  for (int32_t j = 1; j <= n; ++j) {
    in.due[j] = value(static_cast<int>(total * 0.1), static_cast<int>(total * 0.7));
  }
  return in;
}

Instances RandomInstances(int32_t n, bool reals) {
  Instances set;
  for (uint32_t seed = 1; seed <= 8; ++seed) set.push_back(RandomInstance(n, seed, reals));
  return set;
}

// The OR-Library files: 125 instances, each n processing times, n weights,
// n due dates, as whitespace-separated integers. Empty when not found.
Instances OrLibraryInstances(int32_t n) {
  Instances set;
  const char* dir = std::getenv("ORVANE_WT_DATA");
  if (!dir) return set;
  std::ifstream file(std::string(dir) + "/wt" + std::to_string(n) + ".txt");
  std::vector<double> numbers;
  for (double x; file >> x;) numbers.push_back(x);
  for (size_t start = 0; start + 3 * n <= numbers.size(); start += 3 * n) {
    Instance in{std::vector<double>(n + 1, 0.0), std::vector<double>(n + 1, 0.0),
                std::vector<double>(n + 1, 0.0)};
    for (int32_t j = 1; j <= n; ++j) {
      in.proc[j] = numbers[start + j - 1];
      in.weight[j] = numbers[start + n + j - 1];
      in.due[j] = numbers[start + 2 * n + j - 1];
    }
    set.push_back(in);
  }
  return set;
}

const Instances& InstanceSet(int64_t which) {
  static const Instances sets[] = {RandomInstances(50, false), RandomInstances(50, true),
                                   OrLibraryInstances(40), OrLibraryInstances(50)};
  return sets[which];
}
const char* const kSetNames[] = {"random n=50, integers", "random n=50, reals",
                                 "OR-Library wt40 (125 instances)",
                                 "OR-Library wt50 (125 instances)"};

// One iteration solves every instance of the set once.
template <class Solve>
void RunSet(benchmark::State& state, Solve solve) {
  const Instances& set = InstanceSet(state.range(0));
  if (set.empty()) {
    state.SkipWithError("no instances: set ORVANE_WT_DATA to the directory of wt40.txt, wt50.txt");
    return;
  }
  const int32_t n = static_cast<int32_t>(set[0].due.size()) - 1;
  std::vector<int32_t> sequence(static_cast<size_t>(n) + 1);
  for (auto _ : state) {
    for (const Instance& in : set) solve(n, in, sequence);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(set.size()));
}

void BM_Atrad(benchmark::State& state) {
  RunSet(state, [](int32_t n, const Instance& in, std::vector<int32_t>& sequence) {
    benchmark::DoNotOptimize(
        atrad(&n, in.due.data(), in.proc.data(), in.weight.data(), sequence.data()));
  });
}

void BM_AtradPlain(benchmark::State& state) {
  RunSet(state, [](int32_t n, const Instance& in, std::vector<int32_t>& sequence) {
    benchmark::DoNotOptimize(plain::Atrad(n, in.due, in.proc, in.weight, sequence));
  });
}

// atrad's two phases through the core, the search at a chosen width
// (util/simd_width.h: 0 portable, 1 AVX2, 2 AVX-512).
void BM_AtradLanes(benchmark::State& state) {
  const auto width = static_cast<orvane::SimdWidth>(state.range(1));
  if (width > orvane::WidestSimdWidth()) {
    state.SkipWithError("width not available on this processor or in this build");
    return;
  }
  RunSet(state, [width](int32_t n, const Instance& in, std::vector<int32_t>& sequence) {
    orvane::SecRegresiva(&n, in.due.data(), in.proc.data(), in.weight.data(), sequence.data());
    orvane::Vector<int64_t> sec1(n + 1);
    for (int32_t i = 1; i <= n; ++i) sec1[i] = sequence[i];
    orvane::InterchangeSearchAtWidth(width, &n, sec1, in.due.data(), in.proc.data(),
                                     in.weight.data());
    benchmark::DoNotOptimize(sec1[1]);
  });
}

BENCHMARK(BM_Atrad)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtradPlain)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtradLanes)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// Keeps the real time of every run (the median when repetitions are asked
// for) while the console reporter prints as usual.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  RecordingReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) continue;
      std::string name = run.benchmark_name();
      if (median) name = name.substr(0, name.rfind('_'));
      if (median || times_.count(name) == 0) times_[name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double time(const std::string& name) const {
    const auto found = times_.find(name);
    return found == times_.end() ? 0.0 : found->second;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\natrad: time of the plain transcription / time of the library, same run\n");
  for (int set = 0; set < 4; ++set) {
    const std::string arg = "/" + std::to_string(set);
    const double plainTime = reporter.time("BM_AtradPlain" + arg);
    const double library = reporter.time("BM_Atrad" + arg);
    if (plainTime > 0 && library > 0) {
      std::printf("  %-34s %7.1f times\n", kSetNames[set], plainTime / library);
    }
    for (orvane::SimdWidth w : orvane::kBuiltSimdWidths) {
      const double time =
          reporter.time("BM_AtradLanes" + arg + "/" + std::to_string(static_cast<int32_t>(w)));
      if (plainTime > 0 && time > 0) {
        std::printf("    search at %-8s %18s %7.1f times\n", orvane::SimdWidthName(w), "",
                    plainTime / time);
      }
    }
  }
  return 0;
}
