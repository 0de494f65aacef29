// The LU kernels at the AVX2 width: 6 x 2 register tiles of 4 doubles.
#define ORVANE_VECTOR_BYTES 32
#define ORVANE_TILE_ROWS 6
#define ORVANE_TILE_VECTORS 2
#include "lib/elimination_kernels_impl.h"

namespace orvane {

void RegisterEliminationKernelsAvx2(EliminationKernels& table) {
  table = EliminationKernels{SimdWidth::avx2, ScratchDoubles, Update,
                             SolvePivotRows,  FactorPanel,    LargestMagnitude};
}

}  // namespace orvane
