// The batched solve at the AVX2 width (4 doubles per register).
#include "lib/lu_solve_many_impl.h"

namespace orvane {
namespace {

void solveBatch(const SolveBatch& batch) { BatchKernel<4>::run(batch); }

}  // namespace

void registerSolveManyAvx2(SolveManyKernels& table) { table = SolveManyKernels{4, solveBatch}; }

}  // namespace orvane
