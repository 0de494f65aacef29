// The companion's devex steps: a small problem solved around the real export,
// the stops (unbounded, call limit, a repeated basis, the export's failures),
// and the bookkeeping of seen bases past its first growth.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "orvane.h"
#include "orvane_devex_steps.h"

namespace {

// The arrays of IterSimplex2 for n structural columns (slacks included) and m
// rows, whose artificial columns are the m units after them.
struct Problem {
  int32_t n, m;
  std::vector<double> cost, columns, b, tableau, reduced, values;
  std::vector<uint8_t> base;
  uint8_t phase = 1;
  double z = 0.0;
  int32_t iterations = 0;

  Problem(int32_t n_, int32_t m_, std::vector<double> structural, std::vector<double> rhs)
      : n(n_), m(m_), cost(n_ + m_, 0.0), columns(std::move(structural)), b(std::move(rhs)),
        tableau(static_cast<size_t>(n_ + m_) * m_), reduced(n_ + m_), values(n_ + m_),
        base(n_ + m_, 0) {
    columns.resize(static_cast<size_t>(n + m) * m, 0.0);
    for (int32_t i = 0; i < m; ++i) columns[static_cast<size_t>(n + i) * m + i] = 1.0;
  }

  OrvaneDevexSteps* Steps(orv_IterSimplex2_fn iterate) {
    return OrvaneDevexCreate(iterate, &n, &m, cost.data(), base.data(), columns.data(),
                             b.data(), &phase, tableau.data(), &z, &iterations,
                             reduced.data(), values.data(), 1e-9, 1e-9, 1e-9, 20);
  }

