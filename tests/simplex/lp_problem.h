// Linear programmes for the tests: built from rows as one writes them, laid
// out by columns with the m artificial columns zero, as the exports take them.
#ifndef ORVANE_TESTS_SIMPLEX_LP_PROBLEM_H
#define ORVANE_TESTS_SIMPLEX_LP_PROBLEM_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orvane.h"
#include "support/bits.h"

namespace lptest {

// Fills outputs that a routine may leave unwritten, so that such entries are
// seen to be left alone.
const double kCanary = -7.25e300;

struct LpProblem {
  int32_t n = 0;
  int32_t m = 0;
  std::vector<double> c;  // n + m, artificial costs 0
  std::vector<double> A;  // m * (n + m) by columns, artificial columns 0
  std::vector<double> b;  // m

  double& at(int32_t row, int64_t column) { return A[static_cast<size_t>(column * m + row)]; }
  double at(int32_t row, int64_t column) const { return A[static_cast<size_t>(column * m + row)]; }
};

// max cost.x subject to rows[i].x = rhs[i], x >= 0; every row has n entries.
inline LpProblem MakeProblem(const std::vector<double>& cost,
                             const std::vector<std::vector<double>>& rows,
                             const std::vector<double>& rhs) {
  LpProblem p;
  p.n = static_cast<int32_t>(cost.size());
  p.m = static_cast<int32_t>(rows.size());
  p.c.assign(static_cast<size_t>(p.n + p.m), 0.0);
  p.A.assign(static_cast<size_t>(p.m) * static_cast<size_t>(p.n + p.m), 0.0);
  p.b = rhs;
  for (int32_t j = 0; j < p.n; ++j) p.c[static_cast<size_t>(j)] = cost[static_cast<size_t>(j)];
  for (int32_t i = 0; i < p.m; ++i) {
    for (int32_t j = 0; j < p.n; ++j)
      p.at(i, j) = rows[static_cast<size_t>(i)][static_cast<size_t>(j)];
  }
  return p;
}

// Everything Simplex writes, its inputs included (it changes c and A).
struct SimplexRun {
  int32_t status = -100;
  LpProblem problem;  // c and A as the call left them
  std::vector<uint8_t> Base;
  std::vector<double> Tableau, ReducedCost, SolB;
  int32_t Iter = -100;
  std::string printed;  // standard output of the call, when captured

  double objective() const { return SolB[static_cast<size_t>(problem.m)]; }
  bool basic(int64_t j) const { return Base[static_cast<size_t>(j)] != 0; }
};

// A copy of p with every output filled with kCanary (Base with 0xAB).
inline SimplexRun PrepareSimplexRun(const LpProblem& p) {
  SimplexRun r;
  r.problem = p;
  const size_t variables = static_cast<size_t>(p.n + p.m);
  r.Base.assign(variables + 1, 0xAB);
  r.Tableau.assign(static_cast<size_t>(p.m) * variables, kCanary);
  r.ReducedCost.assign(variables, kCanary);
  r.SolB.assign(static_cast<size_t>(p.m) + 1, kCanary);
  return r;
}

// Calls Simplex on a copy of p prepared as above.
inline SimplexRun RunSimplex(const LpProblem& p) {
  SimplexRun r = PrepareSimplexRun(p);
  r.status =
      Simplex(&r.problem.n, &r.problem.m, r.problem.c.data(), r.Base.data(), r.problem.A.data(),
              r.problem.b.data(), r.Tableau.data(), r.ReducedCost.data(), r.SolB.data(), &r.Iter);
  return r;
}

// RunSimplex with its standard output (the error reports) kept in printed.
inline SimplexRun RunSimplexCapturing(const LpProblem& p) {
  testing::internal::CaptureStdout();
  SimplexRun r = RunSimplex(p);
  r.printed = testing::internal::GetCapturedStdout();
  return r;
}

// The state a host keeps for IterSimplex2, and the outputs of its last call.
struct TwoPhaseRun {
  LpProblem problem;  // with the artificial columns and the phase costs filled in
  std::vector<uint8_t> Base;
  uint8_t Phase = 0;
  int32_t Iter = 0;
  double Z = kCanary;
  std::vector<double> Tableau, ReducedCost;

  int32_t call() {
    return IterSimplex2(&problem.n, &problem.m, problem.c.data(), Base.data(), problem.A.data(),
                        problem.b.data(), &Phase, Tableau.data(), &Z, &Iter, ReducedCost.data());
  }
};

// Phase one of p as a host sets it up: artificial column i is +-1 in row i
// with the sign of b[i], the artificial variables form the basis, and the
// costs are -1 for each artificial, 0 for the structural variables.
inline TwoPhaseRun StartPhaseOne(const LpProblem& p) {
  TwoPhaseRun r;
  r.problem = p;
  const size_t variables = static_cast<size_t>(p.n + p.m);
  r.Base.assign(variables, 0);
  for (int32_t i = 0; i < p.m; ++i) {
    r.problem.at(i, p.n + i) = p.b[static_cast<size_t>(i)] < 0 ? -1.0 : 1.0;
    r.Base[static_cast<size_t>(p.n + i)] = 1;
  }
  for (size_t j = 0; j < variables; ++j) r.problem.c[j] = j < static_cast<size_t>(p.n) ? 0.0 : -1.0;
  r.Tableau.assign(static_cast<size_t>(p.m) * variables, kCanary);
  r.ReducedCost.assign(variables, kCanary);
  return r;
}

// Switches a run to the phase-two costs: those of p, 0 for the artificials.
inline void UsePhaseTwoCosts(TwoPhaseRun& r, const LpProblem& p) {
  for (size_t j = 0; j < r.problem.c.size(); ++j) {
    r.problem.c[j] = j < static_cast<size_t>(p.n) ? p.c[j] : 0.0;
  }
}

using orvtest::SameBits;

// Status 5 returns a basis of the cycle with its own values: IterSimplex2,
// started from it with the costs Simplex priced with, writes the same reduced
// costs and Tableau columns for its nonbasic structural variables, changes
// the basis at every call and comes back to it.
inline void ExpectBasisOnItsCycle(const SimplexRun& r) {
  TwoPhaseRun t;
  t.problem = r.problem;  // c and A as Simplex left them: artificial columns and -M
  t.Base.assign(r.Base.begin(), r.Base.end() - 1);
  t.Phase = 1;
  t.Tableau.assign(r.Tableau.size(), kCanary);
  t.ReducedCost.assign(r.ReducedCost.size(), kCanary);
  ASSERT_EQ(t.call(), ORV_ITER_PIVOTED);
  const int32_t m = r.problem.m;
  for (int64_t j = 0; j < r.problem.n; ++j) {
    if (r.basic(j)) continue;
    EXPECT_TRUE(SameBits({t.ReducedCost[static_cast<size_t>(j)]},
                                 {r.ReducedCost[static_cast<size_t>(j)]}))
        << "x" << j;
    const auto column = [&](const std::vector<double>& T) {
      return std::vector<double>(T.begin() + j * m, T.begin() + (j + 1) * m);
    };
    EXPECT_TRUE(SameBits(column(t.Tableau), column(r.Tableau))) << "x" << j;
  }
  const std::vector<uint8_t> start(r.Base.begin(), r.Base.end() - 1);
  int32_t calls = 1;
  while (t.Base != start && calls < 100) {
    ASSERT_EQ(t.call(), ORV_ITER_PIVOTED) << "call " << calls;
    ++calls;
  }
  EXPECT_EQ(t.Base, start) << "no return within 100 changes";
}

}  // namespace lptest

#endif
