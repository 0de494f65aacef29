// Simplex and IterSimplex2 on small fuzzed programmes (the exact pricing and
// ratio rules can cycle, and the stage-two bound C(n, m) stays small only for
// small n). Codes stay in range, refused and failed calls write nothing, the
// basis keeps m flags (m+1 when unbounded), and an optimal basis of Simplex
// prices nothing above zero. On integer data whose optimal basis matrix is
// nonsingular in exact arithmetic, the basic values also solve A x = b and
// give the objective SolB[m]; see ExactlySingular for what is let through.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "orvane.h"

namespace {

using Reals = std::vector<double>;
using Flags = std::vector<uint8_t>;

// Small integers (well-conditioned bases, whose residuals can be checked),
// or now and then an arbitrary real.
double DrawValue(FuzzedDataProvider& in, bool integral) {
  const int8_t v = static_cast<int8_t>(in.ConsumeIntegral<uint8_t>());
  if (integral || v > -120) return v % 5;
  return in.ConsumeFloatingPointInRange<double>(-1e6, 1e6);
}

struct Sizes {
  int32_t n, m;
  size_t columns, rows;  // what the arrays are sized for
};

// Whether a small integer matrix (row-major, k x k) is singular, decided exactly:
// fraction-free (Bareiss) elimination in 64-bit integers, whose every
// intermediate value is a minor of the matrix (at most 4! * 4^4 here).
bool ExactlySingular(int k, const std::vector<double>& rowMajor) {
  std::vector<int64_t> a(rowMajor.begin(), rowMajor.end());
  int64_t previous = 1;
  for (int p = 0; p < k; ++p) {
    int pivot = p;
    while (pivot < k && a[pivot * k + p] == 0) ++pivot;
    if (pivot == k) return true;
    if (pivot != p) {
      for (int j = 0; j < k; ++j) std::swap(a[p * k + j], a[pivot * k + j]);
    }
    for (int i = p + 1; i < k; ++i) {
      for (int j = p + 1; j < k; ++j) {
        a[i * k + j] = (a[i * k + j] * a[p * k + p] - a[i * k + p] * a[p * k + j]) / previous;
      }
      a[i * k + p] = 0;
    }
    previous = a[p * k + p];
  }
  return false;
}

Sizes DrawSizes(FuzzedDataProvider& in) {
  const uint8_t pick = in.ConsumeIntegral<uint8_t>();
  Sizes s;
  s.n = pick < 250 ? pick % 7 : -1;
  s.m = pick < 250 ? (pick / 7) % 5 : (pick % 2 ? 2 : -3);
  s.columns = s.n > 0 ? s.n : 0;
  s.rows = s.m > 0 ? s.m : 0;
  return s;
}

void FuzzSimplex(FuzzedDataProvider& in) {
  const Sizes s = DrawSizes(in);
  const bool integral = in.ConsumeBool();
  const size_t variables = s.columns + s.rows;
  Reals c(variables, 0.0), A(s.rows * variables, 0.0), b(s.rows);
  for (size_t j = 0; j < s.columns; ++j) c[j] = DrawValue(in, integral);
  for (size_t k = 0; k < s.rows * s.columns; ++k) A[k] = DrawValue(in, integral);
  for (double& v : b) v = DrawValue(in, integral);
  Flags base(variables + 1, 9);
  Reals tableau(s.rows * variables, 0.25), reduced(variables, 0.25), solB(s.rows + 1, 0.25);
  int32_t iter = 12345;
  const Reals cGiven = c, AGiven = A;

  const int32_t status = Simplex(&s.n, &s.m, c.data(), base.data(), A.data(), b.data(),
                                 tableau.data(), reduced.data(), solB.data(), &iter);
  FUZZ_CHECK(status >= 0 && status <= 7);
  if (s.n < 0 || s.m < 0) {
    FUZZ_CHECK(status == ORV_SIMPLEX_REFUSED);
    FUZZ_CHECK(orvfuzz::SameBytes(c, cGiven) && orvfuzz::SameBytes(A, AGiven));
    FUZZ_CHECK(orvfuzz::SameBytes(base, Flags(variables + 1, 9)) && iter == 12345);
    FUZZ_CHECK(orvfuzz::SameBytes(tableau, Reals(s.rows * variables, 0.25)));
    FUZZ_CHECK(orvfuzz::SameBytes(reduced, Reals(variables, 0.25)));
    FUZZ_CHECK(orvfuzz::SameBytes(solB, Reals(s.rows + 1, 0.25)));
    return;
  }
  FUZZ_CHECK(status != ORV_SIMPLEX_REFUSED && status != ORV_SIMPLEX_NO_STORAGE);
  FUZZ_CHECK(base[variables] == 255);
  FUZZ_CHECK(iter >= -1);
  size_t flags = 0;
  for (size_t j = 0; j < variables; ++j) flags += base[j] != 0 ? 1 : 0;
  // Unbounded: the entering variable's flag beside the m others.
  FUZZ_CHECK(flags == s.rows + (status == ORV_SIMPLEX_UNBOUNDED ? 1 : 0));
  for (size_t j = 0; j < s.columns; ++j) FUZZ_CHECK(orvfuzz::SameBits(c[j], cGiven[j]));
  if (status != ORV_SIMPLEX_OPTIMAL) return;

  // Optimal: no structural variable prices above zero.
  for (size_t j = 0; j < s.columns; ++j) {
    FUZZ_CHECK(base[j] != 0 ? reduced[j] == 0.0 : reduced[j] <= 0.0);
  }

  // The basic values in basis order give x; artificial columns included.
  Reals x(variables, 0.0);
  size_t k = 0;
  for (size_t j = 0; j < variables; ++j) {
    if (base[j] != 0) x[j] = solB[k++];
  }
  // The filter. Residuals are checked on integer data (small entries, so the
  // solves of a nonsingular basis are accurate) whose optimal basis matrix is
  // nonsingular in exact arithmetic. Everything else passes unchecked, and in
  // particular this, which the exact rules allow: status 0 on an exactly
  // singular basis whose elimination meets a pivot of rounding noise (say
  // 1e-17) instead of 0. The determinant is then not 0.0, so the rules take
  // the basis as regular and the solve gives huge values (x near 1e16) that
  // miss rows by far more than rounding. Arbitrary reals are not checked at
  // all: their bases can be as ill-conditioned as that without being singular.
  if (!integral) return;
  std::vector<double> basisMatrix;  // row-major
  for (size_t i = 0; i < s.rows; ++i) {
    for (size_t j = 0; j < variables; ++j) {
      if (base[j] != 0) basisMatrix.push_back(A[j * s.rows + i]);
    }
  }
  if (ExactlySingular(s.m, basisMatrix)) return;
  double objective = 0.0, scale = 1.0;
  for (size_t j = 0; j < s.columns; ++j) {
    objective += c[j] * x[j];
    scale += std::fabs(c[j] * x[j]);
  }
  FUZZ_CHECK(std::fabs(objective - solB[s.rows]) <= 1e-9 * scale);
  for (size_t i = 0; i < s.rows; ++i) {
    double row = 0.0, size = 1.0 + std::fabs(b[i]);
    for (size_t j = 0; j < variables; ++j) {
      row += A[j * s.rows + i] * x[j];
      size += std::fabs(A[j * s.rows + i] * x[j]);
    }
    FUZZ_CHECK(std::fabs(row - b[i]) <= 1e-9 * size);
  }
}

// A host's loop of IterSimplex2 calls from a fuzzed basis and phase.
void FuzzIterSimplex2(FuzzedDataProvider& in) {
  const Sizes s = DrawSizes(in);
  const bool integral = in.ConsumeBool();
  const size_t variables = s.columns + s.rows;
  Reals c(variables), A(s.rows * variables), b(s.rows);
  for (double& v : c) v = DrawValue(in, integral);
  for (double& v : A) v = DrawValue(in, integral);
  for (size_t i = 0; i < s.rows; ++i) A[(s.columns + i) * s.rows + i] = 1.0;  // artificials
  for (double& v : b) v = DrawValue(in, integral);
  // Mostly the artificial basis, else any flags (their count may be wrong).
  Flags base(variables, 0);
  if (in.ConsumeIntegral<uint8_t>() < 160) {
    for (size_t i = 0; i < s.rows; ++i) base[s.columns + i] = 1;
  } else {
    for (uint8_t& f : base) f = in.ConsumeIntegral<uint8_t>() % 3 == 0 ? 1 + f % 5 : 0;
  }
  uint8_t phase = in.ConsumeIntegral<uint8_t>() % 3;
  int32_t iter = in.ConsumeIntegral<uint8_t>() < 250 ? 0 : 2147483647;

  for (int call = 0; call < 40; ++call) {
    const Flags baseGiven = base;
    const uint8_t phaseGiven = phase;
    const int32_t iterGiven = iter;
    Reals tableau(s.rows * variables, 0.25), reduced(variables, 0.25);
    double z = 0.25;
    const int32_t code = IterSimplex2(&s.n, &s.m, c.data(), base.data(), A.data(), b.data(),
                                      &phase, tableau.data(), &z, &iter, reduced.data());
    FUZZ_CHECK(code >= 0 && code <= 7);
    size_t flags = 0;
    for (uint8_t f : baseGiven) flags += f != 0 ? 1 : 0;
    const bool refused = s.n < 0 || s.m < 0 || flags != s.rows;
    FUZZ_CHECK(refused == (code == ORV_ITER_REFUSED));
    FUZZ_CHECK(code != ORV_ITER_NO_STORAGE);
    if (code == ORV_ITER_REFUSED || code == ORV_ITER_SINGULAR) {
      FUZZ_CHECK(orvfuzz::SameBytes(base, baseGiven) && phase == phaseGiven && iter == iterGiven);
      FUZZ_CHECK(orvfuzz::SameBytes(tableau, Reals(s.rows * variables, 0.25)));
      FUZZ_CHECK(orvfuzz::SameBytes(reduced, Reals(variables, 0.25)) && z == 0.25);
      return;
    }
    for (size_t j = 0; j < variables; ++j) {
      if (baseGiven[j] != 0) FUZZ_CHECK(orvfuzz::SameBits(reduced[j], 0.0));
    }
    const bool counted = code == ORV_ITER_PHASE_ONE_DONE || code == ORV_ITER_PIVOTED;
    FUZZ_CHECK(iter == static_cast<int32_t>(static_cast<uint32_t>(iterGiven) + (counted ? 1u : 0u)));
    FUZZ_CHECK(phase == (code == ORV_ITER_PHASE_ONE_DONE ? 1 : phaseGiven));
    if (code == ORV_ITER_PHASE_ONE_DONE) FUZZ_CHECK(phaseGiven == 0);
    if (code == ORV_ITER_INFEASIBLE) FUZZ_CHECK(phaseGiven == 0);
    if (code == ORV_ITER_OPTIMAL) FUZZ_CHECK(phaseGiven != 0);
    // Basic columns of the tableau are unit columns, in basis order.
    size_t position = 0;
    for (size_t j = 0; j < variables; ++j) {
      if (baseGiven[j] == 0) continue;
      for (size_t i = 0; i < s.rows; ++i) {
        FUZZ_CHECK(tableau[j * s.rows + i] == (i == position ? 1.0 : 0.0));
      }
      ++position;
    }
    if (code != ORV_ITER_PIVOTED && code != ORV_ITER_UNBOUNDED) {
      FUZZ_CHECK(orvfuzz::SameBytes(base, baseGiven));
      if (code != ORV_ITER_PHASE_ONE_DONE) return;
      continue;
    }
    // One variable entered (a structural one) and, unless unbounded, one left;
    // unbounded leaves the entering flag set beside the m others.
    const bool unbounded = code == ORV_ITER_UNBOUNDED;
    size_t entered = 0, left = 0, after = 0;
    for (size_t j = 0; j < variables; ++j) {
      after += base[j] != 0 ? 1 : 0;
      if (base[j] != 0 && baseGiven[j] == 0) {
        ++entered;
        FUZZ_CHECK(j < s.columns);
      }
      if (base[j] == 0 && baseGiven[j] != 0) ++left;
    }
    FUZZ_CHECK(entered == 1 && left == (unbounded ? 0 : 1));
    FUZZ_CHECK(after == s.rows + (unbounded ? 1 : 0));
    if (unbounded) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvfuzz::SilenceStandardOutput();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool()) {
    FuzzSimplex(in);
  } else {
    FuzzIterSimplex2(in);
  }
  return 0;
}
