// The batch of LuSolveMany, written once for any register width: included
// by one translation unit per width, each compiled for its instruction set,
// with Lanes doubles per register. GCC's vector extensions give the plain
// IEEE multiply, subtract and divide on every lane (never contracted: the
// build keeps -ffp-contract=off), so each lane rounds as the scalar solve.
//
// Zeros of the factors. A step s = s - l*x with l = +-0 leaves s exactly as
// it was when x is finite (l*x is then a zero), unless s is -0 (-0 - -0 is
// +0) or a signalling NaN (which the subtraction would quiet). A sum that
// starts neither -0 nor NaN never becomes -0 (in round-to-nearest only
// -0 - +0 gives -0) and, once NaN, stays the same quiet NaN. So when every
// value a batch starts from is neither -0 nor NaN and every value it
// computes is finite, the steps with a zero entry can be left out and the
// bits are those of the full solve. The sparse path below does so and
// checks both conditions; where they fail, the batch is solved again in
// full. The same holds for the zero weights of the dot products.
//
// Everything here has internal linkage and calls compiler builtins only, no
// inline function of a library header (std::isnan and the like): compiled
// for AVX-512, such a function could become the one copy the linker keeps
// for every caller, and a processor without AVX-512 would die in it.
#ifndef ORVANE_LIB_LU_SOLVE_MANY_IMPL_H
#define ORVANE_LIB_LU_SOLVE_MANY_IMPL_H

#include <cstdint>

#include "lib/lu_solve_many_tile.h"

namespace orvane {
namespace {

template <int Lanes>
struct BatchKernel {
  // Eight-byte alignment: loads and stores may be unaligned.
  typedef double Vec __attribute__((vector_size(8 * Lanes), aligned(8)));
  typedef long long Bits __attribute__((vector_size(8 * Lanes)));
  static constexpr int32_t R = kBatchRegisters;
  static constexpr int32_t kColumns = R * Lanes;

  static Vec load(const double* p) { return *reinterpret_cast<const Vec*>(p); }
  static void store(double* p, Vec v) { *reinterpret_cast<Vec*>(p) = v; }

  static void run(const SolveBatch& b) {
    double* X = b.scratch;  // X[i * kColumns + c]: row i of column c
    bool sparse = gather(b, X);
    Vec nonFinite[R];  // NaN in a lane once any value computed there is not finite
    for (int32_t k = 0; k < R; ++k) nonFinite[k] = Vec{};
    if (sparse) {
      solveSparse(b, X, nonFinite);
      sparse = allFinite(b, nonFinite);
    }
    if (!sparse) {
      gather(b, X);
      forward(b, X);
      backward(b, X);
    }
    if (b.weights != nullptr) dot(b, X, sparse);
    scatter(b, X);
  }

  // Rows moved together between the columns and the batch, so that both
  // sides of the transposition stay in cache.
  static constexpr int32_t kRowBlock = 8;

  // The permuted right-hand sides; unused lanes hold 0 and are thrown away.
  // True when no value is -0 or NaN.
  static bool gather(const SolveBatch& b, double* X) {
    const int32_t n = b.n;
    for (int32_t i0 = 0; i0 < n; i0 += kRowBlock) {
      const int32_t i1 = n - i0 < kRowBlock ? n : i0 + kRowBlock;
      for (int32_t c = 0; c < b.count; ++c) {
        const double* column = b.rhs[c];
        for (int32_t i = i0; i < i1; ++i) X[i * kColumns + c] = column[b.order[i]];
      }
      for (int32_t c = b.count; c < kColumns; ++c) {
        for (int32_t i = i0; i < i1; ++i) X[i * kColumns + c] = 0.0;
      }
    }
    // -0 is the one value with only the sign bit set; a NaN differs from itself.
    Bits odd = Bits{};
    const long long minusZero = static_cast<long long>(UINT64_C(1) << 63);
    for (int32_t i = 0; i < n; ++i) {
      for (int32_t k = 0; k < R; ++k) {
        const Vec v = load(X + i * kColumns + k * Lanes);
        odd = odd | (v != v) | ((Bits)v == minusZero);
      }
    }
    long long lanes[Lanes];
    __builtin_memcpy(lanes, &odd, sizeof lanes);
    for (int32_t l = 0; l < Lanes; ++l) {
      if (lanes[l] != 0) return false;
    }
    return true;
  }

