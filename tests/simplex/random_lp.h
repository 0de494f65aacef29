// Random linear programmes for the randomized tests, and their seed.
#ifndef ORVANE_TESTS_SIMPLEX_RANDOM_LP_H
#define ORVANE_TESTS_SIMPLEX_RANDOM_LP_H

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "lp_problem.h"
#include "support/seed.h"

namespace lptest {

// The seed of a randomized test (see support/seed.h), as std::mt19937 takes it.
inline uint32_t TestSeed(const char* test) {
  return static_cast<uint32_t>(orvtest::TestSeed(test));
}

// A draw in [lo, hi], computed the same way by every standard library.
inline int32_t Draw(std::mt19937& g, int32_t lo, int32_t hi) {
  return lo + static_cast<int32_t>(g() % static_cast<uint32_t>(hi - lo + 1));
}

// A feasible problem: integer (or, one time in three, fractional) entries,
// about a third of them 0, b = A x0 for a random x0 >= 0, a slack column for
// about half the rows and some rows negated (negative right-hand sides).
// With `unbounded`, one more column of positive cost that the slacks can
// absorb without limit: the problem then has no finite optimum. Otherwise a
// last row puts a budget on the structural variables, so that the problem
// has a finite optimum.
inline LpProblem RandomProblem(std::mt19937& g, bool unbounded) {
  const int32_t m = Draw(g, 1, 6);
  const int32_t structural = Draw(g, 1, 8);
  const bool fractional = Draw(g, 0, 2) == 0;
  auto entry = [&]() -> double {
    if (Draw(g, 0, 2) == 0) return 0.0;
    const double whole = Draw(g, -4, 4);
    return fractional ? whole + Draw(g, -7, 7) / 8.0 + Draw(g, -5, 5) / 3.0 : whole;
  };

  std::vector<std::vector<double>> rows(static_cast<size_t>(m));
  std::vector<double> cost, value;
  for (int32_t j = 0; j < structural; ++j) {
    cost.push_back(Draw(g, -5, 5));
    value.push_back(Draw(g, 0, 3));
    for (auto& row : rows) row.push_back(entry());
  }
  std::vector<bool> slack(static_cast<size_t>(m));
  for (int32_t i = 0; i < m; ++i) {
    slack[static_cast<size_t>(i)] = Draw(g, 0, 1) == 1;
    if (!slack[static_cast<size_t>(i)]) continue;
    cost.push_back(0.0);
    value.push_back(Draw(g, 0, 2));
    for (int32_t r = 0; r < m; ++r) rows[static_cast<size_t>(r)].push_back(r == i ? 1.0 : 0.0);
  }
  if (unbounded) {
    cost.push_back(Draw(g, 1, 5));
    value.push_back(0.0);
    for (int32_t r = 0; r < m; ++r) {
      rows[static_cast<size_t>(r)].push_back(slack[static_cast<size_t>(r)] ? -Draw(g, 0, 3) : 0.0);
    }
  }
  if (!unbounded) {
    // Bounded: the structural variables share a budget row with its own slack.
    rows.emplace_back(cost.size(), 0.0);
    for (int32_t j = 0; j < structural; ++j) rows.back()[static_cast<size_t>(j)] = 1.0;
    for (auto& row : rows) row.push_back(&row == &rows.back() ? 1.0 : 0.0);
    cost.push_back(0.0);
    value.push_back(Draw(g, 0, 2));
  }
  const int32_t rowCount = static_cast<int32_t>(rows.size());
  std::vector<double> rhs(static_cast<size_t>(rowCount), 0.0);
  for (int32_t i = 0; i < rowCount; ++i) {
    auto& row = rows[static_cast<size_t>(i)];
    double& sum = rhs[static_cast<size_t>(i)];
    for (size_t j = 0; j < row.size(); ++j) sum += row[j] * value[j];
    if (Draw(g, 0, 3) == 0) {
      for (double& a : row) a = -a;
      sum = -sum;
    }
  }
  return MakeProblem(cost, rows, rhs);
}

}  // namespace lptest

#endif
