#include "lib/zero_skipping_elimination.h"

#include <cstring>
#include <utility>
#include <vector>

#include "lib/ludcmp.h"

namespace orvane {

namespace {

// Two doubles at a time (GCC vector extensions: SSE2 on x86-64, plain code
// elsewhere), for the scans of the whole matrix.
typedef double Pair __attribute__((vector_size(16), aligned(8)));
typedef long long PairBits __attribute__((vector_size(16), aligned(8)));

constexpr long long kMinusZeroBits = static_cast<long long>(UINT64_C(0x8000000000000000));

inline Pair LoadPair(const double* p) { return *reinterpret_cast<const Pair*>(p); }

inline long long BitsOf(double v) {
  long long bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// Sign bit set in a lane: its value is infinite or NaN (v - v is then NaN,
// else 0), or -0 (a zero whose bits are the sign bit alone). Only SSE2's
// operations on doubles and bit masks, which the baseline has.
inline PairBits OddLanes(Pair v) {
  const Pair difference = v - v;
  return (PairBits)(difference != difference) | ((PairBits)(v == 0.0) & (PairBits)v);
}

inline bool Odd(double v) {
  const double difference = v - v;
  return difference != difference || (v == 0.0 && (BitsOf(v) & kMinusZeroBits) != 0);
}

// Scale of each row (1 / its largest magnitude, the same in any order of
// the scan, as no NaN is there), or false when a row has none above zero or
// an entry is -0, NaN or infinite.
bool ScaleRows(const Matrix<double>& f, std::vector<double>& scale) {
  const int32_t n = f.rows();
  const Pair signs = {-0.0, -0.0};
  for (int32_t i = 0; i < n; ++i) {
    const double* row = f[i];
    Pair largest = {0.0, 0.0};
    PairBits odd = {0, 0};
    int32_t j = 0;
    for (; j + 2 <= n; j += 2) {
      const Pair v = LoadPair(row + j);
      odd |= OddLanes(v);
      const Pair magnitude = (Pair)((PairBits)v & ~(PairBits)signs);
      largest = magnitude > largest ? magnitude : largest;
    }
    double top = largest[0] > largest[1] ? largest[0] : largest[1];
    bool oddBits = (odd[0] | odd[1]) < 0;
    for (; j < n; ++j) {
      oddBits = oddBits || Odd(row[j]);
      const double magnitude = __builtin_fabs(row[j]);
      top = magnitude > top ? magnitude : top;
    }
    if (oddBits || top == 0.0) return false;
    scale[static_cast<size_t>(i)] = 1.0 / top;
  }
  return true;
}

bool AllFinite(const Matrix<double>& f) {
  const int32_t n = f.rows();
  PairBits odd = {0, 0};
  bool oddBits = false;
  for (int32_t i = 0; i < n; ++i) {
    const double* row = f[i];
    int32_t j = 0;
    for (; j + 2 <= n; j += 2) {
      const Pair difference = LoadPair(row + j) - LoadPair(row + j);
      odd |= (PairBits)(difference != difference);
    }
    for (; j < n; ++j) oddBits = oddBits || row[j] - row[j] != row[j] - row[j];
  }
  return !oddBits && (odd[0] | odd[1]) == 0;
}

// runs[0 .. 2r-1]: the r runs [begin, end) of the non-zero entries of row
// right of column k.
int32_t NonZeroRuns(const double* row, int32_t k, int32_t n, int32_t* runs) {
  int32_t count = 0;
  int32_t j = k + 1;
  while (j < n) {
    while (j < n && row[j] == 0.0) ++j;
    if (j == n) break;
    runs[2 * count] = j;
    while (j < n && row[j] != 0.0) ++j;
    runs[2 * count + 1] = j;
    ++count;
  }
  return count;
}

// The pivot search of the plain elimination: the first row i >= k with the
// largest scaled magnitude scale[i] * |f[i][k]| above 0.0 (a NaN never
// wins), or k when there is none. Four rows at a time, each of four
// searches keeping its own first largest, so that the comparisons do not
// wait for one another; the first of the largest among them is the plain
// search's.
int32_t PivotRow(const Matrix<double>& f, const std::vector<double>& scale, int32_t k) {
  const int32_t n = f.rows();
  double big[4] = {0.0, 0.0, 0.0, 0.0};
  int32_t at[4] = {k, k, k, k};
  int32_t i = k;
  for (; i + 4 <= n; i += 4) {
    for (int32_t q = 0; q < 4; ++q) {
      const double t = scale[static_cast<size_t>(i + q)] * __builtin_fabs(f[i + q][k]);
      if (t > big[q]) {
        big[q] = t;
        at[q] = i + q;
      }
    }
  }
  for (; i < n; ++i) {
    const double t = scale[static_cast<size_t>(i)] * __builtin_fabs(f[i][k]);
    if (t > big[0]) {
      big[0] = t;
      at[0] = i;
    }
  }
  double largest = 0.0;
  int32_t row = k;
  for (int32_t q = 0; q < 4; ++q) {
    if (big[q] > largest || (big[q] == largest && largest > 0.0 && at[q] < row)) {
      largest = big[q];
      row = at[q];
    }
  }
  return row;
}

}  // namespace

ZeroSkipping EliminateSkippingZeros(Matrix<double>& f, Vector<int32_t>& pivotRows, double& parity) {
  const int32_t n = f.rows();
  std::vector<double> scale(static_cast<size_t>(n > 0 ? n : 0));
  if (!ScaleRows(f, scale)) return ZeroSkipping::declined;
  std::vector<int32_t> runs(static_cast<size_t>(n > 0 ? n + 1 : 0));

  for (int32_t k = 0; k < n; ++k) {
    const int32_t imax = PivotRow(f, scale, k);
    if (imax != k) {
      std::swap_ranges(f[k], f[k] + n, f[imax]);
      parity = -parity;
      scale[static_cast<size_t>(imax)] = scale[static_cast<size_t>(k)];
    }
    pivotRows[k] = imax;
    double* pivotRow = f[k];
    if (pivotRow[k] == 0.0) pivotRow[k] = LUdcmp::tinyPivot;
    const double pivot = pivotRow[k];
    // Every zero below the pivot is +0 (nothing here is -0), and its
    // multiplier is what dividing it gives.
    const double zeroMultiplier = 0.0 / pivot;
    const int32_t runCount = NonZeroRuns(pivotRow, k, n, runs.data());
    for (int32_t i = k + 1; i < n; ++i) {
      double* row = f[i];
      if (row[k] == 0.0) {
        row[k] = zeroMultiplier;
        continue;
      }
      const double l = row[k] / pivot;
      row[k] = l;
      for (int32_t r = 0; r < runCount; ++r) {
        const int32_t end = runs[static_cast<size_t>(2 * r + 1)];
        for (int32_t j = runs[static_cast<size_t>(2 * r)]; j < end; ++j) {
          row[j] = row[j] - l * pivotRow[j];
        }
      }
    }
  }
  return AllFinite(f) ? ZeroSkipping::done : ZeroSkipping::spoilt;
}

}  // namespace orvane