  static void scatter(const SolveBatch& b, const double* X) {
    const int32_t n = b.n;
    for (int32_t i0 = 0; i0 < n; i0 += kRowBlock) {
      const int32_t i1 = n - i0 < kRowBlock ? n : i0 + kRowBlock;
      for (int32_t c = 0; c < b.count; ++c) {
        double* out = b.x[c];
        if (out == nullptr) continue;  // only the dot product wanted
        for (int32_t i = i0; i < i1; ++i) out[i] = X[i * kColumns + c];
      }
    }
  }

  static bool allFinite(const SolveBatch& b, const Vec* nonFinite) {
    alignas(64) double lanes[kColumns];
    for (int32_t k = 0; k < R; ++k) store(lanes + k * Lanes, nonFinite[k]);
    for (int32_t c = 0; c < b.count; ++c) {
      if (lanes[c] != 0.0) return false;
    }
    return true;
  }

  // Forward substitution. first[c] is the row of column c's first non-zero
  // intermediate value (a NaN counts as non-zero): rows j < first[c] take no
  // part in its sums. Until a column has one, its first is +inf, so that
  // every row is left out; unused lanes count as started at -1.
  struct FirstRows {
    alignas(64) double first[kColumns];
    Vec firstV[R];
    int32_t waiting;  // columns without a first row yet
    int32_t lowest;   // smallest first row among the columns that have one
    int32_t highest;  // largest one

    explicit FirstRows(const SolveBatch& b) : waiting(b.count), lowest(b.n), highest(-1) {
      for (int32_t c = 0; c < kColumns; ++c) {
        first[c] = c < b.count ? __builtin_inf() : -1.0;
      }
      for (int32_t k = 0; k < R; ++k) firstV[k] = load(first + k * Lanes);
    }

    // Below this row, a row takes part only for the columns whose first row
    // it is not below; from it on, for every column.
    int32_t full(int32_t i) const { return waiting > 0 ? i : (highest < i ? highest : i); }

