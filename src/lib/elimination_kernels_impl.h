// The kernels of lib/elimination_kernels.h, written once for any register
// width. Each width's translation unit defines
//   ORVANE_VECTOR_BYTES   16 (portable), 32 (AVX2) or 64 (AVX-512)
//   ORVANE_TILE_ROWS      rows of a register tile (each a broadcast multiplier)
//   ORVANE_TILE_VECTORS   vectors across a register tile's row
// and includes this file once, compiled with that width's instruction set.
//
// Everything here has internal linkage and uses no inline function of any
// library header (compiler builtins only): a function compiled for AVX-512
// must never be picked by the linker as the one copy of something the
// portable code calls too. The build checks it (tests/build/width_rule).
#ifndef ORVANE_VECTOR_BYTES
#error "define ORVANE_VECTOR_BYTES before including lib/elimination_kernels_impl.h"
#endif

#include <cstdint>

#include "lib/elimination_kernels.h"

namespace orvane {
namespace {

typedef double Vec __attribute__((vector_size(ORVANE_VECTOR_BYTES)));
typedef int64_t Mask __attribute__((vector_size(ORVANE_VECTOR_BYTES)));

constexpr int32_t kLanes = ORVANE_VECTOR_BYTES / 8;
constexpr int32_t kTileRows = ORVANE_TILE_ROWS;
constexpr int32_t kTileVectors = ORVANE_TILE_VECTORS;
constexpr int32_t kTileCols = kTileVectors * kLanes;

// Blocking of Update(): steps per pass (the packed operands' depth), rows of
// A packed at a time (kept in L2) and columns of B packed at a time.
constexpr int32_t kStepBlock = 128;
constexpr int32_t kRowBlock = 96 / kTileRows * kTileRows;
constexpr int32_t kColBlock = 384 / kTileCols * kTileCols;

inline int32_t Smaller(int32_t a, int32_t b) { return a < b ? a : b; }

// Scratch of Update() for blocks of at most `rows` x `cols`: A's packed rows,
// then B's packed columns, then one tile.
inline int64_t PackedADoubles(int32_t rows) {
  return static_cast<int64_t>(kStepBlock) * (Smaller(rows, kRowBlock) + kTileRows);
}
inline int64_t PackedBDoubles(int32_t cols) {
  return static_cast<int64_t>(kStepBlock) * (Smaller(cols, kColBlock) + kTileCols);
}
// FactorPanel() also keeps one block of U of at most half a panel square.
constexpr int64_t kPanelBlockDoubles =
    static_cast<int64_t>(kEliminationPanelWidth / 2 + 8) * (kEliminationPanelWidth / 2);

int64_t ScratchDoubles(int32_t order) {
  return kPanelBlockDoubles + PackedADoubles(order) + PackedBDoubles(order) + kTileRows * kTileCols;
}

// The panel's recursion ends in blocks this narrow, eliminated step by step;
// the triangular solves likewise.
constexpr int32_t kLeafWidth = 16;

inline Vec Load(const double* p) {
  Vec v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

inline void Store(double* p, Vec v) { __builtin_memcpy(p, &v, sizeof v); }

// |v| lane by lane: the sign bits cleared.
inline Vec Magnitudes(Vec v) {
  const Mask allButSign = Mask{} + 0x7fffffffffffffff;
  return reinterpret_cast<Vec>(reinterpret_cast<Mask>(v) & allButSign);
}

// ---- Update(): packed operands and register tiles ----

// A(x0 .. x0+rows, k0 .. k0+steps) into slivers of kTileRows rows: sliver s
// holds, for each step k, its rows' multipliers side by side. Missing rows
// of the last sliver are zero (their results are thrown away).
void PackA(const BlockUpdate& u, int32_t x0, int32_t rows, int32_t k0, int32_t steps, double* out) {
  for (int32_t s = 0; s < rows; s += kTileRows) {
    const int32_t count = Smaller(kTileRows, rows - s);
    for (int32_t q = 0; q < kTileRows; ++q) {
      double* dst = out + q;
      if (q < count) {
        const double* src = u.a + (x0 + s + q) * u.aX + k0 * u.aK;
        for (int32_t k = 0; k < steps; ++k) dst[k * kTileRows] = src[k * u.aK];
      } else {
        for (int32_t k = 0; k < steps; ++k) dst[k * kTileRows] = 0.0;
      }
    }
    out += static_cast<int64_t>(steps) * kTileRows;
  }
}

// B(k0 .. k0+steps, y0 .. y0+cols) into slivers of kTileCols columns.
void PackB(const BlockUpdate& u, int32_t k0, int32_t steps, int32_t y0, int32_t cols, double* out) {
  for (int32_t s = 0; s < cols; s += kTileCols) {
    const int32_t count = Smaller(kTileCols, cols - s);
    for (int32_t k = 0; k < steps; ++k) {
      const double* src = u.b + (k0 + k) * u.ldb + y0 + s;
      double* dst = out + static_cast<int64_t>(k) * kTileCols;
      if (count == kTileCols) {
        for (int32_t v = 0; v < kTileVectors; ++v) Store(dst + v * kLanes, Load(src + v * kLanes));
      } else {
        for (int32_t y = 0; y < count; ++y) dst[y] = src[y];
        for (int32_t y = count; y < kTileCols; ++y) dst[y] = 0.0;
      }
    }
    out += static_cast<int64_t>(steps) * kTileCols;
  }
}

// The register tile: kTileRows x kTileCols elements of C stay in registers
// while every step is applied to them, step after step.
inline void UpdateTile(int32_t steps, const double* a, const double* b, double* c, int64_t ldc) {
  Vec acc[kTileRows][kTileVectors];
  for (int32_t q = 0; q < kTileRows; ++q) {
    for (int32_t v = 0; v < kTileVectors; ++v) acc[q][v] = Load(c + q * ldc + v * kLanes);
  }
  for (int32_t k = 0; k < steps; ++k) {
    Vec bk[kTileVectors];
    for (int32_t v = 0; v < kTileVectors; ++v) bk[v] = Load(b + v * kLanes);
    for (int32_t q = 0; q < kTileRows; ++q) {
      const double l = a[q];  // the scalar is copied into every lane unchanged
      for (int32_t v = 0; v < kTileVectors; ++v) {
        const Vec product = l * bk[v];
        acc[q][v] = acc[q][v] - product;
      }
    }
    a += kTileRows;
    b += kTileCols;
  }
  for (int32_t q = 0; q < kTileRows; ++q) {
    for (int32_t v = 0; v < kTileVectors; ++v) Store(c + q * ldc + v * kLanes, acc[q][v]);
  }
}

// A tile cut by the block's edge: computed in full on a copy, of which only
// the elements inside the block are written back.
void UpdateEdgeTile(int32_t steps, const double* a, const double* b, double* c, int64_t ldc,
                    int32_t rows, int32_t cols, double* buffer) {
  for (int32_t q = 0; q < kTileRows; ++q) {
    for (int32_t y = 0; y < kTileCols; ++y) {
      buffer[q * kTileCols + y] = q < rows && y < cols ? c[q * ldc + y] : 0.0;
    }
  }
  UpdateTile(steps, a, b, buffer, kTileCols);
  for (int32_t q = 0; q < rows; ++q) {
    for (int32_t y = 0; y < cols; ++y) c[q * ldc + y] = buffer[q * kTileCols + y];
  }
}

void Update(const BlockUpdate& u, double* scratch) {
  if (u.rows <= 0 || u.cols <= 0 || u.steps <= 0) return;
  double* packedA = scratch;
  double* packedB = packedA + PackedADoubles(u.rows);
  double* edge = packedB + PackedBDoubles(u.cols);
  // Steps outermost: every element has all of one block of steps before any
  // of the next, so its updates stay in ascending order.
  for (int32_t k0 = 0; k0 < u.steps; k0 += kStepBlock) {
    const int32_t steps = Smaller(kStepBlock, u.steps - k0);
    for (int32_t y0 = 0; y0 < u.cols; y0 += kColBlock) {
      const int32_t cols = Smaller(kColBlock, u.cols - y0);
      PackB(u, k0, steps, y0, cols, packedB);
      for (int32_t x0 = 0; x0 < u.rows; x0 += kRowBlock) {
        const int32_t rows = Smaller(kRowBlock, u.rows - x0);
        PackA(u, x0, rows, k0, steps, packedA);
        for (int32_t y = 0; y < cols; y += kTileCols) {
          const double* b = packedB + static_cast<int64_t>(y / kTileCols) * steps * kTileCols;
          const int32_t tileCols = Smaller(kTileCols, cols - y);
          for (int32_t x = 0; x < rows; x += kTileRows) {
            const double* a = packedA + static_cast<int64_t>(x / kTileRows) * steps * kTileRows;
            const int32_t tileRows = Smaller(kTileRows, rows - x);
            double* c = u.c + (x0 + x) * u.ldc + y0 + y;
            if (tileRows == kTileRows && tileCols == kTileCols) {
              UpdateTile(steps, a, b, c, u.ldc);
            } else {
              UpdateEdgeTile(steps, a, b, c, u.ldc, tileRows, tileCols, edge);
            }
          }
        }
      }
    }
  }
}

// ---- vector loops over one row or column ----

// dst[i] = dst[i] - src[i] * factor for i < count.
inline void SubtractMultiple(double* dst, const double* src, double factor, int32_t count) {
  int32_t i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    const Vec product = Load(src + i) * factor;
    Store(dst + i, Load(dst + i) - product);
  }
  for (; i < count; ++i) dst[i] = dst[i] - src[i] * factor;
}

// The largest |values[j]|, strictly greater winning (a NaN never wins), 0.0
// when there is none above zero: a maximum, whatever order the lanes take.
double LargestMagnitude(const double* values, int32_t count) {
  double largest = 0.0;
  int32_t j = 0;
  if (count >= 4 * kLanes) {
    Vec lanes[4] = {Vec{}, Vec{}, Vec{}, Vec{}};
    for (; j + 4 * kLanes <= count; j += 4 * kLanes) {
      for (int32_t q = 0; q < 4; ++q) {
        const Vec v = Magnitudes(Load(values + j + q * kLanes));
        lanes[q] = v > lanes[q] ? v : lanes[q];
      }
    }
    for (int32_t q = 0; q < 4; ++q) {
      for (int32_t lane = 0; lane < kLanes; ++lane) {
        if (lanes[q][lane] > largest) largest = lanes[q][lane];
      }
    }
  }
  for (; j < count; ++j) {
    const double magnitude = __builtin_fabs(values[j]);
    if (magnitude > largest) largest = magnitude;
  }
  return largest;
}

// ---- the unit lower triangular solves ----

// X(t, y) = X(t, y) - L(t, s) * X(s, y) for s = 0 .. t-1 in turn, with
// X(t, y) = x[t * ldx + y] and L(t, s) = l[t * lT + s * lS].
void SolveUnitLower(double* x, int64_t ldx, const double* l, int64_t lT, int64_t lS, int32_t size,
                    int32_t cols, double* scratch) {
  if (size <= kLeafWidth) {
    // A vector of columns at a time, its rows kept in registers through all
    // the steps; the columns left over element by element.
    int32_t y = 0;
    for (; y + kLanes <= cols; y += kLanes) {
      Vec r[kLeafWidth];
      for (int32_t t = 0; t < size; ++t) r[t] = Load(x + t * ldx + y);
      for (int32_t t = 1; t < size; ++t) {
        for (int32_t s = 0; s < t; ++s) {
          const Vec product = l[t * lT + s * lS] * r[s];
          r[t] = r[t] - product;
        }
      }
      for (int32_t t = 1; t < size; ++t) Store(x + t * ldx + y, r[t]);
    }
    for (; y < cols; ++y) {
      for (int32_t t = 1; t < size; ++t) {
        double e = x[t * ldx + y];
        for (int32_t s = 0; s < t; ++s) e = e - l[t * lT + s * lS] * x[s * ldx + y];
        x[t * ldx + y] = e;
      }
    }
    return;
  }
  // The first half is solved; it then updates the second half as a block
  // (steps 0 .. half-1), before the second half's own steps.
  const int32_t half = (size / 2 + 7) / 8 * 8;
  SolveUnitLower(x, ldx, l, lT, lS, half, cols, scratch);
  Update(BlockUpdate{x + half * ldx, ldx, l + half * lT, lT, lS, x, ldx, size - half, cols, half},
         scratch);
  SolveUnitLower(x + half * ldx, ldx, l + half * (lT + lS), lT, lS, size - half, cols, scratch);
}

void SolvePivotRows(double* x, int64_t ldx, const double* l, int64_t ldl, int32_t size,
                    int32_t cols, double* scratch) {
  SolveUnitLower(x, ldx, l, ldl, 1, size, cols, scratch);
}

// The block of U right of the left half of a panel, stored by columns
// (X(t, j) = x[j * ldx + t], L(t, s) = l[s * ldl + t]): solved on a copy
// stored by rows, so that the vectors run along its rows.
void SolvePanelColumns(double* x, int64_t ldx, int32_t count, const double* l, int64_t ldl,
                       int32_t size, double* scratch) {
  double* rows = scratch;
  for (int32_t j = 0; j < count; ++j) {
    for (int32_t t = 0; t < size; ++t) rows[t * count + j] = x[j * ldx + t];
  }
  SolveUnitLower(rows, count, l, 1, ldl, size, count, scratch + kPanelBlockDoubles);
  for (int32_t j = 0; j < count; ++j) {
    for (int32_t t = 0; t < size; ++t) x[j * ldx + t] = rows[t * count + j];
  }
}

// Row exchanges of steps first .. last-1 applied to columns [c0, c1).
void ExchangeRows(Panel& panel, int32_t first, int32_t last, int32_t c0, int32_t c1) {
  for (int32_t k = first; k < last; ++k) {
    const int32_t other = panel.pivots[k];
    if (other == k) continue;
    for (int32_t j = c0; j < c1; ++j) {
      double* column = panel.p + j * panel.ldp;
      const double t = column[k];
      column[k] = column[other];
      column[other] = t;
    }
  }
}

// The pivot row of step k: the largest scale[i] * |e(i, k)| for i >= k,
// strictly greater, so the first of equals wins, no NaN is ever taken, and
// a column without any candidate above zero keeps row k. Two sets of lanes
// take alternate vectors (two chains of comparisons instead of one); each
// lane keeps the first of its own largest, and all lanes are then merged by
// value, then by index, which is the scalar scan's choice.
int32_t FindPivot(const double* column, const double* scale, int32_t k, int32_t rows) {
  double largest = 0.0;
  int32_t imax = k;
  int32_t i = k;
  if (rows - k >= 2 * kLanes) {
    Vec best[2] = {Vec{}, Vec{}};
    Mask index[2] = {Mask{} + k, Mask{} + k}, where = Mask{};
    for (int32_t lane = 0; lane < kLanes; ++lane) where[lane] = k + lane;
    auto offer = [&](int32_t set) {
      const Vec candidate = Load(scale + i) * Magnitudes(Load(column + i));
      const Mask better = candidate > best[set];
      best[set] = better ? candidate : best[set];
      index[set] = better ? where : index[set];
      where += kLanes;
      i += kLanes;
    };
    while (i + 2 * kLanes <= rows) {
      offer(0);
      offer(1);
    }
    if (i + kLanes <= rows) offer(0);
    for (int32_t set = 0; set < 2; ++set) {
      for (int32_t lane = 0; lane < kLanes; ++lane) {
        const double value = best[set][lane];
        const int32_t row = static_cast<int32_t>(index[set][lane]);
        if (value > largest || (value == largest && largest > 0.0 && row < imax)) {
          largest = value;
          imax = row;
        }
      }
    }
  }
  for (; i < rows; ++i) {
    const double candidate = scale[i] * __builtin_fabs(column[i]);
    if (candidate > largest) {
      largest = candidate;
      imax = i;
    }
  }
  return imax;
}

// Columns [c0, c1) eliminated one step at a time: the multipliers of step k,
// then their products subtracted from the remaining columns of the block.
void EliminateLeaf(Panel& panel, int32_t c0, int32_t c1) {
  const int32_t rows = panel.rows;
  for (int32_t k = c0; k < c1; ++k) {
    double* column = panel.p + k * panel.ldp;
    const int32_t imax = FindPivot(column, panel.scale, k, rows);
    panel.pivots[k] = imax;
    if (imax != k) {
      ExchangeRows(panel, k, k + 1, c0, c1);
      panel.scale[imax] = panel.scale[k];
      ++panel.exchanges;
    }
    if (column[k] == 0.0) column[k] = kTinyPivot;  // -0.0 too; a NaN stays
    const double pivot = column[k];
    int32_t i = k + 1;
    for (; i + kLanes <= rows; i += kLanes) Store(column + i, Load(column + i) / pivot);
    for (; i < rows; ++i) column[i] = column[i] / pivot;
    for (int32_t j = k + 1; j < c1; ++j) {
      double* target = panel.p + j * panel.ldp;
      SubtractMultiple(target + k + 1, column + k + 1, target[k], rows - k - 1);
    }
  }
}

// Columns [c0, c1) of the panel, rows c0 and below: the left half is
// eliminated, its exchanges and steps are applied to the right half (pivot
// rows by the triangular solve, the rows below as one block update), the
// right half is eliminated, and its exchanges are applied to the left half.
void FactorColumns(Panel& panel, int32_t c0, int32_t c1, double* scratch) {
  const int32_t width = c1 - c0;
  if (width <= kLeafWidth) {
    EliminateLeaf(panel, c0, c1);
    return;
  }
  const int32_t cm = c0 + (width / 2 + 7) / 8 * 8;
  const int64_t ldp = panel.ldp;
  double* p = panel.p;
  FactorColumns(panel, c0, cm, scratch);
  ExchangeRows(panel, c0, cm, cm, c1);
  SolvePanelColumns(p + cm * ldp + c0, ldp, c1 - cm, p + c0 * ldp + c0, ldp, cm - c0, scratch);
  Update(BlockUpdate{p + cm * ldp + cm, ldp, p + cm * ldp + c0, ldp, 1, p + c0 * ldp + cm, ldp,
                     c1 - cm, panel.rows - cm, cm - c0},
         scratch);
  FactorColumns(panel, cm, c1, scratch);
  ExchangeRows(panel, cm, c1, c0, cm);
}

void FactorPanel(Panel& panel, double* scratch) {
  panel.exchanges = 0;
  FactorColumns(panel, 0, panel.cols, scratch);
}

}  // namespace
}  // namespace orvane
