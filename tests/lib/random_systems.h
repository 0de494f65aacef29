// Random linear systems for the LU tests, made to reach every branch of the
// decomposition.
#ifndef ORVANE_TESTS_LIB_RANDOM_SYSTEMS_H
#define ORVANE_TESTS_LIB_RANDOM_SYSTEMS_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "lib/matrix.h"

namespace lutest {

// The n x n matrix of the given entries, row after row.
inline orvane::Matrix<double> MatrixFromRows(int32_t n, const std::vector<double>& rowMajor) {
  orvane::Matrix<double> a(n, n);
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) a[i][j] = rowMajor[static_cast<size_t>(i) * n + j];
  }
  return a;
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
