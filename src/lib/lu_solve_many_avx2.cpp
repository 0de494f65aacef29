// The batched solve at the AVX2 width (4 doubles per register).
#include "lib/lu_solve_many_impl.h"

namespace orvane {
namespace {

void SolveOneBatch(const SolveBatch& batch) { BatchKernel<4>::run(batch); }

}  // namespace

void RegisterSolveManyAvx2(SolveManyKernels& table) { table = SolveManyKernels{4, SolveOneBatch}; }

}  // namespace orvane
