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

// Sign bit set: one of values[0 .. count-1] is infinite or NaN (v - v is
// then NaN, else 0).
bool AnyNotFinite(const double* values, int32_t count) {
  PairBits odd = {0, 0};
  int32_t j = 0;
  for (; j + 2 <= count; j += 2) {
    const Pair difference = LoadPair(values + j) - LoadPair(values + j);
    odd |= (PairBits)(difference != difference);
  }
  bool tail = false;
  for (; j < count; ++j) tail = tail || values[j] - values[j] != values[j] - values[j];
  return tail || (odd[0] | odd[1]) != 0;
}

// runs[0 .. 2r-1]: the r runs [begin, end) of the non-zero entries of row
// right of column k.
int32_t NonZeroRuns(const double* row, int32_t k, int32_t n, int32_t* runs) {
  int32_t count = 0;
  int32_t j = k + 1;
  while (j < n) {
    // Pivot rows of mostly-slack bases are mostly zeros: four at a time.
    while (j + 4 <= n && (row[j] == 0.0) & (row[j + 1] == 0.0) & (row[j + 2] == 0.0) &
                             (row[j + 3] == 0.0)) {
      j += 4;
    }
    while (j < n && row[j] == 0.0) ++j;
    if (j == n) break;
    runs[2 * count] = j;
    while (j < n && row[j] != 0.0) ++j;
    runs[2 * count + 1] = j;
    ++count;
  }
  return count;
}

// The pivot search of the plain elimination in column 0: the first row with
// the largest scaled magnitude scale[i] * |f[i][0]| above 0.0 (strictly
// greater wins, so a NaN never does), or 0 when there is none.
int32_t FirstPivotRow(const Matrix<double>& f, const std::vector<double>& scale) {
  double big = 0.0;
  int32_t row = 0;
  for (int32_t i = 0; i < f.rows(); ++i) {
    const double t = scale[static_cast<size_t>(i)] * __builtin_fabs(f[i][0]);
    if (t > big) {
      big = t;
      row = i;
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

  // The pivot row of step k: found by the search of step 0, then by each
  // step for the next, as it passes the rows below its pivot.
  int32_t imax = n > 0 ? FirstPivotRow(f, scale) : 0;
  for (int32_t k = 0; k < n; ++k) {
    if (imax != k) {
      std::swap_ranges(f[k], f[k] + n, f[imax]);
      parity = -parity;
      scale[static_cast<size_t>(imax)] = scale[static_cast<size_t>(k)];
    }
    pivotRows[k] = imax;
    double* pivotRow = f[k];
    if (pivotRow[k] == 0.0) pivotRow[k] = LUdcmp::tinyPivot;
    const double pivot = pivotRow[k];
    // Every entry is checked when it takes its final value: the pivot and
    // the rest of its row now, each multiplier as it is made (the zeros'
    // are finite with the pivot).
    if (pivot - pivot != pivot - pivot || AnyNotFinite(pivotRow + k + 1, n - k - 1)) {
      return ZeroSkipping::spoilt;
    }
    // Every zero below the pivot is +0 (nothing here is -0), and its
    // multiplier is what dividing it gives.
    const double zeroMultiplier = 0.0 / pivot;
    const int32_t runCount = NonZeroRuns(pivotRow, k, n, runs.data());
    // Each row below, once this step is done with it, takes part in the
    // pivot search of the next step, in ascending order as the plain search
    // (strictly greater wins; the scales are already those of that step).
    const int32_t next = k + 1;
    double big = 0.0;
    imax = next;
    for (int32_t i = next; i < n; ++i) {
      double* row = f[i];
      if (row[k] == 0.0) {
        row[k] = zeroMultiplier;
      } else {
        const double l = row[k] / pivot;
        if (l - l != l - l) return ZeroSkipping::spoilt;
        row[k] = l;
        for (int32_t r = 0; r < runCount; ++r) {
          const int32_t end = runs[static_cast<size_t>(2 * r + 1)];
          for (int32_t j = runs[static_cast<size_t>(2 * r)]; j < end; ++j) {
            row[j] = row[j] - l * pivotRow[j];
          }
        }
      }
      const double t = scale[static_cast<size_t>(i)] * __builtin_fabs(row[next]);
      if (t > big) {
        big = t;
        imax = i;
      }
    }
  }
  return ZeroSkipping::done;
}

}  // namespace orvane
