// IterSimplex2 when phase one ends with code 2 and Z = 0: the artificial
// variables still basic are at value 0, so the problem is feasible, and a
// host goes on as the documentation tells: drive such an artificial out of the
// basis through a nonzero entry of its row, one per call; where its row has
// none among the structural columns (a redundant constraint), leave it basic
// and start phase two itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "lp_problem.h"
#include "orvane.h"

using lptest::LpProblem;
using lptest::MakeProblem;
using lptest::TwoPhaseRun;

namespace {

struct Outcome {
  int32_t code = -1;
  bool infeasibleAtZero = false;  // code 2 with Z = 0 was met
  int drivenOut = 0;              // artificials replaced by a structural variable
  bool redundantRow = false;      // phase two started with an artificial basic
};

// On code 2 with Z = 0: the first basic artificial whose row has a nonzero
// entry in a nonbasic structural column (the largest in magnitude) swaps its
// flag with that column. Returns false when no basic artificial has one.
bool DriveOutOneArtificial(TwoPhaseRun& r) {
  const int32_t n = r.problem.n, m = r.problem.m;
  int32_t position = 0;
  for (int32_t v = 0; v < n + m; ++v) {
    if (r.Base[v] == 0) continue;
    if (v >= n) {
      int32_t best = -1;
      double largest = 0.0;
      for (int32_t j = 0; j < n; ++j) {
        const double entry = std::fabs(r.Tableau[static_cast<size_t>(j) * m + position]);
        if (r.Base[j] == 0 && entry > largest) {
          largest = entry;
          best = j;
        }
      }
      if (best >= 0) {
        r.Base[best] = 1;
        r.Base[v] = 0;
        return true;
      }
    }
    ++position;
  }
  return false;
}

// Both phases of p, going on after code 2 with Z = 0 as described above.
// Ends at the first code other than 3 and 5 (and 2 at zero), or after
// `calls` calls (code -1).
Outcome RunBothPhases(const LpProblem& p, TwoPhaseRun& r, int calls = 200) {
  Outcome out;
  r = lptest::StartPhaseOne(p);
  for (int k = 0; k < calls; ++k) {
    const int32_t code = r.call();
    if (code == ORV_ITER_PIVOTED) continue;
    if (code == ORV_ITER_PHASE_ONE_DONE) {
      lptest::UsePhaseTwoCosts(r, p);
      continue;
    }
    if (code == ORV_ITER_INFEASIBLE && r.Z == 0.0) {
      out.infeasibleAtZero = true;
      if (DriveOutOneArtificial(r)) {
        ++out.drivenOut;  // and call again, still in phase one
      } else {
        out.redundantRow = true;
        r.Phase = 1;
        lptest::UsePhaseTwoCosts(r, p);
      }
      continue;
    }
    out.code = code;
    return out;
  }
  return out;
}

TEST(IterSimplex2PhaseOneEnd, ArtificialAtZeroIsDrivenOutBeforePhaseTwo) {
  // x0 + x1 = 1 and -x0 - x2 = 0 leave x0 = x2 = 0, x1 = 1: the optimum of
  // x0 + x2 is 0. Phase one ends with the second artificial basic at 0 and
  // entries -1 in its row.
  const LpProblem p = MakeProblem({1, 0, 1}, {{1, 1, 0}, {-1, 0, -1}}, {1, 0});
  TwoPhaseRun r;
  const Outcome out = RunBothPhases(p, r);
  EXPECT_TRUE(out.infeasibleAtZero);
  EXPECT_EQ(out.drivenOut, 1);
  EXPECT_FALSE(out.redundantRow);
  ASSERT_EQ(out.code, ORV_ITER_OPTIMAL);
  EXPECT_EQ(r.Z, 0.0);
  EXPECT_EQ(r.Base, (std::vector<uint8_t>{1, 1, 0, 0, 0}));

  // Why the artificial must go: left basic with cost 0, phase two lets it
  // rise above 0, and the run calls unbounded a problem whose only feasible
  // point is (0, 1, 0).
  TwoPhaseRun naive = lptest::StartPhaseOne(p);
  int32_t code = naive.call();
  while (code == ORV_ITER_PIVOTED) code = naive.call();
  ASSERT_EQ(code, ORV_ITER_INFEASIBLE);
  naive.Phase = 1;
  lptest::UsePhaseTwoCosts(naive, p);
  do code = naive.call(); while (code == ORV_ITER_PIVOTED);
  EXPECT_EQ(code, ORV_ITER_UNBOUNDED);
}

TEST(IterSimplex2PhaseOneEnd, ArtificialOfARedundantRowStaysBasicAtZero) {
  // The second row is twice the first: its artificial cannot leave, and its
  // row stays 0 in every structural column, so it never moves.
  const LpProblem p = MakeProblem({1, 2}, {{1, 1}, {2, 2}}, {1, 2});
  TwoPhaseRun r;
  const Outcome out = RunBothPhases(p, r);
  EXPECT_TRUE(out.infeasibleAtZero);
  EXPECT_TRUE(out.redundantRow);
  ASSERT_EQ(out.code, ORV_ITER_OPTIMAL);
  EXPECT_EQ(r.Z, 2.0);
  EXPECT_EQ(r.Base, (std::vector<uint8_t>{0, 1, 0, 1}));
}

// Small degenerate problems (zero right-hand sides, repeated rows): wherever
// the host meets code 2 at Z = 0 and Simplex finds an optimum with no
// artificial above 0, the two optima agree.
TEST(IterSimplex2PhaseOneEnd, OptimumAfterGoingOnMatchesSimplex) {
  std::mt19937 rng(20261214);
  auto draw = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int compared = 0, drivenOut = 0, redundant = 0;
  for (int trial = 0; trial < 8000; ++trial) {
    const int32_t m = draw(2, 3), n = m + draw(1, 3);
    std::vector<std::vector<double>> rows(static_cast<size_t>(m), std::vector<double>(n));
    std::vector<double> rhs(static_cast<size_t>(m)), cost(static_cast<size_t>(n));
    for (auto& row : rows) {
      for (double& a : row) a = draw(-2, 2);
      row[0] += row[0] == 0.0 ? 1.0 : 0.0;  // no all-zero row: its basis would be singular
    }
    for (double& v : rhs) v = draw(0, 2);
    if (draw(0, 1) == 1) {
      for (int32_t j = 0; j < n; ++j) rows[m - 1][j] = 2 * rows[0][j];
      rhs[m - 1] = 2 * rhs[0];
    }
    for (double& v : cost) v = draw(-3, 3);
    const LpProblem p = MakeProblem(cost, rows, rhs);

    TwoPhaseRun r;
    const Outcome out = RunBothPhases(p, r);
    if (!out.infeasibleAtZero || out.code != ORV_ITER_OPTIMAL) continue;
    const lptest::SimplexRun s = lptest::RunSimplex(p);
    if (s.status != ORV_SIMPLEX_OPTIMAL) continue;
    bool artificialAboveZero = false;
    for (int64_t v = 0, position = 0; v < n + m; ++v) {
      if (!s.basic(v)) continue;
      if (v >= n && s.SolB[static_cast<size_t>(position)] != 0.0) artificialAboveZero = true;
      ++position;
    }
    if (artificialAboveZero) continue;
    ++compared;
    drivenOut += out.drivenOut > 0;
    redundant += out.redundantRow;
    EXPECT_NEAR(r.Z, s.objective(), 1e-9 * (1.0 + std::fabs(s.objective()))) << "trial " << trial;
  }
  // Both ways of going on were taken many times.
  EXPECT_GT(drivenOut, 100);
  EXPECT_GT(redundant, 100);
  EXPECT_GT(compared, 1000);
}

}  // namespace
