// The batched solve at the AVX2 width (4 doubles per register).
#include "lib/lu_solve_many_impl.h"

namespace orvane {

void solveBatchAvx2(const SolveBatch& batch) { BatchKernel<4>::run(batch); }

}  // namespace orvane
