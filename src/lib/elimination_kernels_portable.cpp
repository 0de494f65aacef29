// The LU kernels at the portable width: 4 x 3 register tiles of 2 doubles
// (GCC vectors of 16 bytes: SSE2 on x86-64, whatever the target has elsewhere).
#define ORVANE_VECTOR_BYTES 16
#define ORVANE_TILE_ROWS 4
#define ORVANE_TILE_VECTORS 3
#include "lib/elimination_kernels_impl.h"

namespace orvane {

void RegisterEliminationKernelsPortable(EliminationKernels& table) {
  table = EliminationKernels{SimdWidth::portable, ScratchDoubles, Update,
                             SolvePivotRows,      FactorPanel,    LargestMagnitude};
}

}  // namespace orvane
