// Repeated export calls, as a host makes them, against the same calls in a
// process where glibc keeps freed memory: M_MMAP_THRESHOLD and
// M_TRIM_THRESHOLD raised with mallopt. A call that takes fresh pages from
// the system pays one page fault per page; the raised thresholds show what
// the calls cost without that. Every case runs on one thread.
//
//   LESolve/<n>       the same dense system solved again and again
//   IterSimplex2/50   the first 50 calls orvane.linprog makes on a problem,
//                     replayed from a file that bench/record_lp_calls.py
//                     writes; ORVANE_BENCH_LP_CALLS names it (else skipped):
//       PYTHONPATH=python /usr/bin/python3 bench/record_lp_calls.py
//           ../shared/data/netlib/capri.mps build/capri50.bin
//       ORVANE_BENCH_LP_CALLS=build/capri50.bin
//           build/native/bin/bench_repeated_calls --benchmark_repetitions=5
//
// The thresholds cannot be lowered again without changing glibc's behaviour
// (setting them turns its adaptive thresholds off), so every case runs first
// with glibc's defaults, then all of them with the thresholds raised; the
// order of registration is kept (random interleaving is refused). Counters:
// "faults" is minor page faults per export call (getrusage). At the end,
// each case's time with the defaults as a multiple of its time with the
// thresholds raised (medians when repeated).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "orvane.h"
#include "ratio_summary.h"

