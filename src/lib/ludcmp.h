// LUdcmp: LU decomposition of a square matrix of reals by Gaussian
// elimination with partial pivoting on implicitly scaled rows.
//
// Construction factorises a copy of A (n x n, n = A.rows(); the column count
// is not consulted, so A must be square): `factors` then holds, for the
// row-permuted A, the multipliers of the unit lower factor L strictly below
// the diagonal and the upper factor U on and above it. solve() and
// determinant() only read the object and may be called any number of times.
// A itself is only read and need not outlive the decomposition.
//
// Every sum subtracts one product at a time in the order written below, in
// double precision: the results are part of the contract to the last bit.
//
// Reports (reportError: message on standard output, then the int 1 thrown):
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

#include "lib/elimination_update.h"
#include "lib/matrix.h"
#include "lib/report_error.h"
#include "lib/vector.h"

namespace orvane {

class LUdcmp {
 public:
  // Put in place of a pivot that is exactly zero.
  static constexpr double tinyPivot = 1.0e-40;

  explicit LUdcmp(const Matrix<double>& a)
      : order(a.rows()), factors(a), pivotRows(order), parity(1.0) {
    const int32_t n = order;
    Vector<double> vv(n);  // 1 / largest magnitude of each row

    // Scaling pass. A row without any magnitude above zero (only zeros and
    // NaNs) stops the decomposition here, before anything is eliminated.
    for (int32_t i = 0; i < n; ++i) {
      const double* row = factors[i];
      double largest = 0.0;
      for (int32_t j = 0; j < n; ++j) {
        const double magnitude = std::fabs(row[j]);
        if (magnitude > largest) largest = magnitude;  // strict: a NaN never wins
      }
      if (largest == 0.0) reportError("Singular matrix in LUdcmp", __FILE__, __LINE__);
      vv[i] = 1.0 / largest;
    }

    // Blocked by panels of columns, with every element receiving the same
    // updates in the same order as in the plain step-by-step elimination:
    //   for k = 0 .. n-1: pivot search in column k, exchange of rows k and
    //   imax, tinyPivot, then for i > k: f[i][k] /= f[k][k] and, for j > k,
    //   f[i][j] = f[i][j] - f[i][k] * f[k][j].
    // Within a panel only the panel's columns are eliminated; the steps are
    // then applied to the rest of the panel's rows and to the trailing block
    // in ascending k. Exchanging two whole rows commutes with the pending
    // updates, as each row carries its own multipliers.
    for (int32_t k0 = 0; k0 < n; k0 += panelWidth) {
      const int32_t k1 = n - k0 < panelWidth ? n : k0 + panelWidth;
      for (int32_t k = k0; k < k1; ++k) eliminateInPanel(k, k1, vv);
      for (int32_t k = k0 + 1; k < k1; ++k) applyEliminationSteps(factors, k, k + 1, k1, n, k0, k);
      applyEliminationSteps(factors, k1, n, k1, n, k0, k1);
    }
  }

  // Solves A x = b: x gets the solution. b and x may be the same Vector.
  // Both must have length() n, else the size report is raised and neither
  // is touched.
  void solve(const Vector<double>& b, Vector<double>& x) const {
    const int32_t n = order;
    if (b.length() != n || x.length() != n) {
      reportError("LUdcmp::solve bad sizes", __FILE__, __LINE__);
    }
    for (int32_t i = 0; i < n; ++i) x[i] = b[i];

    // Forward substitution, permuting on the fly. Rows before the first
    // non-zero intermediate value (a NaN counts as non-zero) contribute
    // nothing and are left out of every later sum.
    int32_t first = -1;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t p = pivotRows[i];
      double s = x[p];
      x[p] = x[i];
      if (first >= 0) {
        const double* row = factors[i];
        for (int32_t j = first; j < i; ++j) s = s - row[j] * x[j];
      } else if (s != 0.0) {
        first = i;
      }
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

 private:
  // Columns per panel of the blocked elimination.
  static constexpr int32_t panelWidth = 32;

  // Step k of the elimination, on columns k .. panelEnd-1 only.
  void eliminateInPanel(int32_t k, int32_t panelEnd, Vector<double>& vv) {
    const int32_t n = order;
    // Strictly greater: among equal scaled candidates the smallest row
    // index wins, and a column of zeros keeps row k as its pivot row.
    double largest = 0.0;
    int32_t imax = k;
    for (int32_t i = k; i < n; ++i) {
      const double candidate = vv[i] * std::fabs(factors[i][k]);
      if (candidate > largest) {
        largest = candidate;
        imax = i;
      }
    }
    if (imax != k) {
      // The whole rows trade places, multipliers left of column k included.
      double* rowMax = factors[imax];
      double* rowK = factors[k];
      for (int32_t j = 0; j < n; ++j) {
        const double t = rowMax[j];
        rowMax[j] = rowK[j];
        rowK[j] = t;
      }
      parity = -parity;
      vv[imax] = vv[k];
    }
    pivotRows[k] = imax;

    double* pivotRow = factors[k];
    if (pivotRow[k] == 0.0) pivotRow[k] = tinyPivot;  // -0.0 too; a NaN stays
    for (int32_t i = k + 1; i < n; ++i) {
      double* row = factors[i];
      const double multiplier = row[k] / pivotRow[k];
      row[k] = multiplier;
      for (int32_t j = k + 1; j < panelEnd; ++j) row[j] = row[j] - multiplier * pivotRow[j];
    }
  }

  int32_t order;
  Matrix<double> factors;
  Vector<int32_t> pivotRows;  // row exchanged with row k at step k
  double parity;              // sign of the row permutation
};

}  // namespace orvane

#endif
