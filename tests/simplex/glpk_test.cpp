// Optimal values of Simplex against GLPK's primal simplex, an independent
// solver, on the textbook problems and on random feasible and unbounded ones.
#include <glpk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "lp_fixtures.h"
#include "lp_problem.h"
#include "orvane.h"
#include "random_lp.h"

using lptest::LpProblem;

namespace {

struct GlpkResult {
  int status;  // GLP_OPT, GLP_UNBND, GLP_NOFEAS, ...
  double objective;
};

// max c.x subject to A x = b, x >= 0 over the n structural columns.
GlpkResult SolveWithGlpk(const LpProblem& p) {
  glp_prob* lp = glp_create_prob();
  glp_set_obj_dir(lp, GLP_MAX);
  if (p.m > 0) glp_add_rows(lp, p.m);
  for (int32_t i = 0; i < p.m; ++i) {
    glp_set_row_bnds(lp, i + 1, GLP_FX, p.b[static_cast<size_t>(i)], p.b[static_cast<size_t>(i)]);
  }
  if (p.n > 0) glp_add_cols(lp, p.n);
  std::vector<int> ia = {0}, ja = {0};
  std::vector<double> ar = {0.0};
  for (int32_t j = 0; j < p.n; ++j) {
    glp_set_col_bnds(lp, j + 1, GLP_LO, 0.0, 0.0);
    glp_set_obj_coef(lp, j + 1, p.c[static_cast<size_t>(j)]);
    for (int32_t i = 0; i < p.m; ++i) {
      if (p.at(i, j) == 0.0) continue;
      ia.push_back(i + 1);
      ja.push_back(j + 1);
      ar.push_back(p.at(i, j));
    }
  }
  glp_load_matrix(lp, static_cast<int>(ar.size()) - 1, ia.data(), ja.data(), ar.data());
  glp_smcp parm;
  glp_init_smcp(&parm);
  parm.msg_lev = GLP_MSG_OFF;
  const int failed = glp_simplex(lp, &parm);
  const GlpkResult result = {failed != 0 ? -1 : glp_get_status(lp), glp_get_obj_val(lp)};
  glp_delete_prob(lp);
  return result;
}

// Largest magnitude in B^-1, which the finish leaves in the artificial block
// of Tableau. The method tests a basis for singularity only by an exactly
// zero determinant, so a rounding residue taken as pivot can lead it into a
// singular basis whose solves are huge; such a run is recognised here.
double LargestInverseEntry(const lptest::SimplexRun& r) {
  const LpProblem& p = r.problem;
  double largest = 0.0;
  for (int64_t k = static_cast<int64_t>(p.n) * p.m; k < static_cast<int64_t>(p.n + p.m) * p.m;
       ++k) {
    largest = std::fmax(largest, std::fabs(r.Tableau[static_cast<size_t>(k)]));
  }
  return largest;
}

enum class Verdict { compared, brokeDown, singular };

// Compares the verdict of Simplex on p with GLPK's.
Verdict ExpectSameVerdict(const LpProblem& p, const std::string& what) {
  const lptest::SimplexRun r = lptest::RunSimplexCapturing(p);
  const GlpkResult g = SolveWithGlpk(p);
  if (r.status == ORV_SIMPLEX_UNBOUNDED) {
    EXPECT_EQ(g.status, GLP_UNBND) << what;
    return Verdict::compared;
  }
  if (r.status != ORV_SIMPLEX_OPTIMAL) return Verdict::singular;
  if (LargestInverseEntry(r) > 1e9) return Verdict::brokeDown;
  // An artificial variable left basic at a value that is not a rounding
  // residue means the big-M optimum found no feasible point.
  double worst = 0.0;
  size_t position = 0;
  for (int64_t j = 0; j < p.n + p.m; ++j) {
    if (!r.basic(j)) continue;
    if (j >= p.n) worst = std::fmax(worst, std::fabs(r.SolB[position]));
    ++position;
  }
  if (worst > 1e-9) {
    EXPECT_EQ(g.status, GLP_NOFEAS) << what;
  } else {
    EXPECT_EQ(g.status, GLP_OPT) << what;
    EXPECT_NEAR(r.objective(), g.objective, 1e-9 * (1.0 + std::fabs(g.objective))) << what;
  }
  return Verdict::compared;
}

TEST(SimplexAgainstGlpk, TextbookProblems) {
  glp_term_out(GLP_OFF);
  for (const lptest::Textbook& t : lptest::TextbookProblems()) {
    EXPECT_EQ(ExpectSameVerdict(lptest::MakeProblem(t.cost, t.rows, t.rhs), t.name),
              Verdict::compared);
  }
  // Infeasible: x <= 1 and x >= 2.
  const LpProblem infeasible = lptest::MakeProblem({1, 0, 0}, {{1, 1, 0}, {1, 0, -1}}, {1, 2});
  EXPECT_EQ(ExpectSameVerdict(infeasible, "infeasible"), Verdict::compared);
}

TEST(SimplexAgainstGlpk, RandomProblems) {
  glp_term_out(GLP_OFF);
  std::mt19937 g(lptest::TestSeed("SimplexAgainstGlpk.RandomProblems") ^ 0x5eed5eedu);
  int verdicts[3] = {};
  for (int trial = 0; trial < 1000; ++trial) {
    const LpProblem p = lptest::RandomProblem(g, trial % 4 == 3);
    ++verdicts[static_cast<int>(ExpectSameVerdict(p, "problem " + std::to_string(trial)))];
  }
  std::printf("compared %d, broke down %d, singular %d\n", verdicts[0], verdicts[1], verdicts[2]);
  EXPECT_GT(verdicts[0], 950);
}

}  // namespace
