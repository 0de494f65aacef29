// Simplex on random dense problems of growing size: m rows "<=" with dense
// positive coefficients in [1, 10) and a slack each, n columns in all (the
// last m are the slacks). Every call starts from the artificial basis and runs to the
// optimum; the counters give the changes of basis per solve and the time
// per iteration, whose cost grows as m^3 + n*m^2.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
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

void BM_SimplexDense(benchmark::State& state) {
  DenseProblem p = MakeDenseProblem(static_cast<int32_t>(state.range(0)),
                                    static_cast<int32_t>(state.range(1)));
  std::vector<uint8_t> Base(static_cast<size_t>(p.n + p.m) + 1);
  std::vector<double> Tableau(p.A.size()), ReducedCost(p.c.size()), SolB(p.b.size() + 1);
  int32_t Iter = 0;
  int64_t iterations = 0;
  for (auto _ : state) {
    // Simplex writes the same artificial diagonal and costs on every call,
    // so the problem arrays can be reused as they are.
    const int32_t status = Simplex(&p.n, &p.m, p.c.data(), Base.data(), p.A.data(), p.b.data(),
                                   Tableau.data(), ReducedCost.data(), SolB.data(), &Iter);
    if (status != ORV_SIMPLEX_OPTIMAL) {
      state.SkipWithError(("status " + std::to_string(status)).c_str());
      break;
    }
    iterations += Iter + 1;  // the last iteration finds the optimum
  }
  state.counters["iterations"] = static_cast<double>(Iter + 1);
  state.counters["time_per_iteration"] = benchmark::Counter(
      static_cast<double>(iterations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_SimplexDense)->Args({50, 200})->Args({100, 500})->Unit(benchmark::kMillisecond);
// About 20 s per solve (261 iterations of some 80 ms): measured once.
BENCHMARK(BM_SimplexDense)->Args({200, 2000})->Iterations(1)->Unit(benchmark::kMillisecond);
