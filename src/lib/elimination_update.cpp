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
constexpr int32_t kColumnChunk = 240;

// A tile of kTileRows rows by 2 * kTilePairs columns from column j, held in
// registers through all k.
constexpr int32_t kTileRows = 4;
constexpr int32_t kTilePairs = 3;
constexpr int32_t kTileCols = 2 * kTilePairs;

inline void updateTile(double* const r[kTileRows], const Matrix<double>& f, int32_t j,
                       int32_t kBegin, int32_t kEnd) {
  Pair c[kTileRows][kTilePairs];
  for (int32_t q = 0; q < kTileRows; ++q) {
    for (int32_t p = 0; p < kTilePairs; ++p) c[q][p] = load(r[q] + j + 2 * p);
  }
  for (int32_t k = kBegin; k < kEnd; ++k) {
    const double* u = f[k] + j;
    Pair up[kTilePairs];
    for (int32_t p = 0; p < kTilePairs; ++p) up[p] = load(u + 2 * p);
    for (int32_t q = 0; q < kTileRows; ++q) {
      const Pair l = {r[q][k], r[q][k]};
      for (int32_t p = 0; p < kTilePairs; ++p) c[q][p] = c[q][p] - l * up[p];
    }
  }
  for (int32_t q = 0; q < kTileRows; ++q) {
    for (int32_t p = 0; p < kTilePairs; ++p) store(r[q] + j + 2 * p, c[q][p]);
  }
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
    const int32_t tiledEnd = c0 + (c1 - c0) / kTileCols * kTileCols;
    int32_t i = rowBegin;
    for (; i + kTileRows <= rowEnd; i += kTileRows) {
      double* r[kTileRows];
      for (int32_t q = 0; q < kTileRows; ++q) r[q] = f[i + q];
      for (int32_t j = c0; j < tiledEnd; j += kTileCols) updateTile(r, f, j, kBegin, kEnd);
      for (int32_t q = 0; q < kTileRows; ++q) {
        for (int32_t j = tiledEnd; j < c1; ++j) updateElement(r[q], f, j, kBegin, kEnd);
      }
    }
    for (; i < rowEnd; ++i) updateRow(f[i], f, c0, c1, kBegin, kEnd);
  }
}

}  // namespace orvane
