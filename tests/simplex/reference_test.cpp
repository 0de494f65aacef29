// Both exports against a plain reference of the method written out here,
// on random feasible and unbounded problems: every output compared bit for
// bit. The reference shares nothing with the library but LUdcmp, whose
// solve() it calls once per column; the library prices many columns at once
// in vector lanes and threads, so the comparison runs at every register
// width and at several thread counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lib/ludcmp.h"
#include "lib/matrix.h"
#include "lib/vector.h"
#include "lp_fixtures.h"
#include "lp_problem.h"
#include "orvane.h"
#include "random_lp.h"
#include "scoped_env.h"

using lptest::LpProblem;

namespace {

// The factorised basis of one iteration: its variables in ascending index,
// their costs and the matrix of their columns.
struct Basis {
  std::vector<int64_t> index;
  std::vector<double> cost;
  orvane::Matrix<double> B;

  Basis(const LpProblem& p, const std::vector<uint8_t>& flags) : B(p.m, p.m) {
    for (int64_t k = 0; static_cast<int32_t>(index.size()) < p.m; ++k) {
      if (flags[static_cast<size_t>(k)] == 0) continue;
      for (int32_t r = 0; r < p.m; ++r) B[r][index.size()] = p.at(r, k);
      index.push_back(k);
      cost.push_back(p.c[static_cast<size_t>(k)]);
    }
  }
};

std::vector<double> SolveFor(const orvane::LUdcmp& lu, const orvane::Vector<double>& rhs) {
  orvane::Vector<double> x(rhs.length());
  lu.solve(rhs, x);
  std::vector<double> out;
  for (int32_t t = 0; t < x.length(); ++t) out.push_back(x[t]);
  return out;
}

// B^-1 times column j of A.
std::vector<double> Solve(const orvane::LUdcmp& lu, const LpProblem& p, int64_t j) {
  orvane::Vector<double> column(p.m);
  for (int32_t r = 0; r < p.m; ++r) column[r] = p.at(r, j);
  return SolveFor(lu, column);
}

std::vector<double> BasicValues(const orvane::LUdcmp& lu, const LpProblem& p) {
  orvane::Vector<double> rhs(p.m);
  for (int32_t r = 0; r < p.m; ++r) rhs[r] = p.b[static_cast<size_t>(r)];
  return SolveFor(lu, rhs);
}

double ReducedCost(const LpProblem& p, const Basis& basis, int64_t j,
                   const std::vector<double>& x) {
  double d = p.c[static_cast<size_t>(j)];
  for (size_t t = 0; t < x.size(); ++t) d = d - basis.cost[t] * x[t];
  return d;
}

// Position leaving for the entering column alpha, or -1.
int32_t Leaving(const std::vector<double>& alpha, const std::vector<double>& x) {
  int32_t leave = -1;
  double best = 0.0;
  for (size_t t = 0; t < alpha.size(); ++t) {
    if (alpha[t] > 0.0 && (leave < 0 || best > x[t] / alpha[t])) {
      leave = static_cast<int32_t>(t);
      best = x[t] / alpha[t];
    }
  }
  return leave;
}

// Flags enter, then clears the flag of the row the ratio test picks in its
// column of tableau; false when no row limits it.
bool Pivot(int64_t enter, const Basis& basis, const std::vector<double>& tableau,
           const std::vector<double>& values, std::vector<uint8_t>& flags) {
  const size_t m = values.size();
  flags[static_cast<size_t>(enter)] = 1;
  const std::vector<double> alpha(tableau.begin() + static_cast<std::ptrdiff_t>(enter * m),
                                  tableau.begin() + static_cast<std::ptrdiff_t>((enter + 1) * m));
  const int32_t leave = Leaving(alpha, values);
  if (leave < 0) return false;
  flags[static_cast<size_t>(basis.index[static_cast<size_t>(leave)])] = 0;
  return true;
}

// ---- Simplex, written out -------------------------------------------------

int32_t ReferenceIteration(lptest::SimplexRun& s) {
  LpProblem& p = s.problem;
  const Basis basis(p, s.Base);
  const orvane::LUdcmp lu(basis.B);
  if (lu.determinant() == 0.0) return 1;
  int64_t enter = -1;
  double best = 0.0;
  for (int64_t j = 0; j < p.n; ++j) {
    if (s.Base[static_cast<size_t>(j)] != 0) continue;
    const std::vector<double> x = Solve(lu, p, j);
    const double d = ReducedCost(p, basis, j, x);
    s.ReducedCost[static_cast<size_t>(j)] = d;
    if (d > best) {
      enter = j;
      best = d;
    }
    for (int32_t t = 0; t < p.m; ++t) s.Tableau[static_cast<size_t>(j * p.m + t)] = x[t];
  }
  const std::vector<double> values = BasicValues(lu, p);
  for (int32_t t = 0; t < p.m; ++t) s.SolB[static_cast<size_t>(t)] = values[t];
  if (enter < 0) return 0;
  return Pivot(enter, basis, s.Tableau, values, s.Base) ? 3 : 2;
}

int32_t ReferenceFinish(lptest::SimplexRun& s) {
  LpProblem& p = s.problem;
  double objective = 0.0;
  for (int32_t j = 0, k = 0; j < p.n; ++j) {
    if (s.Base[static_cast<size_t>(j)] != 0) objective = objective + p.c[j] * s.SolB[k++];
  }
  s.SolB[static_cast<size_t>(p.m)] = objective;
  const Basis basis(p, s.Base);
  for (int64_t k : basis.index) s.ReducedCost[static_cast<size_t>(k)] = 0.0;
  const orvane::LUdcmp lu(basis.B);
  if (lu.determinant() == 0.0) return 1;
  for (int32_t l = 0; l < p.m; ++l) {
    const std::vector<double> x = Solve(lu, p, p.n + l);
    for (int32_t t = 0; t < p.m; ++t) s.Tableau[static_cast<size_t>((p.n + l) * p.m + t)] = x[t];
  }
  return 0;
}

// C(n, m) by Pascal's triangle, saturating at `top`.
int64_t Binomial(int32_t n, int32_t m, int64_t top) {
  std::vector<int64_t> row(static_cast<size_t>(n) + 1, 0);
  row[0] = 1;
  for (int32_t i = 1; i <= n; ++i) {
    for (int32_t k = i; k > 0; --k) row[k] = std::min(top, row[k] + row[k - 1]);
  }
  return m <= n ? row[static_cast<size_t>(m)] : 0;
}

// The whole solve, with the same starting contents of the outputs as
// lptest::RunSimplex gives them.
lptest::SimplexRun ReferenceSimplex(const LpProblem& original) {
  lptest::SimplexRun s = lptest::PrepareSimplexRun(original);
  LpProblem& p = s.problem;
  double cmax = 1000000.0;
  for (int32_t j = 0; j < p.n; ++j) {
    cmax = p.c[j] > cmax ? p.c[j] : cmax;
    s.Base[j] = 0;
  }
  for (int32_t i = 0; i < p.m; ++i) {
    p.at(i, p.n + i) = p.b[i] < 0 ? -1.0 : 1.0;
    p.c[p.n + i] = -p.n * cmax;
    s.Base[p.n + i] = 1;
  }
  s.Base[p.n + p.m] = 255;

  int32_t stage = 1;
  int32_t code = 3;
  try {
    for (s.Iter = 0; s.Iter <= 3 * p.m; ++s.Iter) {
      code = ReferenceIteration(s);
      if (code != 3) break;
    }
    if (code == 3) {
      s.Iter = 3 * p.m;  // 3m + 1 changes made
      bool artificial = false;
      for (int32_t i = 0; i < p.m; ++i) artificial = artificial || s.Base[p.n + i] != 0;
      if (artificial) {
        s.status = 3;
        return s;
      }
      stage = 2;
      // Cycling: the k-th basis of stage two (the first is number 0) equals
      // number 2^j - 1, the last such number below k; then the basis before
      // it is returned. Or the bound C(n, m) is reached.
      std::vector<std::vector<uint8_t>> seen = {s.Base};
      const int64_t bound = Binomial(p.n, p.m, INT32_MAX - s.Iter);
      for (int64_t call = 0; call < bound && code == 3; ++call) {
        ++s.Iter;
        code = ReferenceIteration(s);
        if (code != 3) break;
        const size_t k = seen.size();
        size_t saved = 0;
        while (2 * saved + 1 < k) saved = 2 * saved + 1;
        seen.push_back(s.Base);
        if (s.Base == seen[saved]) break;
      }
      if (code == 3) s.Base = seen[seen.size() - 2];
    }
    if (code == 0) {
      stage = 3;
      s.status = ReferenceFinish(s);
    } else {
      s.status = code == 1 ? (stage == 1 ? 1 : 4) : code == 2 ? 2 : 5;
    }
  } catch (int) {
    s.status = stage == 2 ? 4 : 1;
  }
  return s;
}

void ExpectSameRun(const lptest::SimplexRun& got, const lptest::SimplexRun& want,
                   const std::string& what) {
  EXPECT_EQ(got.status, want.status) << what;
  EXPECT_EQ(got.Iter, want.Iter) << what;
  EXPECT_EQ(got.Base, want.Base) << what;
  EXPECT_TRUE(lptest::SameBits(got.problem.c, want.problem.c)) << what;
  EXPECT_TRUE(lptest::SameBits(got.problem.A, want.problem.A)) << what;
  EXPECT_TRUE(lptest::SameBits(got.Tableau, want.Tableau)) << what;
  EXPECT_TRUE(lptest::SameBits(got.ReducedCost, want.ReducedCost)) << what;
  EXPECT_TRUE(lptest::SameBits(got.SolB, want.SolB)) << what;
}

// ---- IterSimplex2, written out --------------------------------------------

int32_t ReferenceStep(lptest::TwoPhaseRun& r) {
  const LpProblem& p = r.problem;
  try {
    const Basis basis(p, r.Base);
    const orvane::LUdcmp lu(basis.B);
    if (lu.determinant() == 0.0) return 1;
    int64_t enter = -1;
    double best = 0.0;
    size_t position = 0;
    for (int64_t j = 0; j < p.n + p.m; ++j) {
      std::vector<double> x(static_cast<size_t>(p.m), 0.0);
      double d = 0.0;
      if (r.Base[static_cast<size_t>(j)] != 0) {
        x[position++] = 1.0;
      } else {
        x = Solve(lu, p, j);
        d = ReducedCost(p, basis, j, x);
        if (d > best && j < p.n) {
          enter = j;
          best = d;
        }
      }
      r.ReducedCost[static_cast<size_t>(j)] = d;
      for (int32_t t = 0; t < p.m; ++t) r.Tableau[static_cast<size_t>(j * p.m + t)] = x[t];
    }
    const std::vector<double> values = BasicValues(lu, p);
    double z = 0.0;
    for (int32_t t = 0; t < p.m; ++t) z = z + basis.cost[t] * values[t];
    r.Z = z;
    if (enter < 0) {
      if (r.Phase != 0) return 0;
      for (int32_t i = 0; i < p.m; ++i) {
        if (r.Base[static_cast<size_t>(p.n + i)] != 0) return 2;
      }
      ++r.Iter;
      r.Phase = 1;
      return 3;
    }
    if (!Pivot(enter, basis, r.Tableau, values, r.Base)) return 4;
    ++r.Iter;
    return 5;
  } catch (int) {
    return 1;
  }
}

TEST(SimplexReference, RandomProblemsBitForBit) {
  std::mt19937 g(lptest::TestSeed("SimplexReference.RandomProblemsBitForBit"));
  int statuses[8] = {};
  for (int trial = 0; trial < 600; ++trial) {
    const LpProblem p = lptest::RandomProblem(g, trial % 3 == 2);
    const std::string what = "problem " + std::to_string(trial);
    const lptest::SimplexRun got = lptest::RunSimplexCapturing(p);
    testing::internal::CaptureStdout();
    const lptest::SimplexRun want = ReferenceSimplex(p);
    ExpectSameRun(got, want, what);
    EXPECT_EQ(got.printed, testing::internal::GetCapturedStdout()) << what;  // the reports
    if (got.status >= 0 && got.status < 8) ++statuses[got.status];
  }
  // The problems reach the optimum and the unbounded ray, not only failures.
  EXPECT_GT(statuses[ORV_SIMPLEX_OPTIMAL], 250);
  EXPECT_GT(statuses[ORV_SIMPLEX_UNBOUNDED], 100);
}

TEST(SimplexReference, CyclingBitForBit) {
  const lptest::SimplexRun got = lptest::RunSimplex(lptest::CyclingProblem());
  ASSERT_EQ(got.status, ORV_SIMPLEX_ITERATION_LIMIT);
  ExpectSameRun(got, ReferenceSimplex(lptest::CyclingProblem()), "Beale");
}

TEST(IterSimplex2Reference, RandomRunsBitForBitAtEveryCall) {
  std::mt19937 g(lptest::TestSeed("IterSimplex2Reference.RandomRunsBitForBitAtEveryCall"));
  int ends[8] = {};
  for (int trial = 0; trial < 300; ++trial) {
    const LpProblem p = lptest::RandomProblem(g, trial % 3 == 2);
    lptest::TwoPhaseRun got = lptest::StartPhaseOne(p);
    lptest::TwoPhaseRun want = got;
    for (int call = 0; call < 100; ++call) {
      const std::string what =
          "problem " + std::to_string(trial) + ", call " + std::to_string(call);
      testing::internal::CaptureStdout();
      const int32_t code = got.call();
      const std::string printed = testing::internal::GetCapturedStdout();
      testing::internal::CaptureStdout();
      const int32_t expected = ReferenceStep(want);
      ASSERT_EQ(printed, testing::internal::GetCapturedStdout()) << what;
      ASSERT_EQ(code, expected) << what;
      ASSERT_EQ(got.Base, want.Base) << what;
      ASSERT_EQ(got.Phase, want.Phase) << what;
      ASSERT_EQ(got.Iter, want.Iter) << what;
      ASSERT_TRUE(lptest::SameBits({got.Z}, {want.Z})) << what;
      ASSERT_TRUE(lptest::SameBits(got.Tableau, want.Tableau)) << what;
      ASSERT_TRUE(lptest::SameBits(got.ReducedCost, want.ReducedCost)) << what;
      if (code == ORV_ITER_PHASE_ONE_DONE) {
        lptest::UsePhaseTwoCosts(got, p);
        lptest::UsePhaseTwoCosts(want, p);
      } else if (code != ORV_ITER_PIVOTED) {
        ++ends[code];
        break;
      }
    }
  }
  EXPECT_GT(ends[ORV_ITER_OPTIMAL], 100);
  EXPECT_GT(ends[ORV_ITER_UNBOUNDED], 40);
}

// ---- Every register width and thread count ------------------------------

// The settings compared: every width this machine has, at 1, 3 and 8
// threads (the team is capped by the machine's cores).
struct Setting {
  const char* simd;
  const char* threads;
};

std::vector<Setting> Settings() {
  std::vector<Setting> settings;
  const char* widths[] = {"portable", "avx2", "avx512"};
  for (const char* w : widths) {
    for (const char* t : {"1", "3", "8"}) settings.push_back({w, t});
  }
  return settings;
}

std::string Describe(const Setting& s) {
  return std::string("ORVANE_SIMD=") + s.simd + " ORVANE_NUM_THREADS=" + s.threads;
}

// m equality rows over `structural` dense columns with small integer
// entries, b = A x0 for a random x0 >= 0: the bases are mostly structural,
// so the factors are dense, and with m = 100 and 600 columns the pricing of
// an iteration is large enough to be shared among threads.
LpProblem DenseEqualityProblem(std::mt19937& g, int32_t m, int32_t structural) {
  std::vector<std::vector<double>> rows(static_cast<size_t>(m));
  std::vector<double> cost, x0;
  for (int32_t j = 0; j < structural; ++j) {
    cost.push_back(lptest::Draw(g, -9, 9));
    x0.push_back(lptest::Draw(g, 0, 1));
    for (auto& row : rows) row.push_back(lptest::Draw(g, -4, 4));
  }
  std::vector<double> rhs;
  for (const auto& row : rows) {
    double sum = 0.0;
    for (size_t j = 0; j < row.size(); ++j) sum += row[j] * x0[j];
    rhs.push_back(sum);
  }
  return lptest::MakeProblem(cost, rows, rhs);
}

// A problem whose structural columns 0 and 2 are all zero, with a cost of
// their own: they are priced (and never limited) like any other column.
LpProblem ZeroColumnsProblem() {
  return lptest::MakeProblem({-1, 2, -3, 1, 0},
                             {{0, 1, 0, 1, 1}, {0, 2, 0, -1, 0}}, {3, 1});
}

TEST(SimplexReference, EveryWidthAndThreadCountGivesTheSameBits) {
  std::mt19937 g(lptest::TestSeed("SimplexReference.EveryWidthAndThreadCountGivesTheSameBits"));
  std::vector<std::pair<std::string, LpProblem>> problems = {
      {"zero columns", ZeroColumnsProblem()},
      {"singular in stage one", lptest::RoundingResidueProblem()},
      {"artificial basic", lptest::ChainProblem(12, 2, true)},
      {"singular in stage two", lptest::StageTwoZeroRowProblem()},
      {"Beale", lptest::CyclingProblem()},
      {"Beale padded", lptest::BealeWithin(300, 0)},
      {"Beale after a chain", lptest::BealeWithin(0, 5)},
      {"Beale round and round in stage one", lptest::BealeInStageOne(12, false)},
      {"Beale in stage one, an artificial basic", lptest::BealeInStageOne(12, true)},
      {"dense 100 x 600", DenseEqualityProblem(g, 100, 600)},
  };
  for (int trial = 0; trial < 40; ++trial) {
    problems.push_back({"random " + std::to_string(trial), lptest::RandomProblem(g, trial % 3 == 2)});
  }
  bool seen[8] = {};
  for (const auto& named : problems) {
    testing::internal::CaptureStdout();
    const lptest::SimplexRun want = ReferenceSimplex(named.second);
    const std::string printed = testing::internal::GetCapturedStdout();
    if (want.status >= 0 && want.status < 8) seen[want.status] = true;
    for (const Setting& setting : Settings()) {
      const lptest::ScopedEnv simd("ORVANE_SIMD", setting.simd);
      const lptest::ScopedEnv threads("ORVANE_NUM_THREADS", setting.threads);
      const lptest::SimplexRun got = lptest::RunSimplexCapturing(named.second);
      ExpectSameRun(got, want, named.first + ", " + Describe(setting));
      EXPECT_EQ(got.printed, printed) << named.first;
    }
  }
  for (int status = 0; status <= 5; ++status) EXPECT_TRUE(seen[status]) << "status " << status;
}

TEST(IterSimplex2Reference, EveryWidthAndThreadCountGivesTheSameBits) {
  std::mt19937 g(lptest::TestSeed("IterSimplex2Reference.EveryWidthAndThreadCountGivesTheSameBits"));
  std::vector<lptest::TwoPhaseRun> starts;
  for (int trial = 0; trial < 20; ++trial) {
    starts.push_back(lptest::StartPhaseOne(lptest::RandomProblem(g, trial % 3 == 2)));
  }
  // Dense: phase two from a basis of m structural columns, so that every
  // call solves 600 columns against dense factors.
  const LpProblem dense = DenseEqualityProblem(g, 100, 600);
  lptest::TwoPhaseRun run = lptest::StartPhaseOne(dense);
  std::fill(run.Base.begin(), run.Base.end(), 0);
  for (int32_t j = 0; j < dense.m; ++j) run.Base[static_cast<size_t>(5 * j)] = 1;
  lptest::UsePhaseTwoCosts(run, dense);
  run.Phase = 1;
  starts.push_back(run);
  // Order 400: the basis factorisation itself is shared among the call's
  // threads.
  const LpProblem large = DenseEqualityProblem(g, 400, 440);
  lptest::TwoPhaseRun largeRun = lptest::StartPhaseOne(large);
  std::fill(largeRun.Base.begin(), largeRun.Base.end(), 0);
  for (int32_t j = 0; j < large.m; ++j) largeRun.Base[static_cast<size_t>(j)] = 1;
  lptest::UsePhaseTwoCosts(largeRun, large);
  largeRun.Phase = 1;
  starts.push_back(largeRun);
  starts.push_back(lptest::StartPhaseOne(ZeroColumnsProblem()));

  for (size_t k = 0; k < starts.size(); ++k) {
    // The reference's run, call by call, until it ends or 6 calls.
    std::vector<lptest::TwoPhaseRun> want = {starts[k]};
    std::vector<int32_t> codes;
    while (codes.size() < 6 && (codes.empty() || codes.back() == ORV_ITER_PIVOTED)) {
      lptest::TwoPhaseRun next = want.back();
      codes.push_back(ReferenceStep(next));
      want.push_back(next);
    }
    for (const Setting& setting : Settings()) {
      const lptest::ScopedEnv simd("ORVANE_SIMD", setting.simd);
      const lptest::ScopedEnv threads("ORVANE_NUM_THREADS", setting.threads);
      lptest::TwoPhaseRun got = starts[k];
      for (size_t call = 0; call < codes.size(); ++call) {
        const std::string what = "start " + std::to_string(k) + ", call " +
                                 std::to_string(call) + ", " + Describe(setting);
        testing::internal::CaptureStdout();
        ASSERT_EQ(got.call(), codes[call]) << what;
        testing::internal::GetCapturedStdout();
        const lptest::TwoPhaseRun& w = want[call + 1];
        ASSERT_EQ(got.Base, w.Base) << what;
        ASSERT_EQ(got.Phase, w.Phase) << what;
        ASSERT_EQ(got.Iter, w.Iter) << what;
        ASSERT_TRUE(lptest::SameBits({got.Z}, {w.Z})) << what;
        ASSERT_TRUE(lptest::SameBits(got.Tableau, w.Tableau)) << what;
        ASSERT_TRUE(lptest::SameBits(got.ReducedCost, w.ReducedCost)) << what;
      }
    }
  }
}

}  // namespace
