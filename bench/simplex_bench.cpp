// Simplex against GLPK's primal simplex (glp_simplex) on the same random
// dense problems, in one run: m rows "<=" with dense positive coefficients
// in [1, 10) and a slack each, n columns in all (the last m are the slacks).
// Simplex runs at 1 thread and at every core (ORVANE_NUM_THREADS); GLPK on
// one. The table at the end gives each time as a multiple of GLPK's (medians
// when run with --benchmark_repetitions).
#include <benchmark/benchmark.h>
#include <glpk.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "orvane.h"

namespace {

struct DenseProblem {
  int32_t n, m;
  std::vector<double> c, A, b;
};

// The slack of a row is measured in units of 1/kSlackScale: the problem is
// the same, but the slacks' large columns make them replace the artificial
// variables first, so that stage one ends after m changes and the solve goes
// on from the slack basis, as a solve from a feasible basis would.
const double kSlackScale = 1.0e4;

DenseProblem MakeDenseProblem(int32_t m, int32_t n) {
  std::mt19937 g(static_cast<uint32_t>(m * 100003 + n));
  auto unit = [&g]() { return static_cast<double>(g()) / 4294967296.0; };
  DenseProblem p{n, m, std::vector<double>(static_cast<size_t>(n + m), 0.0),
                 std::vector<double>(static_cast<size_t>(m) * static_cast<size_t>(n + m), 0.0),
                 std::vector<double>(static_cast<size_t>(m), 0.0)};
  const int32_t structural = n - m;
  for (int32_t j = 0; j < structural; ++j) {
    p.c[static_cast<size_t>(j)] = 1.0 + 9.0 * unit();
    for (int32_t i = 0; i < m; ++i) p.A[static_cast<size_t>(j) * m + i] = 1.0 + 9.0 * unit();
  }
  for (int32_t i = 0; i < m; ++i) {
    p.A[static_cast<size_t>(structural + i) * m + i] = kSlackScale;
    p.b[static_cast<size_t>(i)] = 100.0 + 900.0 * unit();
  }
  return p;
}

void SetThreads(int64_t threads) {
  const std::string value = std::to_string(threads);
  setenv("ORVANE_NUM_THREADS", value.c_str(), 1);
}

void BM_Simplex(benchmark::State& state) {
  DenseProblem p = MakeDenseProblem(static_cast<int32_t>(state.range(0)),
                                    static_cast<int32_t>(state.range(1)));
  SetThreads(state.range(2));
  std::vector<uint8_t> Base(static_cast<size_t>(p.n + p.m) + 1);
  std::vector<double> Tableau(p.A.size()), ReducedCost(p.c.size()), SolB(p.b.size() + 1);
  int32_t Iter = 0;
  for (auto _ : state) {
    // Simplex writes the same artificial diagonal and costs on every call,
    // so the problem arrays can be reused as they are.
    const int32_t status = Simplex(&p.n, &p.m, p.c.data(), Base.data(), p.A.data(), p.b.data(),
                                   Tableau.data(), ReducedCost.data(), SolB.data(), &Iter);
    if (status != ORV_SIMPLEX_OPTIMAL) {
      state.SkipWithError(("status " + std::to_string(status)).c_str());
      break;
    }
  }
  unsetenv("ORVANE_NUM_THREADS");
  state.counters["iterations"] = static_cast<double>(Iter + 1);
  state.counters["objective"] = SolB[static_cast<size_t>(p.m)];
}

// The same problem for GLPK: max c.x subject to A x = b, x >= 0.
glp_prob* MakeGlpkProblem(const DenseProblem& p) {
  glp_prob* lp = glp_create_prob();
  glp_set_obj_dir(lp, GLP_MAX);
  glp_add_rows(lp, p.m);
  for (int32_t i = 0; i < p.m; ++i) glp_set_row_bnds(lp, i + 1, GLP_FX, p.b[i], p.b[i]);
  glp_add_cols(lp, p.n);
  std::vector<int> ia = {0}, ja = {0};
  std::vector<double> ar = {0.0};
  for (int32_t j = 0; j < p.n; ++j) {
    glp_set_col_bnds(lp, j + 1, GLP_LO, 0.0, 0.0);
    glp_set_obj_coef(lp, j + 1, p.c[static_cast<size_t>(j)]);
    for (int32_t i = 0; i < p.m; ++i) {
      const double a = p.A[static_cast<size_t>(j) * p.m + i];
      if (a == 0.0) continue;
      ia.push_back(i + 1);
      ja.push_back(j + 1);
      ar.push_back(a);
    }
  }
  glp_load_matrix(lp, static_cast<int>(ar.size()) - 1, ia.data(), ja.data(), ar.data());
  return lp;
}

void BM_Glpk(benchmark::State& state) {
  const DenseProblem p = MakeDenseProblem(static_cast<int32_t>(state.range(0)),
                                          static_cast<int32_t>(state.range(1)));
  glp_term_out(GLP_OFF);
  glp_smcp parm;
  glp_init_smcp(&parm);
  parm.msg_lev = GLP_MSG_OFF;
  parm.meth = GLP_PRIMAL;
  double objective = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    glp_prob* lp = MakeGlpkProblem(p);
    state.ResumeTiming();
    const int failed = glp_simplex(lp, &parm);
    state.PauseTiming();
    if (failed != 0 || glp_get_status(lp) != GLP_OPT) state.SkipWithError("GLPK: no optimum");
    objective = glp_get_obj_val(lp);
    glp_delete_prob(lp);
    state.ResumeTiming();
  }
  state.counters["objective"] = objective;
}

const int64_t kSizes[][2] = {{50, 200}, {100, 500}, {200, 2000}};

void RegisterAll() {
  const int64_t cores = std::max(1u, std::thread::hardware_concurrency());
  for (const auto& size : kSizes) {
    benchmark::RegisterBenchmark("Glpk", BM_Glpk)
        ->Args({size[0], size[1]})
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
    for (int64_t threads : {int64_t{1}, cores}) {
      benchmark::RegisterBenchmark("Simplex", BM_Simplex)
          ->Args({size[0], size[1], threads})
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.5)
          ->UseRealTime();
    }
  }
}

// Keeps each benchmark's real time per solve (the median of repetitions when
// there are some) and prints the ratios to GLPK at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const std::string name = run.run_name.function_name + "/" + run.run_name.args;
      if (median || times.count(name) == 0 || !hasMedian[name]) {
        times[name] = run.GetAdjustedRealTime();
        hasMedian[name] = median;
      }
    }
  }

  void printRatios() const {
    std::printf("\nTime per solve as a multiple of GLPK's (ms):\n");
    for (const auto& size : kSizes) {
      const std::string shape = std::to_string(size[0]) + "/" + std::to_string(size[1]);
      const auto glpk = times.find("Glpk/" + shape);
      if (glpk == times.end()) continue;
      for (const auto& entry : times) {
        if (entry.first.rfind("Simplex/" + shape + "/", 0) != 0) continue;
        const std::string threads = entry.first.substr(entry.first.rfind('/') + 1);
        std::printf("  m/n = %-9s threads %-3s Simplex %9.2f  GLPK %8.2f  ratio %7.2f\n",
                    shape.c_str(), threads.c_str(), entry.second, glpk->second,
                    entry.second / glpk->second);
      }
    }
  }

 private:
  std::map<std::string, double> times;
  std::map<std::string, bool> hasMedian;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterAll();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios();
  benchmark::Shutdown();
  return 0;
}
