// The LU kernels at the AVX512 width: 8 x 3 register tiles of 8 doubles.
#define ORVANE_VECTOR_BYTES 64
#define ORVANE_TILE_ROWS 8
#define ORVANE_TILE_VECTORS 3
#include "lib/elimination_kernels_impl.h"

namespace orvane {

void RegisterEliminationKernelsAvx512(EliminationKernels& table) {
  table = EliminationKernels{SimdWidth::avx512, ScratchDoubles, Update,
                             SolvePivotRows,    FactorPanel,    LargestMagnitude};
}

}  // namespace orvane
