// LuSolveMany: LUdcmp::solve for many right-hand sides at once.
//
// Each right-hand side receives exactly the operations LUdcmp::solve gives
// it, rounded the same and in the same order, so every solution agrees with
// solve() to the last bit: the forward substitution in the pivot order, with
// the rows before the column's first non-zero intermediate value left out of
// every later sum, then the back substitution, each sum subtracting one
// product at a time in ascending column order. What changes is the schedule:
// the columns of a batch sit side by side in the lanes of vector registers
// (one column per lane), so the factors are read once per batch and each of
// their entries serves every lane. A lane that has not reached its first
// non-zero value keeps its value unchanged (masked), exactly as solve()
// leaves such rows out: a product 0 * inf, or the sign of a zero, would
// otherwise make a difference.
//
// Entries of the factors that are zero take no part where that provably
// changes no bit (lib/lu_solve_many_impl.h): the factors of a simplex basis
// made mostly of slack columns are mostly zeros.
//
// The vector width is chosen at run time (util/simd_width.h); the results
// are the same at every width. The reference is LUdcmp::solve itself, whose
// plain reference is lib/lu_reference.h.
#ifndef ORVANE_LIB_LU_SOLVE_MANY_H
#define ORVANE_LIB_LU_SOLVE_MANY_H

#include <cstdint>
#include <vector>

#include "lib/ludcmp.h"
#include "lib/matrix.h"
#include "util/simd_width.h"

namespace orvane {

class LuSolveMany {
 public:
  // Reads the factors and the pivot rows of lu, which must outlive this.
  explicit LuSolveMany(const LUdcmp& lu) { prepare(lu); }

  // Nothing to solve with until prepare().
  LuSolveMany() = default;

  // Reads the factors and the pivot rows of lu (which must outlive their
  // use here) in place of the ones read before. The lists keep their
  // storage, so a caller that solves with the factors of one basis after
  // another obtains it once.
  void prepare(const LUdcmp& lu);

  // Columns solved together at width w (narrowed to what the machine has,
  // as every width here); a caller that shares the work among
  // threads hands out whole batches.
  static int32_t batchColumns(SimdWidth w);

  // The steps of one right-hand side's solve, about: the rows moved in and
  // out and the non-zero entries of the factors.
  int64_t stepsPerColumn() const;

  // Working storage solve() needs at width w, in doubles.
  int64_t scratchDoubles(SimdWidth w) const;

  // For k = 0 .. count-1: x[k][0 .. n-1] = the solution lu.solve gives for the
  // right-hand side rhs[k][0 .. n-1]. When weights is not null, also
  //   dots[k] = starts[k] - weights[0]*x[k][0] - ... - weights[n-1]*x[k][n-1],
  // subtracting one product at a time in that order. rhs[k] and x[k] may be
  // the same array; distinct k must not overlap. A null x[k] (with weights)
  // asks for dots[k] alone: the solution is not written. scratch holds
  // scratchDoubles(w) doubles; calls running at the same time need their own.
  void solve(int32_t count, const double* const* rhs, double* const* x, const double* weights,
             const double* starts, double* dots, SimdWidth w, double* scratch) const;

 private:
  int32_t n = 0;
  // Row i of the permuted right-hand side is row order[i] of the given one:
  // the exchanges of solve(), applied in turn to the positions 0 .. n-1.
  std::vector<int32_t> order;
  std::vector<const double*> rows;  // rows[i]: row i of the factors
  // The entries of the factors that are not zero, row by row: of L left of
  // the diagonal, of U right of it (lib/lu_solve_many_tile.h).
  std::vector<int32_t> lowerStart, upperStart, lowerColumn, upperColumn;
  std::vector<double> lowerValue, upperValue;
};

}  // namespace orvane

#endif
