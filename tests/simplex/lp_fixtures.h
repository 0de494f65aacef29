// Named problems shared by the tests of Simplex and IterSimplex2.
#ifndef ORVANE_TESTS_SIMPLEX_LP_FIXTURES_H
#define ORVANE_TESTS_SIMPLEX_LP_FIXTURES_H

#include <cmath>
#include <cstdint>
#include <vector>

#include "lp_problem.h"
#include "orvane.h"

namespace lptest {

// Textbook problems with their known optima. Iterations are the changes of
// basis that these pricing and ratio rules make, counted by hand.
struct Textbook {
  const char* name;
  std::vector<double> cost;
  std::vector<std::vector<double>> rows;
  std::vector<double> rhs;
  int32_t status;
  double objective;              // when status is 0
  std::vector<double> solution;  // structural values, when status is 0
  int32_t iterations;
};

inline std::vector<Textbook> TextbookProblems() {
  return {// max 3x + 5y: x <= 4, 2y <= 12, 3x + 2y <= 18, with slacks s1..s3.
          Textbook{"slacks",
                   {3, 5, 0, 0, 0},
                   {{1, 0, 1, 0, 0}, {0, 2, 0, 1, 0}, {3, 2, 0, 0, 1}},
                   {4, 12, 18},
                   ORV_SIMPLEX_OPTIMAL,
                   36.0,
                   {2, 6, 2, 0, 0},
                   3},
          // min x + y: x + 2y >= 4, 3x + y >= 3, written with surplus columns
          // and the rows negated: -x - 2y + s1 = -4, -3x - y + s2 = -3.
          Textbook{"surplus",
                   {-1, -1, 0, 0},
                   {{-1, -2, 1, 0}, {-3, -1, 0, 1}},
                   {-4, -3},
                   ORV_SIMPLEX_OPTIMAL,
                   -2.2,
                   {0.4, 1.8, 0, 0},
                   2},
          // max 2x + y: x + y <= 4, x <= 4, y <= 3; (4, 0) is degenerate and x's
          // two rows tie at ratio 4.
          Textbook{"degenerate",
                   {2, 1, 0, 0, 0},
                   {{1, 1, 1, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}},
                   {4, 4, 3},
                   ORV_SIMPLEX_OPTIMAL,
                   8.0,
                   {4, 0, 0, 0, 3},
                   3},
          // max x + y: x - y <= 1.
          Textbook{"unbounded", {1, 1, 0}, {{1, -1, 1}}, {1}, ORV_SIMPLEX_UNBOUNDED, 0, {}, 1}};
}

// m rows: row 0 is x_0/1 + x_1/2 + ... + x_{K-1}/2^(K-1) = 1 with costs
// c_k = k/2^k, on which each change of basis moves to the next x_k (a chain
// of K changes). Rows 1 .. m-1 hold one variable y_i each, with right-hand
// side -1 when `infeasible` (no y_i >= 0 fits) and 1 otherwise.
inline LpProblem ChainProblem(int32_t K, int32_t m, bool infeasible) {
  std::vector<double> cost;
  std::vector<std::vector<double>> rows(static_cast<size_t>(m));
  for (int32_t k = 0; k < K; ++k) {
    cost.push_back(k * std::ldexp(1.0, -k));
    rows[0].push_back(std::ldexp(1.0, -k));
    for (int32_t i = 1; i < m; ++i) rows[static_cast<size_t>(i)].push_back(0.0);
  }
  std::vector<double> rhs = {1.0};
  for (int32_t i = 1; i < m; ++i) {
    cost.push_back(0.0);
    for (int32_t r = 0; r < m; ++r) rows[static_cast<size_t>(r)].push_back(r == i ? 1.0 : 0.0);
    rhs.push_back(infeasible ? -1.0 : 1.0);
  }
  return MakeProblem(cost, rows, rhs);
}

// Beale's cycling example in Chvatal's form: max 10x1 - 57x2 - 9x3 - 24x4,
// two degenerate rows and x1 <= 1, slacks x5, x6, x7. With the largest
// reduced cost entering and the lowest index leaving on ties, the slack
// basis returns after six changes. As costs, rows and right-hand sides, for
// the problems built around it.
struct BealeData {
  std::vector<double> cost = {10, -57, -9, -24, 0, 0, 0};
  std::vector<std::vector<double>> rows = {
      {0.5, -5.5, -2.5, 9, 1, 0, 0}, {0.5, -1.5, -0.5, 1, 0, 1, 0}, {1, 0, 0, 0, 0, 0, 1}};
  std::vector<double> rhs = {0, 0, 1};
};

inline LpProblem CyclingProblem() {
  const BealeData d;
  return MakeProblem(d.cost, d.rows, d.rhs);
}

// Rounding leaves 1.1e-16 where x2's column is 0 in the basis {x0, x1, x3};
// the ratio test takes that row and the next basis matrix has a zero row.
inline LpProblem RoundingResidueProblem() {
  return MakeProblem({4, -2, 0, 3, 5}, {{-1, -1, 0, 1, -2}, {-2, 0, 0, 0, -3}, {3, -3, 1, 2, 0}},
                     {3, -1, 1});
}

// Beale's example with more columns or rows around it: `padding` zero
// columns of cost -1 (never worth entering; they raise the stage-two bound
// C(n, 3) to millions), or a fourth row holding a chain of `chain` changes
// that the solve makes before it enters the cycle.
inline LpProblem BealeWithin(int32_t padding, int32_t chain) {
  BealeData d;
  std::vector<double>& cost = d.cost;
  std::vector<std::vector<double>>& rows = d.rows;
  std::vector<double>& rhs = d.rhs;
  for (int32_t k = 0; k < padding; ++k) {
    cost.push_back(-1.0);
    for (auto& row : rows) row.push_back(0.0);
  }
  if (chain > 0) {
    rows.emplace_back(cost.size(), 0.0);
    rhs.push_back(1.0);
    for (int32_t k = 0; k < chain; ++k) {
      cost.push_back(100.0 * k * std::ldexp(1.0, -k));
      for (auto& row : rows) row.push_back(&row == &rows.back() ? std::ldexp(1.0, -k) : 0.0);
    }
  }
  return MakeProblem(cost, rows, rhs);
}

// Beale's example below `rows` more rows y_i = 1, each with a variable of its
// own, which make stage one (3m+1 changes) long enough to go round Beale's
// cycle many times; with `infeasible`, the last of them reads y = -1 and
// keeps its artificial variable basic.
inline LpProblem BealeInStageOne(int32_t rows, bool infeasible) {
  BealeData d;
  std::vector<double>& cost = d.cost;
  std::vector<std::vector<double>>& table = d.rows;
  std::vector<double>& rhs = d.rhs;
  for (int32_t i = 0; i < rows; ++i) {
    for (auto& row : table) row.push_back(0.0);
    cost.push_back(0.0);
    table.emplace_back(cost.size(), 0.0);
    table.back().back() = 1.0;
    rhs.push_back(infeasible && i == rows - 1 ? -1.0 : 1.0);
  }
  return MakeProblem(cost, table, rhs);
}

// Rows 0 to 2 as found by a random search, row 3 a chain of nine changes
// that carries the solve past stage one (13 changes for m = 4): the basis
// matrix of the 15th iteration has a zero row.
inline LpProblem StageTwoZeroRowProblem() {
  std::vector<double> cost = {7, 7, -3, 4, -3};
  std::vector<std::vector<double>> rows = {
      {-1, -3, 0, 0, 2}, {0, -3, 0, -2, 0}, {3, -1, -2, 1, -1}, {0, 0, 0, 0, 0}};
  for (int k = 0; k < 9; ++k) {
    cost.push_back(588.0 * k * std::ldexp(1.0, -k));
    for (int i = 0; i < 3; ++i) rows[static_cast<size_t>(i)].push_back(0.0);
    rows[3].push_back(std::ldexp(1.0, -k));
  }
  return MakeProblem(cost, rows, {-1, -3, 3, 1});
}

}  // namespace lptest

#endif
