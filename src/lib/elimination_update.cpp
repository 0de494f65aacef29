#include "lib/elimination_update.h"

#include <algorithm>
#include <cstring>

namespace orvane {
namespace {

// Two doubles in one SSE2 register. Element-wise a - b * c on it is the same
// IEEE double multiply and subtract as on scalars (no contraction to FMA).
typedef double Pair __attribute__((vector_size(16)));

inline Pair load(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void store(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }

// Columns per sweep: the pivot rows' part f[kBegin..kEnd)[j..j+width) is
// reused by every row of the block while it sits in cache.
constexpr int32_t kColumnChunk = 256;

// A 4 x 4 tile: rows r[0..3], columns j..j+3, held in registers through all k.
inline void updateTile(double* const r[4], const Matrix<double>& f, int32_t j, int32_t kBegin,
                       int32_t kEnd) {
  Pair c00 = load(r[0] + j), c01 = load(r[0] + j + 2);
  Pair c10 = load(r[1] + j), c11 = load(r[1] + j + 2);
  Pair c20 = load(r[2] + j), c21 = load(r[2] + j + 2);
  Pair c30 = load(r[3] + j), c31 = load(r[3] + j + 2);
  for (int32_t k = kBegin; k < kEnd; ++k) {
    const double* u = f[k] + j;
    const Pair u0 = load(u), u1 = load(u + 2);
    const Pair l0 = {r[0][k], r[0][k]};
    const Pair l1 = {r[1][k], r[1][k]};
    const Pair l2 = {r[2][k], r[2][k]};
    const Pair l3 = {r[3][k], r[3][k]};
    c00 = c00 - l0 * u0;
    c01 = c01 - l0 * u1;
    c10 = c10 - l1 * u0;
    c11 = c11 - l1 * u1;
    c20 = c20 - l2 * u0;
    c21 = c21 - l2 * u1;
    c30 = c30 - l3 * u0;
    c31 = c31 - l3 * u1;
  }
  store(r[0] + j, c00);
  store(r[0] + j + 2, c01);
  store(r[1] + j, c10);
  store(r[1] + j + 2, c11);
  store(r[2] + j, c20);
  store(r[2] + j + 2, c21);
  store(r[3] + j, c30);
  store(r[3] + j + 2, c31);
}

// One element at a time, k ascending.
inline void updateElement(double* row, const Matrix<double>& f, int32_t j, int32_t kBegin,
                          int32_t kEnd) {
  double s = row[j];
  for (int32_t k = kBegin; k < kEnd; ++k) s = s - row[k] * f[k][j];
  row[j] = s;
}

// One row, step after step over its columns: still k ascending per element.
inline void updateRow(double* row, const Matrix<double>& f, int32_t colBegin, int32_t colEnd,
                      int32_t kBegin, int32_t kEnd) {
  for (int32_t k = kBegin; k < kEnd; ++k) {
    const double multiplier = row[k];
    const double* u = f[k];
    for (int32_t j = colBegin; j < colEnd; ++j) row[j] = row[j] - multiplier * u[j];
  }
}

}  // namespace

void applyEliminationSteps(Matrix<double>& f, int32_t rowBegin, int32_t rowEnd, int32_t colBegin,
                           int32_t colEnd, int32_t kBegin, int32_t kEnd) {
  if (rowBegin >= rowEnd || colBegin >= colEnd || kBegin >= kEnd) return;
  for (int32_t c0 = colBegin; c0 < colEnd; c0 += kColumnChunk) {
    const int32_t c1 = std::min(colEnd, c0 + kColumnChunk);
    const int32_t tiledEnd = c0 + (c1 - c0) / 4 * 4;
    int32_t i = rowBegin;
    for (; i + 4 <= rowEnd; i += 4) {
      double* const r[4] = {f[i], f[i + 1], f[i + 2], f[i + 3]};
      for (int32_t j = c0; j < tiledEnd; j += 4) updateTile(r, f, j, kBegin, kEnd);
      for (int32_t q = 0; q < 4; ++q) {
        for (int32_t j = tiledEnd; j < c1; ++j) updateElement(r[q], f, j, kBegin, kEnd);
      }
    }
    for (; i < rowEnd; ++i) updateRow(f[i], f, c0, c1, kBegin, kEnd);
  }
}

}  // namespace orvane