  // The basic values when the basis is the slacks' (the identity): b.
  void SlackValues() {
    std::fill(values.begin(), values.end(), 0.0);
    for (int32_t j = 0; j < n + m; ++j) {
      if (!base[j]) continue;
      for (int32_t i = 0; i < m; ++i) values[j] += columns[static_cast<size_t>(j) * m + i] * b[i];
    }
  }
};

struct Outcome {
  int32_t result, detail;
  int64_t calls, changes;
};

// Runs steps over `p` to a result other than a wish for values, which
// `values` answers; result -1 when the steps cannot be created.
template <typename Values>
Outcome Drive(Problem& p, orv_IterSimplex2_fn iterate, int64_t max_calls, Values values) {
  Outcome out{-1, 0, 0, 0};
  OrvaneDevexSteps* steps = p.Steps(iterate);
  if (!steps) {
    ADD_FAILURE() << "OrvaneDevexCreate returned NULL";
    return out;
  }
  while ((out.result = OrvaneDevexRun(steps, &out.calls, max_calls, &out.changes,
                                      &out.detail)) == ORVA_STEPS_NEED_VALUES) {
    values();
  }
  OrvaneDevexFree(steps);
  return out;
}

// max 3 x0 + 2 x1 subject to x0 + x1 <= 4 and x0 + 3 x1 <= 6: x0 enters, the
// first slack leaves, and nothing more can enter.
TEST(DevexSteps, SolveASmallProblemAroundTheExport) {
  Problem p(4, 2, {1, 1, 1, 3, 1, 0, 0, 1}, {4, 6});
  p.cost = {3, 2, 0, 0, 0, 0};
  p.base = {0, 0, 1, 1, 0, 0};
  Outcome out = Drive(p, IterSimplex2, 100, [&] { p.SlackValues(); });
  EXPECT_EQ(out.result, ORVA_STEPS_PHASE_ENDS);
  EXPECT_EQ(out.detail, ORV_ITER_OPTIMAL);
  EXPECT_EQ(out.changes, 1);
  EXPECT_EQ(out.calls, 2);
  EXPECT_EQ(p.base, (std::vector<uint8_t>{1, 0, 0, 1, 0, 0}));
  EXPECT_EQ(p.values[0], 4.0);  // x0 = 4 and the second slack 6 - 4
  EXPECT_EQ(p.values[3], 2.0);
  EXPECT_EQ(p.values[2], 0.0);
}

TEST(DevexSteps, ARunAfterTheEndFindsItsBasisSeen) {
  Problem p(4, 2, {1, 1, 1, 3, 1, 0, 0, 1}, {4, 6});
  p.cost = {3, 2, 0, 0, 0, 0};
  p.base = {0, 0, 1, 1, 0, 0};
  OrvaneDevexSteps* steps = p.Steps(IterSimplex2);
  ASSERT_NE(steps, nullptr);
  int64_t calls = 0, changes = 0;
  int32_t detail = 0, result;
  while ((result = OrvaneDevexRun(steps, &calls, 100, &changes, &detail)) ==
         ORVA_STEPS_NEED_VALUES) {
    p.SlackValues();
  }
  EXPECT_EQ(result, ORVA_STEPS_PHASE_ENDS);
  EXPECT_EQ(OrvaneDevexRun(steps, &calls, 100, &changes, &detail), ORVA_STEPS_CYCLING);
  EXPECT_EQ(calls, 2);  // no call made
  OrvaneDevexFree(steps);
}

// max x0 subject to -x0 + x1 <= 1: x0's column has no positive entry.
TEST(DevexSteps, AColumnWithoutAPositiveEntryIsUnbounded) {
  Problem p(3, 1, {-1, 1, 1}, {1});
  p.cost = {1, 0, 0, 0};
  p.base = {0, 0, 1, 0};
  Outcome out = Drive(p, IterSimplex2, 100, [&] { p.SlackValues(); });
  EXPECT_EQ(out.result, ORVA_STEPS_UNBOUNDED);
  EXPECT_EQ(out.detail, 0);  // the entering column
  EXPECT_EQ(p.base, (std::vector<uint8_t>{0, 0, 1, 0}));  // as before the step
  EXPECT_EQ(out.changes, 0);
}

// Pretend exports, on one row whose structural columns are all entries 1 and
// whose slack is the last structural column. This one returns a set code.
int32_t g_fake_code = ORV_ITER_SINGULAR;
int32_t FakeCode(const int32_t*, const int32_t*, const double*, uint8_t*, const double*,
                 const double*, uint8_t*, double*, double*, int32_t*, double*) {
  return g_fake_code;
}

// Offers, after column k, column k + 1 (after the slack the first, after the
// last structural the first again): the bases run through every column and
// then repeat.
int32_t Rotating(const int32_t* n, const int32_t* m, const double*, uint8_t* base,
                 const double*, const double*, uint8_t*, double* tableau, double*, int32_t*,
                 double* reduced) {
  const int32_t slack = *n - 1;
  int32_t basic = 0;
  while (!base[basic]) ++basic;
  for (int32_t j = 0; j < *n + *m; ++j) reduced[j] = 0.0, tableau[j] = 1.0;
  reduced[basic == slack || basic == slack - 1 ? 0 : basic + 1] = 1.0;
  return ORV_ITER_PIVOTED;
}

Problem OneRow(int32_t columns) {
  Problem p(columns + 1, 1, std::vector<double>(columns + 1, 1.0), {1});
  p.base[columns] = 1;  // the slack
  p.values[columns] = 1.0;
  return p;
}

TEST(DevexSteps, ARepeatedBasisStopsExactlyWhenItRepeats) {
  // Past the first growth of the seen bases (256).
  for (int32_t columns : {3, 700}) {
    Problem p = OneRow(columns);
    Outcome out = Drive(p, Rotating, 1 << 20, [] {});
    EXPECT_EQ(out.result, ORVA_STEPS_CYCLING) << columns;
    // The slack, then each column once; the basis {x0} is the repeat.
    EXPECT_EQ(out.calls, columns + 1) << columns;
    EXPECT_EQ(out.changes, columns + 1) << columns;
    EXPECT_EQ(p.base[0], 1) << columns;
  }
}

// Offers x0 with the column (-1, 43) while the slacks are basic, then ends.
int32_t OffersShortStep(const int32_t*, const int32_t*, const double*, uint8_t* base,
                        const double*, const double*, uint8_t*, double* tableau, double*,
                        int32_t*, double* reduced) {
  if (base[0]) return ORV_ITER_OPTIMAL;
  for (int j = 0; j < 5; ++j) reduced[j] = 0.0;
  for (int k = 0; k < 10; ++k) tableau[k] = 0.0;
  reduced[0] = 1.0;
  tableau[0] = -1.0;
  tableau[1] = 43.0;
  return ORV_ITER_PIVOTED;
}

// (v + feas_tol) / 43 * 43 rounds below v = 4.81061e27: no row reaches the
// step, and the row that set it leaves (the first position holds no pivot).
TEST(DevexSteps, WhenRoundingKeepsEveryRowShortOfTheStepItsOwnRowLeaves) {
  Problem p(3, 2, {1, 0, 1, 0, 0, 1}, {1, 4.81061e27});
  p.base = {0, 1, 1, 0, 0};
  Outcome out = Drive(p, OffersShortStep, 10, [&] { p.SlackValues(); });
  EXPECT_EQ(out.result, ORVA_STEPS_PHASE_ENDS);
  EXPECT_EQ(out.changes, 1);
  EXPECT_EQ(p.base, (std::vector<uint8_t>{1, 1, 0, 0, 0}));
}

TEST(DevexSteps, TheCallLimitStopsBeforeACall) {
  Problem p = OneRow(5);
  Outcome out = Drive(p, Rotating, 3, [] {});
  EXPECT_EQ(out.result, ORVA_STEPS_CALL_LIMIT);
  EXPECT_EQ(out.calls, 3);
}

TEST(DevexSteps, TheExportsFailuresEndTheRunWithTheirCode) {
  for (int32_t code : {ORV_ITER_SINGULAR, ORV_ITER_REFUSED, ORV_ITER_NO_STORAGE}) {
    g_fake_code = code;
    Problem p = OneRow(2);
    Outcome out = Drive(p, FakeCode, 10, [] {});
    EXPECT_EQ(out.result, ORVA_STEPS_EXPORT_FAILED);
    EXPECT_EQ(out.detail, code);
    EXPECT_EQ(out.calls, 1);
  }
}

TEST(DevexSteps, NullOrNegativeArgumentsAndBadBasesAreRefused) {
  Problem p = OneRow(2);
  EXPECT_EQ(OrvaneDevexCreate(nullptr, &p.n, &p.m, p.cost.data(), p.base.data(),
                              p.columns.data(), p.b.data(), &p.phase, p.tableau.data(), &p.z,
                              &p.iterations, p.reduced.data(), p.values.data(), 0, 0, 0, 20),
            nullptr);
  int32_t negative = -1;
  EXPECT_EQ(OrvaneDevexCreate(IterSimplex2, &negative, &p.m, p.cost.data(), p.base.data(),
                              p.columns.data(), p.b.data(), &p.phase, p.tableau.data(), &p.z,
                              &p.iterations, p.reduced.data(), p.values.data(), 0, 0, 0, 20),
            nullptr);
  int64_t calls = 0, changes = 0;
  int32_t detail = 0;
  EXPECT_EQ(OrvaneDevexRun(nullptr, &calls, 10, &changes, &detail), ORVA_STEPS_BAD_CALL);
  OrvaneDevexFree(nullptr);

  // A pretend export that pivots on a Base of two flags for one row.
  g_fake_code = ORV_ITER_PIVOTED;
  p.base[0] = 1;
  p.reduced[1] = 1.0;
  EXPECT_EQ(Drive(p, FakeCode, 10, [] {}).result, ORVA_STEPS_BAD_CALL);
}

}  // namespace
