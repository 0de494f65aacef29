// A console reporter that also prints, at the end of the run, the time of
// this library beside each peer's for the same workload, with their ratio.
//
// Benchmarks are named "<workload>/<implementation>/<argument>"; the
// implementation called "Orvane" is compared with every other one of its
// workload and argument. With --benchmark_repetitions the medians are
// compared, otherwise the single runs.
#ifndef ORVANE_BENCH_RATIO_SUMMARY_H
#define ORVANE_BENCH_RATIO_SUMMARY_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace benchsupport {

// The run that stands for its case: the median with --benchmark_repetitions,
// the single run otherwise; never a failed one.
inline bool IsComparedRun(const benchmark::BenchmarkReporter::Run& r) {
  using Run = benchmark::BenchmarkReporter::Run;
  if (r.error_occurred) return false;
  if (r.repetitions > 1) return r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
  return r.run_type == Run::RT_Iteration;
}

class RatioSummary : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (!IsComparedRun(r)) continue;
      // function_name is "<workload>/<implementation>".
      const std::string& name = r.run_name.function_name;
      const size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      const Key key{name.substr(0, slash), r.run_name.args.size(), r.run_name.args};
      times_[key][name.substr(slash + 1)] =
          r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e6;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-24s %-14s %12s %12s %10s\n", "workload", "peer", "peer us", "Orvane us",
                "peer/Orvane");
    for (const auto& [key, byImplementation] : times_) {
      const auto own = byImplementation.find("Orvane");
      if (own == byImplementation.end()) continue;
      for (const auto& [peer, micros] : byImplementation) {
        if (peer == "Orvane") continue;
        std::printf("%-24s %-14s %12.2f %12.2f %10.2f\n",
                    (std::get<0>(key) + "/" + std::get<2>(key)).c_str(), peer.c_str(), micros,
                    own->second, micros / own->second);
      }
    }
    std::fflush(stdout);
  }

 private:
  // Workload, then the argument: shorter first, so that numbers sort by value.
  using Key = std::tuple<std::string, size_t, std::string>;
  std::map<Key, std::map<std::string, double>> times_;
};

}  // namespace benchsupport

#endif
