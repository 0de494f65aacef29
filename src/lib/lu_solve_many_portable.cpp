// The batched solve at the portable width (GCC vectors of 2 doubles).
#include "lib/lu_solve_many_impl.h"

namespace orvane {
namespace {

void SolveOneBatch(const SolveBatch& batch) { BatchKernel<2>::run(batch); }

}  // namespace

void RegisterSolveManyPortable(SolveManyKernels& table) {
  table = SolveManyKernels{2, SolveOneBatch};
}

}  // namespace orvane
