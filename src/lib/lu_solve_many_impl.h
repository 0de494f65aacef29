// The batch of LuSolveMany, written once for any register width: included
// by one translation unit per width, each compiled for its instruction set,
// with Lanes doubles per register. GCC's vector extensions give the plain
// IEEE multiply, subtract and divide on every lane (never contracted: the
// build keeps -ffp-contract=off), so each lane rounds as the scalar solve.
#ifndef ORVANE_LIB_LU_SOLVE_MANY_IMPL_H
#define ORVANE_LIB_LU_SOLVE_MANY_IMPL_H

#include <cstdint>
#include <cstring>
#include <limits>

#include "lib/lu_solve_many_tile.h"

namespace orvane {
namespace {

template <int Lanes>
struct BatchKernel {
  // Eight-byte alignment: loads and stores may be unaligned.
  typedef double Vec __attribute__((vector_size(8 * Lanes), aligned(8)));
  static constexpr int32_t R = kBatchRegisters;
  static constexpr int32_t kColumns = R * Lanes;

  static Vec load(const double* p) { return *reinterpret_cast<const Vec*>(p); }
  static void store(double* p, Vec v) { *reinterpret_cast<Vec*>(p) = v; }

  static void run(const SolveBatch& b) {
    const int32_t n = b.n;
    double* X = b.scratch;  // X[i * kColumns + c]: row i of column c

    // The permuted right-hand sides; unused lanes hold 0 and are thrown away.
    for (int32_t c = 0; c < kColumns; ++c) {
      const double* column = c < b.count ? b.rhs[c] : nullptr;
      for (int32_t i = 0; i < n; ++i) X[i * kColumns + c] = column ? column[b.order[i]] : 0.0;
    }

    forward(b, X);
    backward(b, X);

    if (b.weights != nullptr) {
      alignas(64) double start[kColumns] = {};
      for (int32_t c = 0; c < b.count; ++c) start[c] = b.starts[c];
      Vec acc[R];
      for (int32_t k = 0; k < R; ++k) acc[k] = load(start + k * Lanes);
      for (int32_t t = 0; t < n; ++t) {
        const double w = b.weights[t];
        const double* row = X + t * kColumns;
        for (int32_t k = 0; k < R; ++k) acc[k] = acc[k] - w * load(row + k * Lanes);
      }
      for (int32_t k = 0; k < R; ++k) store(start + k * Lanes, acc[k]);
      for (int32_t c = 0; c < b.count; ++c) b.dots[c] = start[c];
    }

    for (int32_t c = 0; c < b.count; ++c) {
      double* out = b.x[c];
      for (int32_t i = 0; i < n; ++i) out[i] = X[i * kColumns + c];
    }
  }

  // Forward substitution. first[c] is the row of column c's first non-zero
  // intermediate value (a NaN counts as non-zero): rows j < first[c] take no
  // part in its sums. Until a column has one, its first is +inf, so that
  // every row is left out; unused lanes count as started at -1.
  static void forward(const SolveBatch& b, double* X) {
    const int32_t n = b.n;
    const double notYet = std::numeric_limits<double>::infinity();
    alignas(64) double first[kColumns];
    for (int32_t c = 0; c < kColumns; ++c) first[c] = c < b.count ? notYet : -1.0;
    int32_t waiting = b.count;   // columns without a first row yet
    int32_t lowest = n;          // smallest first row among the columns that have one
    int32_t highest = -1;        // largest one
    Vec firstV[R];
    for (int32_t k = 0; k < R; ++k) firstV[k] = load(first + k * Lanes);

    for (int32_t i = 0; i < n; ++i) {
      const double* row = b.factors + static_cast<int64_t>(i) * n;
      double* xi = X + i * kColumns;
      Vec acc[R];
      for (int32_t k = 0; k < R; ++k) acc[k] = load(xi + k * Lanes);
      // Rows lowest .. i-1 take part for some column; below `full` a row
      // takes part only for the columns whose first row it is not below.
      const int32_t full = waiting > 0 ? i : (highest < i ? highest : i);
      for (int32_t j = lowest; j < full; ++j) {
        const double l = row[j];
        const double* xj = X + j * kColumns;
        const double jd = static_cast<double>(j);
        for (int32_t k = 0; k < R; ++k) {
          const Vec updated = acc[k] - l * load(xj + k * Lanes);
          acc[k] = firstV[k] <= jd ? updated : acc[k];
        }
      }
      for (int32_t j = full > lowest ? full : lowest; j < i; ++j) {
        const double l = row[j];
        const double* xj = X + j * kColumns;
        for (int32_t k = 0; k < R; ++k) acc[k] = acc[k] - l * load(xj + k * Lanes);
      }
      for (int32_t k = 0; k < R; ++k) store(xi + k * Lanes, acc[k]);

      if (waiting > 0) {
        bool changed = false;
        for (int32_t c = 0; c < b.count; ++c) {
          if (first[c] == notYet && xi[c] != 0.0) {
            first[c] = static_cast<double>(i);
            --waiting;
            changed = true;
            if (i < lowest) lowest = i;
            highest = i;
          }
        }
        if (changed) {
          for (int32_t k = 0; k < R; ++k) firstV[k] = load(first + k * Lanes);
        }
      }
    }
  }

  // Back substitution: row i is (x[i] - U[i][i+1]*x[i+1] - ...) / U[i][i].
  static void backward(const SolveBatch& b, double* X) {
    const int32_t n = b.n;
    for (int32_t i = n - 1; i >= 0; --i) {
      const double* row = b.factors + static_cast<int64_t>(i) * n;
      double* xi = X + i * kColumns;
      Vec acc[R];
      for (int32_t k = 0; k < R; ++k) acc[k] = load(xi + k * Lanes);
      for (int32_t j = i + 1; j < n; ++j) {
        const double u = row[j];
        const double* xj = X + j * kColumns;
        for (int32_t k = 0; k < R; ++k) acc[k] = acc[k] - u * load(xj + k * Lanes);
      }
      const double pivot = row[i];
      for (int32_t k = 0; k < R; ++k) store(xi + k * Lanes, acc[k] / pivot);
    }
  }
};

}  // namespace
}  // namespace orvane

#endif
