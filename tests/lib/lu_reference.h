// An independent, deliberately plain LU decomposition in the operation order
// the library promises (scaled partial pivoting, strict comparisons, zero
// pivots replaced by 1.0e-40, forward substitution from the first non-zero
// row), on a flat row-major array. The tests compare the library with it bit
// for bit, so any reordering of a sum shows up as a failure.
#ifndef ORVANE_TESTS_LIB_LU_REFERENCE_H
#define ORVANE_TESTS_LIB_LU_REFERENCE_H

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace lutest {

struct ReferenceLU {
  int n = 0;
  bool singular = false;   // a row without any entry of magnitude > 0
  std::vector<double> lu;  // row-major n x n
  std::vector<int32_t> pivot;
  double parity = 1.0;
};

inline ReferenceLU ReferenceFactor(int n, const std::vector<double>& a) {
  ReferenceLU r;
  r.n = n;
  r.lu = a;
  r.pivot.assign(n, -1);
  std::vector<double> scale(n);
  for (int i = 0; i < n; ++i) {
    double big = 0.0;
    for (int j = 0; j < n; ++j) {
      if (std::fabs(r.lu[i * n + j]) > big) big = std::fabs(r.lu[i * n + j]);
    }
    if (big == 0.0) {
      r.singular = true;
      return r;
    }
    scale[i] = 1.0 / big;
  }
  for (int k = 0; k < n; ++k) {
    double big = 0.0;
    int imax = k;
    for (int i = k; i < n; ++i) {
      double t = scale[i] * std::fabs(r.lu[i * n + k]);
      if (t > big) {
        big = t;
        imax = i;
      }
    }
    if (imax != k) {
      for (int j = 0; j < n; ++j) std::swap(r.lu[imax * n + j], r.lu[k * n + j]);
      r.parity = -r.parity;
      scale[imax] = scale[k];
    }
    r.pivot[k] = imax;
    if (r.lu[k * n + k] == 0.0) r.lu[k * n + k] = 1.0e-40;
    for (int i = k + 1; i < n; ++i) {
      double m = r.lu[i * n + k] / r.lu[k * n + k];
      r.lu[i * n + k] = m;
      for (int j = k + 1; j < n; ++j) r.lu[i * n + j] = r.lu[i * n + j] - m * r.lu[k * n + j];
    }
  }
  return r;
}

inline std::vector<double> ReferenceSolve(const ReferenceLU& r, std::vector<double> x) {
  const int n = r.n;
  int first = -1;
  for (int i = 0; i < n; ++i) {
    double s = x[r.pivot[i]];
    x[r.pivot[i]] = x[i];
    if (first != -1) {
      for (int j = first; j < i; ++j) s = s - r.lu[i * n + j] * x[j];
    } else if (s != 0.0) {
      first = i;
    }
    x[i] = s;
  }
  for (int i = n - 1; i >= 0; --i) {
    double s = x[i];
    for (int j = i + 1; j < n; ++j) s = s - r.lu[i * n + j] * x[j];
    x[i] = s / r.lu[i * n + i];
  }
  return x;
}

inline double ReferenceDeterminant(const ReferenceLU& r) {
  double d = r.parity;
  for (int i = 0; i < r.n; ++i) d = d * r.lu[i * r.n + i];
  return d;
}

// A random system of order n of one of several kinds, chosen to reach every
// branch of the decomposition: dense reals; small integers with many zeros
// and exact ties in the scaled pivot search; exactly singular matrices
// (a zero column, a repeated row, or a zero on the diagonal of a permuted
// triangle) whose elimination meets zero pivots; an occasional all-zero row,
// signed zeros, infinities and NaNs.
struct RandomSystem {
  std::vector<double> a, b;
  int kind = 0;
};

inline RandomSystem MakeRandomSystem(int n, std::mt19937_64& rng) {
  RandomSystem s;
  s.a.assign(static_cast<size_t>(n) * n, 0.0);
  s.b.assign(n, 0.0);
  std::uniform_real_distribution<double> real(-1.0, 1.0);
  std::uniform_int_distribution<int> small(-3, 3);
  std::uniform_int_distribution<int> pick(0, 99);
  std::uniform_int_distribution<int> index(0, n - 1);
  s.kind = pick(rng) % 6;
  const double powers[] = {0.0, 1.0, -1.0, 2.0, -2.0, 4.0, 0.5, -0.0};
  for (auto& v : s.a) {
    switch (s.kind) {
      case 0:
        v = real(rng);
        break;
      case 1:
        v = small(rng);
        break;
      case 2:
        v = powers[pick(rng) % 8];
        break;
      default:
        v = small(rng) + (pick(rng) < 40 ? 0.0 : 0.25 * small(rng));
        break;
    }
  }
  if (s.kind == 3) {  // a zero column: column c is zero from every row down
    const int c = index(rng);
    for (int i = 0; i < n; ++i) s.a[i * n + c] = (pick(rng) < 50) ? 0.0 : -0.0;
  } else if (s.kind == 4 && n > 1) {  // one row repeated, possibly scaled by 2
    const int from = index(rng), to = index(rng);
    const double f = pick(rng) < 50 ? 1.0 : -2.0;
    for (int j = 0; j < n; ++j) s.a[to * n + j] = f * s.a[from * n + j];
  } else if (s.kind == 5) {  // rows of a triangle with a zero diagonal entry, shuffled
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < i; ++j) s.a[i * n + j] = 0.0;
    }
    s.a[index(rng) * (n + 1)] = 0.0;
    for (int i = n - 1; i > 0; --i) {
      const int r = std::uniform_int_distribution<int>(0, i)(rng);
      for (int j = 0; j < n; ++j) std::swap(s.a[i * n + j], s.a[r * n + j]);
    }
  }
  // Leading zeros in b, of either sign, exercise the skip of the forward
  // substitution: subtracting a zero product would flip a -0.0.
  const int leadingZeros = pick(rng) < 30 ? index(rng) : 0;
  for (int i = 0; i < n; ++i) {
    const bool zero = i < leadingZeros || pick(rng) < 10;
    s.b[i] = zero ? (pick(rng) < 50 ? 0.0 : -0.0) : small(rng) + real(rng);
  }
  const int rare = pick(rng);
  if (rare < 4) {  // an all-zero row: the singular report
    const int r = index(rng);
    for (int j = 0; j < n; ++j) s.a[r * n + j] = 0.0;
  } else if (rare < 7) {
    s.a[index(rng) * n + index(rng)] = rare == 4 ? INFINITY : NAN;
  } else if (rare < 9) {
    s.b[index(rng)] = NAN;
  }
  return s;
}

}  // namespace lutest

#endif