namespace {

int64_t MinorFaults() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

void RaiseThresholds() {
  static bool raised = false;
  if (raised) return;
  raised = true;
  mallopt(M_MMAP_THRESHOLD, 32 << 20);  // glibc's largest
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

void SetUp(benchmark::State& state, bool raised) {
  setenv("ORVANE_NUM_THREADS", "1", 1);
  if (raised) RaiseThresholds();
  (void)state;
}

void ReportFaults(benchmark::State& state, int64_t faultsBefore, int64_t callsPerIteration) {
  const double calls = static_cast<double>(state.iterations()) * callsPerIteration;
  state.counters["faults"] = static_cast<double>(MinorFaults() - faultsBefore) / calls;
  unsetenv("ORVANE_NUM_THREADS");
}

void LESolveRepeated(benchmark::State& state, bool raised) {
  SetUp(state, raised);
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::mt19937_64 rng(2026);
  std::uniform_real_distribution<double> real(-1.0, 1.0);
  std::vector<double> a(static_cast<size_t>(n) * n), b(n), x(n);
  for (double& v : a) v = real(rng);
  for (double& v : b) v = real(rng);
  benchmark::DoNotOptimize(LESolve(&n, a.data(), b.data(), x.data()));  // a first, untimed call
  const int64_t faults = MinorFaults();
  for (auto _ : state) {
    benchmark::DoNotOptimize(LESolve(&n, a.data(), b.data(), x.data()));
    benchmark::ClobberMemory();
  }
  ReportFaults(state, faults, 1);
}

// The recorded calls of bench/record_lp_calls.py.
struct RecordedCalls {
  int32_t n = 0, m = 0;
  std::vector<double> A;
  struct Call {
    std::vector<double> c, b;
    std::vector<uint8_t> Base;
    uint8_t Phase;
    int32_t Iter;
  };
  std::vector<Call> calls;
};

bool ReadRecordedCalls(const char* path, RecordedCalls& r) {
  std::ifstream in(path, std::ios::binary);
  int32_t head[3];
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  r.n = head[0];
  r.m = head[1];
  const size_t variables = static_cast<size_t>(r.n) + r.m;
  r.A.resize(variables * r.m);
  in.read(reinterpret_cast<char*>(r.A.data()), static_cast<std::streamsize>(r.A.size() * 8));
  r.calls.resize(static_cast<size_t>(head[2]));
  for (RecordedCalls::Call& call : r.calls) {
    call.c.resize(variables);
    call.b.resize(static_cast<size_t>(r.m));
    call.Base.resize(variables + 1);
    in.read(reinterpret_cast<char*>(call.c.data()), static_cast<std::streamsize>(variables * 8));
    in.read(reinterpret_cast<char*>(call.b.data()), static_cast<std::streamsize>(r.m * 8));
    in.read(reinterpret_cast<char*>(call.Base.data()), static_cast<std::streamsize>(variables));
    in.read(reinterpret_cast<char*>(&call.Phase), 1);
    in.read(reinterpret_cast<char*>(&call.Iter), 4);
  }
  return static_cast<bool>(in);
}

void IterSimplex2Replayed(benchmark::State& state, bool raised) {
  static RecordedCalls recorded;
  static bool loaded = false;
  const char* path = std::getenv("ORVANE_BENCH_LP_CALLS");
  if (path == nullptr) {
    state.SkipWithError("ORVANE_BENCH_LP_CALLS names no file (bench/record_lp_calls.py)");
    return;
  }
  if (!loaded && !ReadRecordedCalls(path, recorded)) {
    state.SkipWithError((std::string("cannot read ") + path).c_str());
    return;
  }
  loaded = true;
  SetUp(state, raised);
  const RecordedCalls& r = recorded;
  const size_t variables = static_cast<size_t>(r.n) + r.m;
  std::vector<double> Tableau(r.A.size()), ReducedCost(variables);
  std::vector<uint8_t> Base(variables + 1);
  double Z = 0.0;
  const int64_t faults = MinorFaults();
  for (auto _ : state) {
    for (const RecordedCalls::Call& call : r.calls) {
      std::memcpy(Base.data(), call.Base.data(), variables);
      uint8_t Phase = call.Phase;
      int32_t Iter = call.Iter;
      const int32_t code = IterSimplex2(&r.n, &r.m, call.c.data(), Base.data(), r.A.data(),
                                        call.b.data(), &Phase, Tableau.data(), &Z, &Iter,
                                        ReducedCost.data());
      if (code < 0) state.SkipWithError("IterSimplex2 refused a recorded call");
    }
  }
  ReportFaults(state, faults, static_cast<int64_t>(r.calls.size()));
}

void RegisterAll() {
  for (bool raised : {false, true}) {
    const std::string variant = raised ? "/raised" : "/defaults";
    for (int64_t n : {300, 500, 700}) {
      benchmark::RegisterBenchmark(("LESolve" + variant).c_str(), LESolveRepeated, raised)
          ->Arg(n)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
    }
    benchmark::RegisterBenchmark(("IterSimplex2" + variant).c_str(), IterSimplex2Replayed, raised)
        ->Arg(50)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}

// The console report, then per case: defaults, raised, their ratio, faults.
class ThresholdReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (!benchsupport::IsComparedRun(run)) continue;
      // function_name is "<export>/<variant>", args the size.
      const std::string& name = run.run_name.function_name;
      const size_t slash = name.find('/');
      const std::string key = name.substr(0, slash) + "/" + run.run_name.args;
      Figures& f = figures[key][name.substr(slash + 1)];
      f.time = run.GetAdjustedRealTime();
      f.unit = benchmark::GetTimeUnitString(run.time_unit);
      const auto faults = run.counters.find("faults");
      f.faults = faults != run.counters.end() ? static_cast<double>(faults->second) : 0.0;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nTime with glibc's defaults as a multiple of the time with its thresholds "
                "raised (faults per call)\n");
    std::printf("%-18s %16s %16s %8s %14s %14s\n", "case", "defaults", "raised", "ratio",
                "faults dflt", "faults raised");
    for (const auto& entry : figures) {
      const auto d = entry.second.find("defaults");
      const auto r = entry.second.find("raised");
      if (d == entry.second.end() || r == entry.second.end()) continue;
      std::printf("%-18s %13.3f %-2s %13.3f %-2s %8.2f %14.1f %14.1f\n", entry.first.c_str(),
                  d->second.time, d->second.unit, r->second.time, r->second.unit,
                  d->second.time / r->second.time, d->second.faults, r->second.faults);
    }
    std::fflush(stdout);
  }

 private:
  struct Figures {
    double time = 0.0, faults = 0.0;
    const char* unit = "";
  };
  std::map<std::string, std::map<std::string, Figures>> figures;
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strstr(argv[i], "random_interleaving") != nullptr) {
      std::fprintf(stderr, "random interleaving would mix the two variants; not supported\n");
      return 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterAll();
  ThresholdReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
