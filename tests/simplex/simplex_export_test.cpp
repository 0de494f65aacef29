// Simplex through the C interface: refusals, the edge cases of the big-M
// method, textbook problems, cycling and the singular-basis report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "lp_fixtures.h"
#include "lp_problem.h"
#include "orvane.h"

using lptest::ChainProblem;
using lptest::CyclingProblem;
using lptest::kCanary;
using lptest::LpProblem;
using lptest::MakeProblem;
using lptest::RoundingResidueProblem;
using lptest::RunSimplex;
using lptest::SimplexRun;
using lptest::Textbook;

namespace {

int64_t CountFlags(const SimplexRun& r) {
  int64_t count = 0;
  for (int64_t j = 0; j < r.problem.n + r.problem.m; ++j) count += r.basic(j) ? 1 : 0;
  return count;
}

// Occurrences of the report's first line in text.
int CountReports(const std::string& text) {
  int count = 0;
  for (size_t at = text.find("ERROR: Singular matrix in LUdcmp\n"); at != std::string::npos;
       at = text.find("ERROR: Singular matrix in LUdcmp\n", at + 1)) {
    ++count;
  }
  return count;
}

TEST(Simplex, RefusesBadCountsWritingNothing) {
  struct Case {
    int32_t n, m;
  };
  for (const Case& k : {Case{10001, 1}, Case{-1, 1}, Case{2, -1}, Case{-5, -5}}) {
    // Arrays large enough for the counts as if they were accepted.
    std::vector<double> c(40, 1.5), A(400, 2.5), b(10, 3.5), T(400, kCanary), R(40, kCanary),
        S(11, kCanary);
    std::vector<uint8_t> Base(41, 0xAB);
    int32_t Iter = 77;
    EXPECT_EQ(Simplex(&k.n, &k.m, c.data(), Base.data(), A.data(), b.data(), T.data(), R.data(),
                      S.data(), &Iter),
              ORV_SIMPLEX_REFUSED)
        << "n = " << k.n << ", m = " << k.m;
    EXPECT_EQ(Iter, 77);
    EXPECT_EQ(c, std::vector<double>(40, 1.5));
    EXPECT_EQ(A, std::vector<double>(400, 2.5));
    EXPECT_EQ(Base, std::vector<uint8_t>(41, 0xAB));
    EXPECT_TRUE(lptest::SameBits(T, std::vector<double>(400, kCanary)));
    EXPECT_TRUE(lptest::SameBits(R, std::vector<double>(40, kCanary)));
    EXPECT_TRUE(lptest::SameBits(S, std::vector<double>(11, kCanary)));
  }
}

TEST(Simplex, StorageThatCannotBeObtainedWritesNothing) {
  // An m x m basis matrix of 2^62 elements cannot be obtained; the failure
  // comes before any array is read or written.
  const int32_t n = 0, m = std::numeric_limits<int32_t>::max();
  std::vector<double> c(4, 1.5), A(4, 2.5), b(4, 3.5), T(4, kCanary), R(4, kCanary), S(4, kCanary);
  std::vector<uint8_t> Base(4, 0xAB);
  int32_t Iter = 77;
  EXPECT_EQ(Simplex(&n, &m, c.data(), Base.data(), A.data(), b.data(), T.data(), R.data(), S.data(),
                    &Iter),
            ORV_SIMPLEX_NO_STORAGE);
  EXPECT_EQ(Iter, 77);
  EXPECT_EQ(c, std::vector<double>(4, 1.5));
  EXPECT_EQ(A, std::vector<double>(4, 2.5));
  EXPECT_EQ(Base, std::vector<uint8_t>(4, 0xAB));
  EXPECT_TRUE(lptest::SameBits(T, std::vector<double>(4, kCanary)));
}

TEST(Simplex, AcceptsTenThousandColumns) {
  // One row x0 + ... + x9999 = 1 with cost j % 7 for x_j: x6 takes it all.
  std::vector<double> cost(10000), row(10000, 1.0);
  for (size_t j = 0; j < cost.size(); ++j) cost[j] = static_cast<double>(j % 7);
  const SimplexRun r = RunSimplex(MakeProblem(cost, {row}, {1.0}));
  EXPECT_EQ(r.status, ORV_SIMPLEX_OPTIMAL);
  EXPECT_TRUE(r.basic(6));
  EXPECT_EQ(r.SolB[0], 1.0);
  EXPECT_EQ(r.objective(), 6.0);
}

TEST(Simplex, NoStructuralVariables) {
  const SimplexRun r = RunSimplex(MakeProblem({}, {{}, {}, {}}, {2.0, -3.0, 0.0}));
  EXPECT_EQ(r.status, ORV_SIMPLEX_OPTIMAL);
  EXPECT_EQ(r.Iter, 0);
  EXPECT_TRUE(lptest::SameBits(r.SolB, {2.0, 3.0, 0.0, 0.0}));
  EXPECT_EQ(r.Base, (std::vector<uint8_t>{1, 1, 1, 255}));
  EXPECT_TRUE(lptest::SameBits(r.ReducedCost, {0.0, 0.0, 0.0}));
  EXPECT_TRUE(lptest::SameBits(r.problem.c, {0.0, 0.0, 0.0}));  // n * cmax with n = 0
  EXPECT_EQ(r.problem.A, (std::vector<double>{1, 0, 0, 0, -1, 0, 0, 0, 1}));
  EXPECT_EQ(r.Tableau, (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));  // the identity
}

TEST(Simplex, NoConstraints) {
  const SimplexRun up = RunSimplex(MakeProblem({1.0, 3.0, 3.0, -2.0}, {}, {}));
  EXPECT_EQ(up.status, ORV_SIMPLEX_UNBOUNDED);
  EXPECT_EQ(up.Iter, 0);
  EXPECT_EQ(up.Base, (std::vector<uint8_t>{0, 1, 0, 0, 255}));

  const SimplexRun flat = RunSimplex(MakeProblem({0.0, -3.0}, {}, {}));
  EXPECT_EQ(flat.status, ORV_SIMPLEX_OPTIMAL);
  EXPECT_EQ(flat.Iter, 0);
  EXPECT_EQ(flat.SolB[0], 0.0);
  EXPECT_EQ(flat.Base, (std::vector<uint8_t>{0, 0, 255}));
}

class SimplexTextbook : public ::testing::TestWithParam<Textbook> {};

TEST_P(SimplexTextbook, SolvesToTheKnownResult) {
  const Textbook& t = GetParam();
  const LpProblem p = MakeProblem(t.cost, t.rows, t.rhs);
  const SimplexRun r = RunSimplex(p);
  ASSERT_EQ(r.status, t.status);
  EXPECT_EQ(r.Iter, t.iterations);
  for (int32_t i = 0; i < p.m; ++i) {
    EXPECT_EQ(r.problem.c[static_cast<size_t>(p.n + i)], -p.n * 1000000.0);
  }
  if (t.status != ORV_SIMPLEX_OPTIMAL) return;
  EXPECT_NEAR(r.objective(), t.objective, 1e-12 * (1 + std::fabs(t.objective)));
  // The values of the basic variables in ascending index, the others 0.
  size_t position = 0;
  for (int32_t j = 0; j < p.n; ++j) {
    const double value = r.basic(j) ? r.SolB[position++] : 0.0;
    EXPECT_NEAR(value, t.solution[static_cast<size_t>(j)], 1e-12) << "x" << j;
    if (!r.basic(j)) {
      EXPECT_LE(r.ReducedCost[static_cast<size_t>(j)], 0.0) << "x" << j;
    }
  }
  EXPECT_EQ(CountFlags(r), p.m);
}

INSTANTIATE_TEST_SUITE_P(Problems, SimplexTextbook, ::testing::ValuesIn(lptest::TextbookProblems()),
                         [](const ::testing::TestParamInfo<Textbook>& info) {
                           return std::string(info.param.name);
                         });

TEST(Simplex, UnboundedKeepsTheEnteringVariableFlagged) {
  // max x + y: x - y <= 1 (slack s). x enters, then y meets no limiting row.
  const SimplexRun r = RunSimplex(MakeProblem({1, 1, 0}, {{1, -1, 1}}, {1}));
  ASSERT_EQ(r.status, ORV_SIMPLEX_UNBOUNDED);
  EXPECT_EQ(r.Base, (std::vector<uint8_t>{1, 1, 0, 0, 255}));  // m + 1 flags
  EXPECT_EQ(r.Tableau[1], -1.0);  // y's column in the basis {x}: nothing above 0
  EXPECT_EQ(r.SolB[0], 1.0);
  EXPECT_EQ(r.SolB[1], kCanary);  // no objective on this return
}

TEST(Simplex, InfeasibleEndsWithAnArtificialVariableBasic) {
  // max x: x + s1 = 1, x - s2 = 2. The big-M optimum keeps row 1's
  // artificial at 1: the status is 0, and the flag shows the infeasibility.
  const SimplexRun r = RunSimplex(MakeProblem({1, 0, 0}, {{1, 1, 0}, {1, 0, -1}}, {1, 2}));
  ASSERT_EQ(r.status, ORV_SIMPLEX_OPTIMAL);
  EXPECT_TRUE(r.basic(4));
  EXPECT_EQ(r.SolB[1], 1.0);      // the artificial's value, at position 1
  EXPECT_EQ(r.objective(), 1.0);  // artificial variables add nothing
}

TEST(Simplex, StageOneEndsAfterThreeMPlusOneChanges) {
  // m = 1 and a chain of 12 changes: stage one stops after 4 with no
  // artificial basic, stage two makes the other 8.
  const SimplexRun chain = RunSimplex(ChainProblem(12, 1, false));
  EXPECT_EQ(chain.status, ORV_SIMPLEX_OPTIMAL);
  EXPECT_EQ(chain.Iter, 12);
  EXPECT_TRUE(chain.basic(11));

  // m = 2 with an infeasible row 1: after 7 changes along the chain only the
  // last artificial variable is basic, and the status is 3 with Iter = 3m.
  const SimplexRun stuck = RunSimplex(ChainProblem(12, 2, true));
  EXPECT_EQ(stuck.status, ORV_SIMPLEX_ARTIFICIAL_BASIC);
  EXPECT_EQ(stuck.Iter, 6);
  EXPECT_EQ(stuck.Base[6], 1);  // x6, reached by the 7th change
  EXPECT_EQ(stuck.Base[13], 0);
  EXPECT_EQ(stuck.Base[14], 1);  // the artificial of row 1, the last variable
}

TEST(Simplex, CyclingEndsWhenABasisReturns) {
  struct Case {
    const char* what;
    LpProblem problem;
    int32_t iter;  // stage one's 3m+1 changes, then the path into the cycle and round it
  };
  const std::vector<Case> cases = {
      // Stage one: 10 changes (Iter 9), stage two 13 more; its bound C(7, 3)
      // = 35 would have allowed 35.
      {"Beale", CyclingProblem(), 22},
      // The bound C(307, 3) is 4.7 million iterations.
      {"Beale padded to 307 columns", lptest::BealeWithin(300, 0), 22},
      {"Beale after a chain of changes", lptest::BealeWithin(0, 5), 25},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const SimplexRun r = RunSimplex(k.problem);
    EXPECT_EQ(r.status, ORV_SIMPLEX_ITERATION_LIMIT);
    EXPECT_EQ(r.Iter, k.iter);
    EXPECT_EQ(CountFlags(r), r.problem.m);
    EXPECT_EQ(r.SolB[static_cast<size_t>(r.problem.m)], kCanary);  // no objective on 5
    lptest::ExpectBasisOnItsCycle(r);
  }
}

TEST(Simplex, ZeroRowBasisReportsOnceAndEndsAsSingular) {
  testing::internal::CaptureStdout();
  const SimplexRun r = RunSimplex(RoundingResidueProblem());
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(r.status, ORV_SIMPLEX_SINGULAR_STAGE1);
  EXPECT_EQ(CountReports(printed), 1);
  EXPECT_EQ(r.Iter, 6);
  // The basis whose matrix has the zero row (row 1), and the outputs of the
  // iteration before it.
  EXPECT_EQ(r.Base, (std::vector<uint8_t>{0, 1, 1, 1, 0, 0, 0, 0, 255}));
  EXPECT_EQ(r.Tableau[2 * 3 + 0], std::ldexp(1.0, -53));
  EXPECT_EQ(r.SolB[0], 0.5);
}

TEST(Simplex, ZeroRowBasisInStageTwoEndsAsSingularInStageTwo) {
  testing::internal::CaptureStdout();
  const SimplexRun r = RunSimplex(lptest::StageTwoZeroRowProblem());
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(r.status, ORV_SIMPLEX_SINGULAR_STAGE2);
  EXPECT_EQ(CountReports(printed), 1);
  EXPECT_EQ(r.Iter, 14);
}

}  // namespace
