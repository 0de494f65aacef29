// The revised simplex core, routine by routine: the big-M set-up, one
// iteration's pricing and ratio rules with their ties, the finish, the test
// for a basic artificial variable and the stage-two bound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "lib/lu_reference.h"
#include "lp_problem.h"
#include "simplex/basis.h"
#include "simplex/revised_simplex.h"
#include "simplex/simplex_solve.h"
#include "support/bits.h"

using namespace orvane;
using lptest::kCanary;
using lptest::LpProblem;
using lptest::MakeProblem;

namespace {

// The state of a solve in the caller's arrays, as the core routines use it.
struct CoreState {
  LpProblem p;
  std::vector<uint8_t> Base;
  std::vector<double> Tableau, ReducedCost, SolB;

  explicit CoreState(const LpProblem& problem) : p(problem) {
    const size_t variables = static_cast<size_t>(p.n + p.m);
    Base.assign(variables + 1, 0);
    Tableau.assign(static_cast<size_t>(p.m) * variables, kCanary);
    ReducedCost.assign(variables, kCanary);
    SolB.assign(static_cast<size_t>(p.m) + 1, kCanary);
  }
  // A basis of the caller's choosing, with unit artificial columns of cost 0.
  void setBasis(const std::vector<int64_t>& basic) {
    for (int32_t i = 0; i < p.m; ++i) p.at(i, p.n + i) = 1.0;
    for (uint8_t& flag : Base) flag = 0;
    for (int64_t j : basic) Base[static_cast<size_t>(j)] = 1;
  }
  int32_t iterate() {
    SimplexWork work(static_cast<int64_t>(p.n) + p.m, p.m);
    return IterSimplex(&p.n, &p.m, p.c.data(), Base.data(), p.A.data(), p.b.data(), Tableau.data(),
                       ReducedCost.data(), SolB.data(), work);
  }
  int32_t finish() {
    SimplexWork work(static_cast<int64_t>(p.n) + p.m, p.m);
    return FinSimplex(&p.n, &p.m, Base.data(), p.A.data(), Tableau.data(), ReducedCost.data(),
                      work);
  }
};

TEST(IniciaSimplex, BigMArtificialColumnsAndFlags) {
  // c[0] equal to 1000000 does not raise cmax: M = 3 * 1000000.
  LpProblem p =
      MakeProblem({1000000.0, 5.0, -2.0}, {{1, 1, 1}, {1, 2, 3}, {4, 0, 1}}, {2.0, 0.0, -1.0});
  CoreState s(p);
  for (uint8_t& flag : s.Base) flag = 0x5A;
  IniciaSimplex(&s.p.n, &s.p.m, s.p.b.data(), s.p.A.data(), s.p.c.data(), s.Base.data());
  EXPECT_EQ(s.Base, (std::vector<uint8_t>{0, 0, 0, 1, 1, 1, 255}));
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s.p.c[static_cast<size_t>(3 + i)], -3000000.0);
    for (int32_t r = 0; r < 3; ++r) {
      // b = 0 gives +1, b < 0 gives -1; the rest of the column stays as given.
      const double expected = r != i ? 0.0 : (i == 2 ? -1.0 : 1.0);
      EXPECT_EQ(s.p.at(r, 3 + i), expected) << "row " << r << ", artificial " << i;
    }
  }

  // A structural cost above 1000000 raises M; with n = 0 the cost is +0.0.
  LpProblem q = MakeProblem({2.5e6, 1.0}, {{1, 1}}, {1.0});
  IniciaSimplex(&q.n, &q.m, q.b.data(), q.A.data(), q.c.data(), s.Base.data());
  EXPECT_EQ(q.c[2], -5.0e6);
  LpProblem empty = MakeProblem({}, {{}, {}}, {1.0, 2.0});
  IniciaSimplex(&empty.n, &empty.m, empty.b.data(), empty.A.data(), empty.c.data(), s.Base.data());
  EXPECT_EQ(empty.c[0], 0.0);
  EXPECT_FALSE(std::signbit(empty.c[1]));
}

