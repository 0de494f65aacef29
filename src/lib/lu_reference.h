// The plain reference of the LU decomposition and its solves (lib/ludcmp.h,
// lib/elimination_kernels.h, lib/lu_solve_many.h): an independent,
// deliberately plain LU in the operation order the library promises (scaled
// partial pivoting, strict comparisons, zero pivots replaced by 1.0e-40,
// forward substitution from the first non-zero row), on a flat row-major
// array, one element at a time. Tests and fuzz targets compare the library
// with it bit for bit, so any reordering of a sum shows up as a failure. Not
// compiled into the library.
#ifndef ORVANE_LIB_LU_REFERENCE_H
#define ORVANE_LIB_LU_REFERENCE_H

#include <cmath>
#include <cstdint>
#include <vector>

namespace orvane {
namespace plain {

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

}  // namespace plain
}  // namespace orvane

#endif
