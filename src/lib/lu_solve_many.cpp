/*
 * Turns one LU decomposition into what the batched solve reads, then splits the right-hand sides
 * into batches and hands each batch to the kernel of the chosen width. prepare() has to run before
 * solve(): it fills the row permutation, pointers to the factor rows and per-row lists of the
 * non-zero entries left and right of the diagonal. solve() passes all of these by pointer in each
 * SolveBatch, and the row pointers lead into the decomposition's own storage.
 */
#include "lib/lu_solve_many.h"

#include "lib/lu_solve_many_tile.h"
#include "util/kernel_table.h"

namespace orvane {

namespace {

const SolveManyKernels& SolveManyKernelsAt(SimdWidth width) {
  // Built once, on the first call, from the registration of every width.
  static const KernelTables<SolveManyKernels> tables(KernelRegistrations<SolveManyKernels>{
      {RegisterSolveManyPortable, ORVANE_X86_REGISTRATION(RegisterSolveManyAvx2),
       ORVANE_X86_REGISTRATION(RegisterSolveManyAvx512)}});
  return tables.at(width);
}

}  // namespace

void LuSolveMany::prepare(const LUdcmp& lu) {
  const Matrix<double>& factors = lu.factorMatrix();
  n = lu.size();
  order.resize(static_cast<size_t>(n > 0 ? n : 0));
  for (int32_t i = 0; i < n; ++i) order[i] = i;
  // Replays solve()'s exchanges on the identity. For pivot rows 2, 2, 2 with n = 3: [0,1,2]
  // becomes [2,1,0], then [2,0,1], so row 0 of the permuted side is rhs row 2.
  for (int32_t i = 0; i < n; ++i) {
    const int32_t p = lu.pivotRow(i);
    const int32_t t = order[i];
    order[i] = order[p];
    order[p] = t;
  }
  rows.clear();
  for (int32_t i = 0; i < n; ++i) rows.push_back(factors[i]);
  lowerStart.assign(1, 0);
  upperStart.assign(1, 0);
  lowerColumn.clear();
  upperColumn.clear();
  lowerValue.clear();
  upperValue.clear();
  for (int32_t i = 0; i < n; ++i) {
    const double* row = factors[i];
    for (int32_t j = 0; j < n; ++j) {
      // Factors of mostly-slack bases are mostly zeros: four at a time.
      if (j + 4 <= n && (row[j] == 0.0) & (row[j + 1] == 0.0) & (row[j + 2] == 0.0) &
                            (row[j + 3] == 0.0)) {
        // Together with the loop's ++j, this steps past all four zeros.
        j += 3;
        continue;
      }
      // The diagonal never enters the lists: the kernel divides by factors[i][i] directly.
      if (j == i || row[j] == 0.0) continue;  // a NaN is kept
      (j < i ? lowerColumn : upperColumn).push_back(j);
      (j < i ? lowerValue : upperValue).push_back(row[j]);
    }
    // Each start list holds n + 1 entries, so row i's entries run from start[i] to start[i+1] - 1.
    lowerStart.push_back(static_cast<int32_t>(lowerColumn.size()));
    upperStart.push_back(static_cast<int32_t>(upperColumn.size()));
  }
}

int32_t LuSolveMany::batchColumns(SimdWidth w) {
  return kBatchRegisters * SolveManyKernelsAt(w).lanes;
}

int64_t LuSolveMany::stepsPerColumn() const {
  // Each column moves n values in and n out, plus one step per stored non-zero entry.
  return static_cast<int64_t>(n > 0 ? 2 * n : 0) + static_cast<int64_t>(lowerColumn.size()) +
         static_cast<int64_t>(upperColumn.size());
}

int64_t LuSolveMany::scratchDoubles(SimdWidth w) const {
  return static_cast<int64_t>(n > 0 ? n : 0) * batchColumns(w);
}

void LuSolveMany::solve(int32_t count, const double* const* rhs, double* const* x,
                        const double* weights, const double* starts, double* dots, SimdWidth w,
                        double* scratch) const {
  if (count <= 0) return;
  if (n <= 0) {
    if (weights != nullptr) {
      // With no rows there are no products, so each dot is its start.
      for (int32_t k = 0; k < count; ++k) dots[k] = starts[k];
    }
    return;
  }
  const int32_t columns = batchColumns(w);
  void (*kernel)(const SolveBatch&) = SolveManyKernelsAt(w).solveBatch;
  std::vector<int32_t> weighted;
  for (int32_t t = 0; weights != nullptr && t < n; ++t) {
    // Written as !(== 0.0) so that a NaN weight is kept.
    if (!(weights[t] == 0.0)) weighted.push_back(t);
  }
  // For example, count 20 at 16 columns gives batches of 16 and 4. They run one after another
  // because they share the same scratch.
  for (int32_t k0 = 0; k0 < count; k0 += columns) {
    SolveBatch batch;
    batch.factors = rows.data();
    batch.lower = FactorRows{lowerStart.data(), lowerColumn.data(), lowerValue.data()};
    batch.upper = FactorRows{upperStart.data(), upperColumn.data(), upperValue.data()};
    batch.weighted = weighted.data();
    batch.weightedCount = static_cast<int32_t>(weighted.size());
    batch.order = order.data();
    batch.n = n;
    batch.count = count - k0 < columns ? count - k0 : columns;
    batch.rhs = rhs + k0;
    batch.x = x + k0;
    batch.weights = weights;
    batch.starts = weights != nullptr ? starts + k0 : nullptr;
    batch.dots = weights != nullptr ? dots + k0 : nullptr;
    batch.scratch = scratch;
    kernel(batch);
  }
}

}  // namespace orvane
