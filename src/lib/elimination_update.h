// The bulk of the LU decomposition's work: applying a run of elimination
// steps to a block of the factor matrix, visited in cache-friendly order.
#ifndef ORVANE_LIB_ELIMINATION_UPDATE_H
#define ORVANE_LIB_ELIMINATION_UPDATE_H

#include <cstdint>

#include "lib/matrix.h"

namespace orvane {

// Applies elimination steps kBegin .. kEnd-1 to every element (i, j) of the
// block rows [rowBegin, rowEnd) x columns [colBegin, colEnd) of f:
//   f[i][j] = f[i][j] - f[i][k] * f[k][j]   for k = kBegin, kBegin+1, ..., kEnd-1
// one product at a time, in that order of k. That is exactly the sequence of
// roundings the plain right-looking elimination gives each element, so the
// results agree with it to the last bit; only the order in which elements
// are visited differs.
// Preconditions: the multipliers f[i][k] and the pivot-row entries f[k][j]
// are final and lie outside the block (kEnd <= rowBegin, kEnd <= colBegin).
void applyEliminationSteps(Matrix<double>& f, int32_t rowBegin, int32_t rowEnd, int32_t colBegin,
                           int32_t colEnd, int32_t kBegin, int32_t kEnd);

}  // namespace orvane

#endif
