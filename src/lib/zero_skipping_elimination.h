// The elimination of LUdcmp for matrices made mostly of zeros, such as a
// simplex basis of mostly slack columns: the factors, pivot rows and parity
// of the plain right-looking elimination (lib/lu_reference.h) to the last
// bit, with every step e = e - l * u whose multiplier l or pivot-row entry u
// is zero left out. Its work then grows with the non-zero multipliers times
// the non-zero entries of the pivot rows, not with the cube of the order.
//
// Why leaving such a step out changes no bit: when l and u are finite and
// one of them is zero, l * u is a zero, and e - (+-0) is e unless e is -0
// (-0 - -0 is +0). A matrix with no -0, NaN or infinity never gets a -0 in
// its trailing block: in round-to-nearest a subtraction gives -0 only as
// -0 - +0. So the steps left out are exact no-ops as long as every value is
// finite. Both conditions are checked: the matrix before anything is
// written, and each entry of the factors as it takes its final value (a
// pivot, the rest of its row, a multiplier). A value that is not finite
// stays so through every later step and ends in the factors, and the first
// one is computed by a step that both eliminations make (a step left out
// had only finite operands), so factors found finite prove that nothing
// went wrong on the way.
//
// The multipliers of zero entries are still written, as 0.0 / pivot (a
// zero with the pivot's sign), as the plain elimination writes them.
#ifndef ORVANE_LIB_ZERO_SKIPPING_ELIMINATION_H
#define ORVANE_LIB_ZERO_SKIPPING_ELIMINATION_H

#include <cstdint>

#include "lib/matrix.h"
#include "lib/vector.h"

namespace orvane {

enum class ZeroSkipping {
  done,      // f holds the factors, pivotRows and parity are set
  declined,  // the matrix has a -0, NaN, infinity or a row without a
             // magnitude above zero: nothing was written
  spoilt,    // a value computed was not finite: f, pivotRows and parity
             // hold no result (the full elimination must start again from
             // the original matrix)
};

// Eliminates f (n x n, n = f.rows() >= 0, rows of f.cols() = n entries) in
// place with scaled partial pivoting, as LUdcmp does: pivotRows[k] gets the
// row exchanged with row k at step k (pivotRows has n entries), and parity
// changes sign at every exchange.
ZeroSkipping EliminateSkippingZeros(Matrix<double>& f, Vector<int32_t>& pivotRows, double& parity);

}  // namespace orvane

#endif