    // After row i is stored: the columns without a first row whose value
    // there is not zero start at i.
    void update(const SolveBatch& b, const double* xi, int32_t i) {
      if (waiting == 0) return;
      bool changed = false;
      for (int32_t c = 0; c < b.count; ++c) {
        if (first[c] == __builtin_inf() && xi[c] != 0.0) {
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
  };

  static void step(Vec* acc, double l, const double* xj) {
    for (int32_t k = 0; k < R; ++k) acc[k] = acc[k] - l * load(xj + k * Lanes);
  }

  static void maskedStep(Vec* acc, double l, const double* xj, double j, const Vec* firstV) {
    for (int32_t k = 0; k < R; ++k) {
      const Vec updated = acc[k] - l * load(xj + k * Lanes);
      acc[k] = firstV[k] <= j ? updated : acc[k];
    }
  }

  static void forward(const SolveBatch& b, double* X) {
    const int32_t n = b.n;
    FirstRows f(b);
    for (int32_t i = 0; i < n; ++i) {
      const double* row = b.factors[i];
      double* xi = X + i * kColumns;
      Vec acc[R];
      for (int32_t k = 0; k < R; ++k) acc[k] = load(xi + k * Lanes);
      const int32_t full = f.full(i);
      for (int32_t j = f.lowest; j < full; ++j) {
        maskedStep(acc, row[j], X + j * kColumns, static_cast<double>(j), f.firstV);
      }
      for (int32_t j = full > f.lowest ? full : f.lowest; j < i; ++j) {
        step(acc, row[j], X + j * kColumns);
      }
      for (int32_t k = 0; k < R; ++k) store(xi + k * Lanes, acc[k]);
      f.update(b, xi, i);
    }
  }

  // Back substitution: row i is (x[i] - U[i][i+1]*x[i+1] - ...) / U[i][i].
  static void backward(const SolveBatch& b, double* X) {
    const int32_t n = b.n;
    for (int32_t i = n - 1; i >= 0; --i) {
      const double* row = b.factors[i];
      double* xi = X + i * kColumns;
      Vec acc[R];
      for (int32_t k = 0; k < R; ++k) acc[k] = load(xi + k * Lanes);
      for (int32_t j = i + 1; j < n; ++j) step(acc, row[j], X + j * kColumns);
      const double pivot = row[i];
      for (int32_t k = 0; k < R; ++k) store(xi + k * Lanes, acc[k] / pivot);
    }
  }

  // Both substitutions over the non-zero entries only; every value stored
  // is added (as v - v: 0, or NaN when not finite) to nonFinite.
  static void solveSparse(const SolveBatch& b, double* X, Vec* nonFinite) {
    const int32_t n = b.n;
    FirstRows f(b);
    for (int32_t i = 0; i < n; ++i) {
      double* xi = X + i * kColumns;
      Vec acc[R];
      for (int32_t k = 0; k < R; ++k) acc[k] = load(xi + k * Lanes);
      int32_t e = b.lower.start[i];
      const int32_t end = b.lower.start[i + 1];
      while (e < end && b.lower.column[e] < f.lowest) ++e;
      const int32_t full = f.full(i);
      for (; e < end && b.lower.column[e] < full; ++e) {
        const int32_t j = b.lower.column[e];
        maskedStep(acc, b.lower.value[e], X + j * kColumns, static_cast<double>(j), f.firstV);
      }
      for (; e < end; ++e) step(acc, b.lower.value[e], X + b.lower.column[e] * kColumns);
      for (int32_t k = 0; k < R; ++k) {
        store(xi + k * Lanes, acc[k]);
        nonFinite[k] = nonFinite[k] + (acc[k] - acc[k]);
      }
      f.update(b, xi, i);
    }
    for (int32_t i = n - 1; i >= 0; --i) {
      double* xi = X + i * kColumns;
      Vec acc[R];
      for (int32_t k = 0; k < R; ++k) acc[k] = load(xi + k * Lanes);
      for (int32_t e = b.upper.start[i]; e < b.upper.start[i + 1]; ++e) {
        step(acc, b.upper.value[e], X + b.upper.column[e] * kColumns);
      }
      const double pivot = b.factors[i][i];
      for (int32_t k = 0; k < R; ++k) {
        acc[k] = acc[k] / pivot;
        store(xi + k * Lanes, acc[k]);
        nonFinite[k] = nonFinite[k] + (acc[k] - acc[k]);
      }
    }
  }

  // dots[c] = starts[c] - weights[0]*x[0] - ... ; the zero weights are left
  // out when the solutions are all finite (sparse) and no start is -0 or NaN.
  static void dot(const SolveBatch& b, const double* X, bool sparse) {
    alignas(64) double start[kColumns] = {};
    bool plain = sparse;
    for (int32_t c = 0; c < b.count; ++c) {
      const double v = b.starts[c];
      plain = plain && !__builtin_isnan(v) && !(v == 0.0 && __builtin_signbit(v));
      start[c] = v;
    }
    Vec acc[R];
    for (int32_t k = 0; k < R; ++k) acc[k] = load(start + k * Lanes);
    if (plain) {
      for (int32_t e = 0; e < b.weightedCount; ++e) {
        const int32_t t = b.weighted[e];
        step(acc, b.weights[t], X + t * kColumns);
      }
    } else {
      for (int32_t t = 0; t < b.n; ++t) step(acc, b.weights[t], X + t * kColumns);
    }
    for (int32_t k = 0; k < R; ++k) store(start + k * Lanes, acc[k]);
    for (int32_t c = 0; c < b.count; ++c) b.dots[c] = start[c];
  }
};

}  // namespace
}  // namespace orvane

#endif
