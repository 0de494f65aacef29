// LUdcmp: LU decomposition of a square matrix of reals by Gaussian
// elimination with partial pivoting on implicitly scaled rows. Its plain
// reference, one element at a time: lib/lu_reference.h.
//
// Construction factorises a copy of A, or A itself when it is handed over as
// an rvalue (n x n, n = A.rows(); the column count is not consulted, so A
// must be square): `factors` then holds, for the row-permuted A, the
// multipliers of the unit lower factor L strictly below the diagonal and the
// upper factor U on and above it. solve() and determinant() only read the
// object and may be called any number of times. A copied is only read and
// need not outlive the decomposition.
//
// Every sum subtracts one product at a time in the order written below, in
// double precision: the results are part of the contract to the last bit.
//
// Reports (ReportError: message on standard output, then the int 1 thrown):
//   "Singular matrix in LUdcmp"  some row of A has no entry of magnitude
//                                greater than zero (all zeros and/or NaNs);
//                                raised by the scaling pass, before any
//                                elimination.
//   "LUdcmp::solve bad sizes"    b or x does not have n elements.
// Any other singular matrix passes: an exactly zero pivot (of either sign)
// is replaced by tinyPivot and the elimination goes on.
//
// n <= 0 is the empty system: nothing is factorised, determinant() is 1.0
// and solve() on two Vectors of that same length writes nothing.
#ifndef ORVANE_LIB_LUDCMP_H
#define ORVANE_LIB_LUDCMP_H

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "lib/blocked_elimination.h"
#include "lib/matrix.h"
#include "lib/report_error.h"
#include "lib/vector.h"
#include "lib/zero_skipping_elimination.h"
#include "util/thread_team.h"

namespace orvane {

class LUdcmp {
 public:
  // Put in place of a pivot that is exactly zero.
  static constexpr double tinyPivot = 1.0e-40;

  LUdcmp(const Matrix<double>& a, const EliminationSchedule& schedule)
      : LUdcmp(Matrix<double>(a), schedule) {}

  // Factorises a itself: its storage becomes the factors' (no copy is made),
  // and a is left without rows. team, when not null, is the export call's
  // thread team, shared with the rest of the call (blocked_elimination.h).
  // When a carries at least workDoubles(n, schedule, team) spare elements
  // (lib/matrix.h), the elimination works in them and obtains nothing.
  LUdcmp(Matrix<double>&& a, const EliminationSchedule& schedule, ThreadTeam* team = nullptr)
      : order(a.rows()), factors(std::move(a)), pivotRows(order), parity(1.0) {
    const int32_t n = order;
    Vector<double> vv(n);  // 1 / largest magnitude of each row

    // Scaling pass. A row without any magnitude above zero (only zeros and
    // NaNs) stops the decomposition here, before anything is eliminated.
    for (int32_t i = 0; i < n; ++i) {
      // The largest magnitude in row i, strictly greater winning so that a
      // NaN never wins (a row of only zeros and NaNs gives 0.0). Being a
      // maximum, it is the same in whatever order the row is scanned, so
      // the scan runs with vectors of the schedule's width; the bits do
      // not depend on it.
      const double largest = LargestMagnitude(factors[i], n, schedule.width);
      if (largest == 0.0) ReportError("Singular matrix in LUdcmp", __FILE__, __LINE__);
      vv[i] = 1.0 / largest;
    }

    // The plain elimination's results, to the last bit, whatever the
    // schedule: for k = 0 .. n-1, the pivot search in column k on the scaled
    // rows (strictly greater wins), the exchange of rows k and imax, tinyPivot
    // for a pivot of exactly zero, then for i > k: f[i][k] /= f[k][k] and,
    // for j > k, f[i][j] = f[i][j] - f[i][k] * f[k][j], one product at a time
    // in ascending k. Only the order in which elements are visited, the
    // vector width and the number of threads depend on the schedule.
    const int64_t work = workDoubles(n, schedule, team);
    EliminateBlocked(factors, vv, pivotRows, parity, schedule, team,
                     factors.spareLength() >= work ? factors.spareElements() : nullptr);
  }

  // The working storage of factorising order n, in doubles: the spare
  // elements a matrix handed over needs so that nothing else is obtained.
  static int64_t workDoubles(int32_t n, const EliminationSchedule& schedule,
                             const ThreadTeam* team) {
    return EliminationWorkDoubles(n, schedule, EliminationMembers(n, schedule, team));
  }

  // By the default schedule: the widest vectors the machine has and up to
  // ThreadLimit() threads for large matrices (lib/blocked_elimination.h).
  // Threads are started and joined within this constructor, so none
  // outlives it; small matrices are factorised on the calling thread
  // alone.
  explicit LUdcmp(const Matrix<double>& a) : LUdcmp(a, DefaultEliminationSchedule(a.rows())) {}
  explicit LUdcmp(Matrix<double>&& a)
      : LUdcmp(std::move(a), DefaultEliminationSchedule(a.rows())) {}