TEST(ArtifEnBase, ScansEveryArtificialFlagTheLastIncluded) {
  const int32_t n = 2;
  struct Case {
    int32_t m;
    std::vector<uint8_t> Base;  // n + m flags, then the end mark
    bool expected;
  };
  const std::vector<Case> cases = {
      {1, {0, 0, 1, 255}, true},        // m = 1: the only artificial is the last
      {3, {1, 1, 0, 0, 7, 255}, true},  // only the last artificial basic
      {2, {1, 1, 0, 0, 255}, false},    // structural flags and the end mark do not count
      {0, {1, 1, 255}, false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(ArtifEnBase(&n, &k.m, k.Base.data()), k.expected) << "m = " << k.m;
  }
}

TEST(IterSimplex, EmptyBasisPricesTheCostsAndNothingLimits) {
  CoreState s(MakeProblem({1.0, 3.0, 3.0, -2.0}, {}, {}));
  EXPECT_EQ(s.iterate(), kIterUnbounded);
  EXPECT_EQ(s.Base, (std::vector<uint8_t>{0, 1, 0, 0, 0}));  // the first largest entered
  EXPECT_TRUE(lptest::SameBits(s.ReducedCost, {1.0, 3.0, 3.0, -2.0}));

  CoreState t(MakeProblem({0.0, -1.0}, {}, {}));
  EXPECT_EQ(t.iterate(), kIterOptimal);
  EXPECT_EQ(t.Base, (std::vector<uint8_t>{0, 0, 0}));
}

TEST(IterSimplex, TiesGoToTheLowestIndexAndAZeroReducedCostNeverEnters) {
  // Basis: the two artificials at cost 0, so every reduced cost is c[j].
  // x1 and x2 tie at 5 (x1 enters); x1's rows tie at ratio 2 (position 0 leaves).
  CoreState s(MakeProblem({0.0, 5.0, 5.0, -1.0}, {{1, 1, 1, 1}, {1, 2, 3, 1}}, {2.0, 4.0}));
  s.setBasis({4, 5});
  EXPECT_EQ(s.iterate(), kIterPivoted);
  EXPECT_EQ(s.Base, (std::vector<uint8_t>{0, 1, 0, 0, 0, 1, 0}));
  EXPECT_TRUE(lptest::SameBits(s.SolB, {2.0, 4.0, kCanary}));
  EXPECT_TRUE(lptest::SameBits(s.ReducedCost, {0.0, 5.0, 5.0, -1.0, kCanary, kCanary}));
  EXPECT_TRUE(
      lptest::SameBits(s.Tableau, {1, 1, 1, 2, 1, 3, 1, 1, kCanary, kCanary, kCanary, kCanary}));

  // Reduced costs of exactly 0.0 and below: optimal, nothing enters.
  CoreState t(MakeProblem({0.0, -5.0}, {{1, 1}}, {1.0}));
  t.setBasis({2});
  EXPECT_EQ(t.iterate(), kIterOptimal);
  EXPECT_EQ(t.Base, (std::vector<uint8_t>{0, 0, 1, 0}));
}

TEST(IterSimplex, UnboundedLeavesTheEnteringFlagSet) {
  CoreState s(MakeProblem({1.0, 2.0}, {{1, -1}, {0, -3}}, {1.0, 2.0}));
  s.setBasis({2, 3});
  EXPECT_EQ(s.iterate(), kIterUnbounded);
  EXPECT_EQ(s.Base, (std::vector<uint8_t>{0, 1, 1, 1, 0}));  // m + 1 flags
  // The outputs describe the basis before x1 was flagged.
  EXPECT_TRUE(lptest::SameBits(s.SolB, {1.0, 2.0, kCanary}));
  EXPECT_TRUE(lptest::SameBits(s.ReducedCost, {1.0, 2.0, kCanary, kCanary}));
}

TEST(IterSimplex, ZeroDeterminantWritesNothing) {
  // diag(1e-200, 1e-200): nonsingular, but its determinant underflows to 0.0.
  CoreState s(MakeProblem({1.0, 0.0, 0.0}, {{1, 1e-200, 0}, {1, 0, 1e-200}}, {1.0, 1.0}));
  s.setBasis({1, 2});
  const std::vector<uint8_t> flags = s.Base;
  EXPECT_EQ(s.iterate(), kIterSingular);
  EXPECT_EQ(s.Base, flags);
  for (double v : s.Tableau) EXPECT_EQ(v, kCanary);
  for (double v : s.ReducedCost) EXPECT_EQ(v, kCanary);
  for (double v : s.SolB) EXPECT_EQ(v, kCanary);
  EXPECT_EQ(s.finish(), 1);  // the finish sees the same determinant
  EXPECT_EQ(s.ReducedCost[1], 0.0);
  EXPECT_EQ(s.ReducedCost[2], 0.0);
  for (double v : s.Tableau) EXPECT_EQ(v, kCanary);
}

// Bases are first eliminated leaving out zero steps; the factors must be the
// plain elimination's whichever way they were made, including where that
// elimination is spoilt by an infinity and the basis is assembled again.
TEST(FactoriseBasis, FactorsAreThePlainEliminationsOnEveryPath) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> rows;
  };
  const Case cases[] = {
      {"slack-like", {{0, 1e4, 0}, {2, 0, 0}, {0, 0, -1}}},
      {"dense", {{2, 1, 3}, {1, 4, 1}, {3, 1, 5}}},
      {"a -0 entry: declined", {{1, -0.0, 0}, {0, 1, 0}, {0, 0, 1}}},
      // Step 0 makes an infinity in step 1's pivot row, over a zero
      // multiplier: the plain elimination makes a NaN that leaving the step
      // out would not. Eliminating the spoilt matrix again, instead of the
      // basis, would give other multipliers.
      {"spoilt by an infinity", {{2, 4, 1.5e308}, {-1, 3, 1.5e308}, {0, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoreState s(MakeProblem({1.0, 1.0, 1.0}, c.rows, {1.0, 1.0, 1.0}));
    s.setBasis({0, 1, 2});
    std::vector<double> rowMajor;
    for (const auto& row : c.rows) rowMajor.insert(rowMajor.end(), row.begin(), row.end());
    const plain::ReferenceLU ref = plain::ReferenceFactor(3, rowMajor);
    SimplexWork work(6, 3);
    PrepareIteration(6, 3, s.p.c.data(), s.Base.data(), s.p.A.data(), s.p.b.data(), work);
    ASSERT_TRUE(FactoriseBasis(s.p.A.data(), work));
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(work.factors->pivotRow(i), ref.pivot[static_cast<size_t>(i)]);
      for (int32_t j = 0; j < 3; ++j) {
        EXPECT_EQ(orvtest::Bits(work.factors->factorMatrix()[i][j]),
                  orvtest::Bits(ref.lu[static_cast<size_t>(i) * 3 + j]))
            << i << "," << j;
      }
    }
  }
}

TEST(FinSimplex, ArtificialBlockHoldsTheInverseWithTheRowSigns) {
  // Basis {x0, artificial 1}, B = [[2, 0], [1, -1]] with row 1's artificial -1.
  CoreState s(MakeProblem({1.0}, {{2}, {1}}, {4.0, -1.0}));
  s.setBasis({0, 2});
  s.p.at(1, 2) = -1.0;
  EXPECT_EQ(s.finish(), 0);
  EXPECT_EQ(s.ReducedCost[0], 0.0);
  EXPECT_EQ(s.ReducedCost[2], 0.0);
  EXPECT_EQ(s.ReducedCost[1], kCanary);
  // Column 0: B^-1 (1, 0) = (0.5, 0.5); column 1: B^-1 (0, -1) = (0, 1).
  EXPECT_EQ(s.Tableau[2 * 1 + 0], 0.5);
  EXPECT_EQ(s.Tableau[2 * 1 + 1], 0.5);
  EXPECT_EQ(s.Tableau[2 * 2 + 0], 0.0);
  EXPECT_EQ(s.Tableau[2 * 2 + 1], 1.0);
  EXPECT_EQ(s.Tableau[0], kCanary);  // basic structural columns are not refreshed
}

TEST(StageTwoBound, CountsTheStructuralBasesCappedByTheCounter) {
  const int64_t top = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t n, m, iter;
    int64_t expected;
  };
  const std::vector<Case> cases = {
      {7, 3, 9, 35},          {10000, 1, 3, 10000}, {10000, 9999, 3, 10000}, {5, 0, 0, 1},
      {5, 5, 15, 1},          {3, 4, 12, 0},  // m > n: no basis without an artificial
      {40, 20, 60, top - 60},                 // C(40, 20) = 137846528820 is capped
      {60, 30, 90, top - 90},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(StageTwoBound(k.n, k.m, k.iter), k.expected) << k.n << " choose " << k.m;
  }
}

}  // namespace
