#include "lib/elimination_kernels.h"

namespace orvane {

const EliminationKernels& eliminationKernels(SimdWidth width) {
  switch (width) {
    case SimdWidth::avx512:
      return eliminationKernelsAvx512();
    case SimdWidth::avx2:
      return eliminationKernelsAvx2();
    default:
      return eliminationKernelsSse2();
  }
}

}  // namespace orvane