  // The same decomposition by the elimination that leaves out the steps of
  // a zero multiplier or pivot-row entry (lib/zero_skipping_elimination.h),
  // far less work for a matrix of mostly zeros. On `done`, `into` holds it;
  // otherwise `into` is empty and a has its storage back, with the elements
  // as handed over (`declined`) or undefined (`spoilt`), and the full
  // elimination has to give the result. Reports nothing: a row without a
  // magnitude above zero is declined.
  static ZeroSkipping factoriseSkippingZeros(Matrix<double>& a, std::optional<LUdcmp>& into) {
    into.emplace(std::move(a), Unfactorised{});
    const ZeroSkipping outcome =
        EliminateSkippingZeros(into->factors, into->pivotRows, into->parity);
    if (outcome != ZeroSkipping::done) {
      a = into->takeFactors();
      into.reset();
    }
    return outcome;
  }

 private:
  struct Unfactorised {};

 public:
  // Takes a's storage and factorises nothing (factoriseSkippingZeros).
  LUdcmp(Matrix<double>&& a, Unfactorised)
      : order(a.rows()), factors(std::move(a)), pivotRows(order), parity(1.0) {}

  // Solves A x = b: x gets the solution. b and x may be the same Vector.
  // Both must have length() n, else the size report is raised and neither
  // is touched.
  void solve(const Vector<double>& b, Vector<double>& x) const {
    const int32_t n = order;
    if (b.length() != n || x.length() != n) {
      ReportError("LUdcmp::solve bad sizes", __FILE__, __LINE__);
    }
    for (int32_t i = 0; i < n; ++i) x[i] = b[i];

    // Forward substitution: x[i] = x[i] - row[j] * x[j] for j = first .. i-1
    // in turn, after the exchanges, which are applied first (the exchange of
    // step i moves only values of rows i and below, which no sum has read
    // yet). Rows before the first non-zero value (a NaN counts as non-zero)
    // contribute nothing and are left out of every later sum.
    for (int32_t i = 0; i < n; ++i) {
      const int32_t p = pivotRows[i];
      const double t = x[p];
      x[p] = x[i];
      x[i] = t;
    }
    int32_t first = 0;
    while (first < n && x[first] == 0.0) ++first;
    // Four rows at a time: their sums over the rows above the four run side
    // by side, each still in ascending j; the triangle among the four follows.
    int32_t i = first + 1;
    for (; i + 4 <= n; i += 4) {
      const double* r0 = factors[i];
      const double* r1 = factors[i + 1];
      const double* r2 = factors[i + 2];
      const double* r3 = factors[i + 3];
      double s0 = x[i], s1 = x[i + 1], s2 = x[i + 2], s3 = x[i + 3];
      for (int32_t j = first; j < i; ++j) {
        const double xj = x[j];
        s0 = s0 - r0[j] * xj;
        s1 = s1 - r1[j] * xj;
        s2 = s2 - r2[j] * xj;
        s3 = s3 - r3[j] * xj;
      }
      s1 = s1 - r1[i] * s0;
      s2 = s2 - r2[i] * s0;
      s2 = s2 - r2[i + 1] * s1;
      s3 = s3 - r3[i] * s0;
      s3 = s3 - r3[i + 1] * s1;
      s3 = s3 - r3[i + 2] * s2;
      x[i] = s0;
      x[i + 1] = s1;
      x[i + 2] = s2;
      x[i + 3] = s3;
    }
    for (; i < n; ++i) {
      const double* row = factors[i];
      double s = x[i];
      for (int32_t j = first; j < i; ++j) s = s - row[j] * x[j];
      x[i] = s;
    }

    for (int32_t i = n - 1; i >= 0; --i) {
      const double* row = factors[i];
      double s = x[i];
      for (int32_t j = i + 1; j < n; ++j) s = s - row[j] * x[j];
      x[i] = s / row[i];
    }
  }

  // parity times the pivots, multiplied in from row 0 upward.
  double determinant() const {
    double d = parity;
    for (int32_t i = 0; i < order; ++i) d = d * factors[i][i];
    return d;
  }

  // Read access to the state, for callers and tests that inspect the
  // factorisation itself.
  int32_t size() const { return order; }
  const Matrix<double>& factorMatrix() const { return factors; }
  int32_t pivotRow(int32_t k) const { return pivotRows[k]; }
  double paritySign() const { return parity; }

  // Hands the factors' storage over, for a caller that factorises matrices
  // of one order again and again; the decomposition is then empty and may
  // only be destroyed.
  Matrix<double> takeFactors() { return std::move(factors); }

 private:
  int32_t order;
  Matrix<double> factors;
  Vector<int32_t> pivotRows;  // row exchanged with row k at step k
  double parity;              // sign of the row permutation
};

}  // namespace orvane

#endif
