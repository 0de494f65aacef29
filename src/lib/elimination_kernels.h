// The vectorised kernels of the LU decomposition, one set per register
// width (util/simd_width.h: the portable baseline with 16-byte GCC vectors,
// and AVX2 and AVX-512 on x86-64), each compiled in its own translation unit
// with its own instruction set and chosen at run time through one table
// (util/kernel_table.h). Their plain reference, the right-looking
// elimination one element at a time, is lib/lu_reference.h.
//
// Every kernel gives each element the same sequence of rounded operations as
// the plain right-looking elimination: an element receives its updates
//   e = e - l * u
// one product at a time, multiply and subtract as two separate instructions
// (never a fused multiply-add), in ascending order of the elimination step.
// Only the order in which elements are visited, and how many share one
// instruction, depend on the width; so the bits do not.
#ifndef ORVANE_LIB_ELIMINATION_KERNELS_H
#define ORVANE_LIB_ELIMINATION_KERNELS_H

#include <cstdint>

#include "util/kernel_table.h"
#include "util/simd_width.h"

namespace orvane {

// C(x, y) = C(x, y) - A(x, k) * B(k, y) for k = 0, 1, ..., steps-1 in turn,
// for x < rows and y < cols, where
//   C(x, y) = c[x * ldc + y],  A(x, k) = a[x * aX + k * aK],  B(k, y) = b[k * ldb + y].
// A and B must not overlap C.
struct BlockUpdate {
  double* c;
  int64_t ldc;
  const double* a;
  int64_t aX, aK;
  const double* b;
  int64_t ldb;
  int32_t rows, cols, steps;
};

// Put in place of a pivot that is exactly zero (LUdcmp::tinyPivot).
constexpr double kTinyPivot = 1.0e-40;

// The widest panel FactorPanel() takes.
constexpr int32_t kEliminationPanelWidth = 128;

// A column panel of the matrix being factorised, stored by columns: entry
// (i, j) of the panel (row i counted from the panel's first row, which is
// also its first pivot row) is p[j * ldp + i]; rows >= cols and
// cols <= kEliminationPanelWidth. FactorPanel
// eliminates the panel's columns in turn, exchanging rows within the panel
// only, and records at pivots[k] the row exchanged with row k at step k.
// scale holds 1 / largest magnitude of each of the panel's rows and moves
// with the exchanges as the plain elimination moves it.
struct Panel {
  double* p;
  int64_t ldp;
  int32_t rows, cols;
  double* scale;
  int32_t* pivots;
  int32_t exchanges;  // out: how many steps exchanged two rows
};

// One width's kernels. Each call needs scratchDoubles(n) doubles of scratch
// of its own (so one such area per thread), n the order of the matrix.
struct EliminationKernels {
  SimdWidth width;
  int64_t (*scratchDoubles)(int32_t order);
  void (*update)(const BlockUpdate& job, double* scratch);
  // X(t, y) = X(t, y) - L(t, s) * X(s, y) for s = 0 .. t-1 in turn, t < size,
  // y < cols: the unit lower triangular solve of the pivot rows, with
  // X(t, y) = x[t * ldx + y] and L(t, s) = l[t * ldl + s].
  void (*solvePivotRows)(double* x, int64_t ldx, const double* l, int64_t ldl, int32_t size,
                         int32_t cols, double* scratch);
  void (*factorPanel)(Panel& panel, double* scratch);
  // The largest |values[j]| for j < count, 0.0 when none is above zero; a
  // NaN never counts.
  double (*largestMagnitude)(const double* values, int32_t count);
};

// The kernels at a width, narrowed to what the machine has.
const EliminationKernels& EliminationKernelsAt(SimdWidth width);

// Each width's registration (util/kernel_table.h), in its own translation
// unit; the x86-64 ones exist only where ORVANE_X86_WIDTHS.
void RegisterEliminationKernelsPortable(EliminationKernels& table);
void RegisterEliminationKernelsAvx2(EliminationKernels& table);
void RegisterEliminationKernelsAvx512(EliminationKernels& table);

}  // namespace orvane

#endif
