/*
 * Hands out one register width's elimination kernels from a single table, filled from the
 * portable, AVX2 and AVX-512 registrations.
 */
#include "lib/elimination_kernels.h"

namespace orvane {

const EliminationKernels& EliminationKernelsAt(SimdWidth width) {
  // A function-local static, so the table is built once, on the first call.
  static const KernelTables<EliminationKernels> tables(KernelRegistrations<EliminationKernels>{
      {RegisterEliminationKernelsPortable, ORVANE_X86_REGISTRATION(RegisterEliminationKernelsAvx2),
       ORVANE_X86_REGISTRATION(RegisterEliminationKernelsAvx512)}});
  return tables.at(width);
}

}  // namespace orvane
