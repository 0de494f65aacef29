// The batched solve at the portable width (GCC vectors of 2 doubles).
#include "lib/lu_solve_many_impl.h"

namespace orvane {
namespace {

void solveBatch(const SolveBatch& batch) { BatchKernel<2>::run(batch); }

}  // namespace

void registerSolveManyPortable(SolveManyKernels& table) { table = SolveManyKernels{2, solveBatch}; }

}  // namespace orvane
