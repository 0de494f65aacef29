// IterSimplex2 through the C interface: refusals, the codes of each phase,
// the full tableau, and runs driven call by call.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "lp_fixtures.h"
#include "lp_problem.h"
#include "orvane.h"

using lptest::kCanary;
using lptest::LpProblem;
using lptest::MakeProblem;
using lptest::TwoPhaseRun;

namespace {

// A run from a basis of the caller's choosing, artificial columns unit.
TwoPhaseRun StartFrom(const LpProblem& p, const std::vector<int64_t>& basic, uint8_t phase) {
  TwoPhaseRun r;
  r.problem = p;
  for (int32_t i = 0; i < p.m; ++i) r.problem.at(i, p.n + i) = 1.0;
  r.Base.assign(static_cast<size_t>(p.n + p.m), 0);
  for (int64_t j : basic) r.Base[static_cast<size_t>(j)] = 1;
  r.Phase = phase;
  r.Tableau.assign(static_cast<size_t>(p.m) * static_cast<size_t>(p.n + p.m), kCanary);
  r.ReducedCost.assign(static_cast<size_t>(p.n + p.m), kCanary);
  return r;
}

// True when nothing the export may write differs from `before`.
void ExpectUntouched(const TwoPhaseRun& after, const TwoPhaseRun& before) {
  EXPECT_EQ(after.Base, before.Base);
  EXPECT_EQ(after.Phase, before.Phase);
  EXPECT_EQ(after.Iter, before.Iter);
  EXPECT_TRUE(lptest::SameBits({after.Z}, {before.Z}));
  EXPECT_TRUE(lptest::SameBits(after.Tableau, before.Tableau));
  EXPECT_TRUE(lptest::SameBits(after.ReducedCost, before.ReducedCost));
}

TEST(IterSimplex2, RefusesBadCountsAndFlagCountsWritingNothing) {
  const LpProblem p = MakeProblem({1, 2, 3}, {{1, 1, 1}, {1, 2, 3}}, {1, 2});
  struct Case {
    const char* what;
    int32_t n, m;
    std::vector<int64_t> basic;
  };
  const std::vector<Case> cases = {
      {"n < 0", -1, 2, {3, 4}},
      {"m < 0", 3, -1, {3, 4}},
      {"n + m beyond 32 bits", std::numeric_limits<int32_t>::max(), 2, {3, 4}},
      {"m - 1 flags", 3, 2, {4}},
      {"m + 1 flags", 3, 2, {0, 3, 4}},
  };
  for (const Case& k : cases) {
    TwoPhaseRun r = StartFrom(p, k.basic, 0);
    r.Iter = 41;
    r.problem.n = k.n;
    r.problem.m = k.m;
    const TwoPhaseRun before = r;
    EXPECT_EQ(r.call(), ORV_ITER_REFUSED) << k.what;
    ExpectUntouched(r, before);
  }
}

TEST(IterSimplex2, NoConstraints) {
  TwoPhaseRun up = StartFrom(MakeProblem({1, 4, 4, -1}, {}, {}), {}, 0);
  EXPECT_EQ(up.call(), ORV_ITER_UNBOUNDED);
  EXPECT_EQ(up.Base, (std::vector<uint8_t>{0, 1, 0, 0}));  // the first largest
  EXPECT_EQ(up.ReducedCost, (std::vector<double>{1, 4, 4, -1}));
  EXPECT_EQ(up.Z, 0.0);
  EXPECT_EQ(up.Iter, 0);

  // Phase one ends at once; the count wraps as a 32-bit integer.
  TwoPhaseRun flat = StartFrom(MakeProblem({0, -1}, {}, {}), {}, 0);
  flat.Iter = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(flat.call(), ORV_ITER_PHASE_ONE_DONE);
  EXPECT_EQ(flat.Phase, 1);
  EXPECT_EQ(flat.Iter, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(flat.call(), ORV_ITER_OPTIMAL);
  EXPECT_EQ(flat.Iter, std::numeric_limits<int32_t>::min());
}

TEST(IterSimplex2, FullTableauWithUnitBasicColumnsAndArtificialsThatNeverEnter) {
  // Basis {x0, a1}; a0 has the only positive reduced cost but is artificial.
  LpProblem p = MakeProblem({1, -10}, {{2, 1}, {1, 1}}, {4, 3});
  p.c[2] = 50.0;
  TwoPhaseRun r = StartFrom(p, {0, 3}, 1);
  EXPECT_EQ(r.call(), ORV_ITER_OPTIMAL);
  // B = [(2, 1), (0, 1)]: B^-1 (1, 1) = (0.5, 0.5), B^-1 (1, 0) = (0.5, -0.5).
  EXPECT_EQ(r.Tableau, (std::vector<double>{1, 0, 0.5, 0.5, 0.5, -0.5, 0, 1}));
  EXPECT_EQ(r.ReducedCost, (std::vector<double>{0, -10.5, 49.5, 0}));
  EXPECT_EQ(r.Z, 2.0);  // x0 = 2 at cost 1, a1 = 1 at cost 0

  // In phase one the same basis still holds an artificial variable.
  r.Phase = 0;
  EXPECT_EQ(r.call(), ORV_ITER_INFEASIBLE);
  EXPECT_EQ(r.Phase, 0);
  EXPECT_EQ(r.Iter, 0);
}

TEST(IterSimplex2, InfeasibleSingleRowIsFoundInPhaseOne) {
  // x0 = -1 has no solution x0 >= 0. With m = 1 the only artificial variable
  // is the last one, and it stays basic.
  TwoPhaseRun r = lptest::StartPhaseOne(MakeProblem({1}, {{1}}, {-1}));
  EXPECT_EQ(r.call(), ORV_ITER_INFEASIBLE);
  EXPECT_EQ(r.Base, (std::vector<uint8_t>{0, 1}));
  EXPECT_EQ(r.Phase, 0);
  EXPECT_EQ(r.Iter, 0);
  EXPECT_EQ(r.Z, -1.0);
}

TEST(IterSimplex2, SingularBasesWriteNothing) {
  // diag(1e-200, 1e-200): its determinant underflows to 0.0.
  TwoPhaseRun tiny =
      StartFrom(MakeProblem({1, 0, 0}, {{1, 1e-200, 0}, {1, 0, 1e-200}}, {1, 1}), {1, 2}, 1);
  TwoPhaseRun before = tiny;
  EXPECT_EQ(tiny.call(), ORV_ITER_SINGULAR);
  ExpectUntouched(tiny, before);

  // The basis {x1, x2, x3} of this problem is 0 in every column of row 1:
  // LUdcmp reports it, once, and the export returns 1.
  TwoPhaseRun zeroRow = StartFrom(lptest::RoundingResidueProblem(), {1, 2, 3}, 0);
  before = zeroRow;
  testing::internal::CaptureStdout();
  EXPECT_EQ(zeroRow.call(), ORV_ITER_SINGULAR);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed.find("ERROR: Singular matrix in LUdcmp\n"), 0u);
  EXPECT_EQ(printed.find("ERROR", 1), std::string::npos);
  ExpectUntouched(zeroRow, before);
}

// Drives a run to its end: phase one from the artificial basis, then phase
// two with the problem's costs. Returns the last code.
int32_t DriveBothPhases(TwoPhaseRun& r, const LpProblem& p, int32_t& changes) {
  changes = 0;
  for (int call = 0; call < 1000; ++call) {
    const int32_t code = r.call();
    if (code == ORV_ITER_PIVOTED) {
      ++changes;
    } else if (code == ORV_ITER_PHASE_ONE_DONE) {
      lptest::UsePhaseTwoCosts(r, p);
    } else {
      return code;
    }
  }
  return -1;
}

TEST(IterSimplex2, BothPhasesReachTheOptimumOfSimplex) {
  std::vector<LpProblem> problems;
  for (const lptest::Textbook& t : lptest::TextbookProblems()) {
    if (t.status == ORV_SIMPLEX_OPTIMAL) problems.push_back(MakeProblem(t.cost, t.rows, t.rhs));
  }
  problems.push_back(lptest::ChainProblem(12, 3, false));
  for (const LpProblem& p : problems) {
    const lptest::SimplexRun reference = lptest::RunSimplex(p);
    ASSERT_EQ(reference.status, ORV_SIMPLEX_OPTIMAL);
    TwoPhaseRun r = lptest::StartPhaseOne(p);
    int32_t changes = 0;
    EXPECT_EQ(DriveBothPhases(r, p, changes), ORV_ITER_OPTIMAL);
    EXPECT_EQ(r.Phase, 1);
    EXPECT_EQ(r.Iter, changes + 1);  // the end of phase one counts too
    EXPECT_NEAR(r.Z, reference.objective(), 1e-12 * (1 + std::fabs(r.Z)));
    for (int32_t i = 0; i < p.m; ++i) EXPECT_EQ(r.Base[static_cast<size_t>(p.n + i)], 0);
  }
}

TEST(IterSimplex2, CyclingProblemReturnsToTheSlackBasis) {
  const LpProblem p = lptest::CyclingProblem();
  TwoPhaseRun r = StartFrom(p, {4, 5, 6}, 1);
  const std::vector<uint8_t> slackBasis = r.Base;
  std::vector<std::vector<uint8_t>> seen = {slackBasis};
  for (int call = 1; call <= 6; ++call) {
    ASSERT_EQ(r.call(), ORV_ITER_PIVOTED) << "call " << call;
    EXPECT_EQ(r.Z, 0.0);  // every basis of the cycle is degenerate at 0
    const bool repeated = r.Base == slackBasis;
    EXPECT_EQ(repeated, call == 6) << "call " << call;
    for (size_t k = 1; k < seen.size(); ++k) EXPECT_NE(r.Base, seen[k]) << "call " << call;
    seen.push_back(r.Base);
  }
  EXPECT_EQ(r.Iter, 6);
}

}  // namespace
