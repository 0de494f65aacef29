// The LU kernels at the SSE2 width: 4 x 3 register tiles of 2 doubles.
#define ORVANE_VECTOR_BYTES 16
#define ORVANE_TILE_ROWS 4
#define ORVANE_TILE_VECTORS 3
#include "lib/elimination_kernels_impl.h"

namespace orvane {

const EliminationKernels& eliminationKernelsSse2() {
  static constexpr EliminationKernels kernels = {SimdWidth::sse2, scratchDoubles, update,
                                                 solvePivotRows,  factorPanel,    largestMagnitude};
  return kernels;
}

}  // namespace orvane
