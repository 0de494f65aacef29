#include "lib/elimination_kernels.h"

namespace orvane {

const EliminationKernels& eliminationKernels(SimdWidth width) {
  static const KernelTables<EliminationKernels> tables(KernelRegistrations<EliminationKernels>{
      {registerEliminationKernelsPortable, ORVANE_X86_REGISTRATION(registerEliminationKernelsAvx2),
       ORVANE_X86_REGISTRATION(registerEliminationKernelsAvx512)}});
  return tables.at(width);
}

}  // namespace orvane
