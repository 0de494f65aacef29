// The batched solve at the SSE2 width (2 doubles per register).
#include "lib/lu_solve_many_impl.h"

namespace orvane {

void solveBatchSse2(const SolveBatch& batch) { BatchKernel<2>::run(batch); }

}  // namespace orvane
