// The batch of LuSolveMany at one register width: declarations shared by
// the dispatcher and the per-width translation units.
#ifndef ORVANE_LIB_LU_SOLVE_MANY_TILE_H
#define ORVANE_LIB_LU_SOLVE_MANY_TILE_H

#include <cstdint>

namespace orvane {

// The entries of the factors that are not zero (NaNs included), row by row
// in ascending column order: row i's are at start[i] .. start[i+1]-1.
struct FactorRows {
  const int32_t* start;
  const int32_t* column;
  const double* value;
};

// What one batch needs: the factors (n x n, row i at factors[i]), the
// same factors' entries that are not zero (lower: left of the diagonal;
// upper: right of it), the permuted order of the right-hand side's rows,
// and scratch of n times the batch's columns.
struct SolveBatch {
  const double* const* factors;
  FactorRows lower;
  FactorRows upper;
  const int32_t* order;
  int32_t n;
  int32_t count;  // columns in this batch, 1 .. lanes
  const double* const* rhs;
  double* const* x;
  const double* weights;    // null: no dots
  const int32_t* weighted;  // the positions t with weights[t] not zero, ascending
  int32_t weightedCount;
  const double* starts;
  double* dots;
  double* scratch;
};

// Registers per batch row: the batch has kBatchRegisters * width columns.
constexpr int32_t kBatchRegisters = 8;

// The batch kernels of a width: doubles per register and the kernel.
struct SolveManyKernels {
  int32_t lanes;
  void (*solveBatch)(const SolveBatch& batch);
};

// Each width's registration (util/kernel_table.h), in its own translation
// unit; the x86-64 ones exist only where ORVANE_X86_WIDTHS.
void RegisterSolveManyPortable(SolveManyKernels& table);
void RegisterSolveManyAvx2(SolveManyKernels& table);
void RegisterSolveManyAvx512(SolveManyKernels& table);

}  // namespace orvane

#endif
