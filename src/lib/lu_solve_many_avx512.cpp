// The batched solve at the AVX512 width (8 doubles per register).
#include "lib/lu_solve_many_impl.h"

namespace orvane {

void solveBatchAvx512(const SolveBatch& batch) { BatchKernel<8>::run(batch); }

}  // namespace orvane
