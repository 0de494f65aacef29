// The batched solve at the AVX512 width (8 doubles per register).
#include "lib/lu_solve_many_impl.h"

namespace orvane {
namespace {

void SolveOneBatch(const SolveBatch& batch) { BatchKernel<8>::run(batch); }

}  // namespace

void RegisterSolveManyAvx512(SolveManyKernels& table) {
  table = SolveManyKernels{8, SolveOneBatch};
}

}  // namespace orvane
