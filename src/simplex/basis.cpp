#include "simplex/basis.h"

#include <utility>

namespace orvane {

namespace {

// Column p of work.MatB = the column in A of the basic variable at position p.
// Eight columns at a time, so that each row of MatB is written a cache line
// at a time rather than one element per line.
void FillBasis(const double* A, int32_t m, SimplexWork& work) {
  constexpr int32_t kBlock = 8;
  const double* columns[kBlock];
  for (int32_t p0 = 0; p0 < m; p0 += kBlock) {
    const int32_t width = m - p0 < kBlock ? m - p0 : kBlock;
    for (int32_t q = 0; q < width; ++q) columns[q] = A + ColumnStart(work.IndexB[p0 + q], m);
    for (int32_t r = 0; r < m; ++r) {
      double* row = work.MatB[r] + p0;
      for (int32_t q = 0; q < width; ++q) row[q] = columns[q][r];
    }
  }
}

}  // namespace

void AssembleBasis(int64_t variableCount, int32_t m, const uint8_t* Base, const double* A,
                   SimplexWork& work) {
  if (work.factors.has_value()) {
    work.MatB = work.factors->takeFactors();
    work.factors.reset();
  }
  if (work.MatB.rows() != m) {  // lost to a failed factorisation
    work.MatB = Matrix<double>(m, m, LUdcmp::workDoubles(m, work.schedule, work.team));
  }
  int32_t p = 0;
  for (int64_t k = 0; k < variableCount && p < m; ++k) {
    if (Base[k] == 0) continue;
    work.IndexB[p] = static_cast<int32_t>(k);
    ++p;
  }
  FillBasis(A, m, work);
}

void PrepareIteration(int64_t variableCount, int32_t m, const double* c, const uint8_t* Base,
                      const double* A, const double* b, SimplexWork& work) {
  for (int32_t i = 0; i < m; ++i) work.VecB[i] = b[i];
  AssembleBasis(variableCount, m, Base, A, work);
  for (int32_t p = 0; p < m; ++p) work.VecCB[p] = c[work.IndexB[p]];
}

bool FactoriseBasis(const double* A, SimplexWork& work) {
  switch (LUdcmp::factoriseSkippingZeros(work.MatB, work.factors)) {
    case ZeroSkipping::done:
      return work.factors->determinant() != 0.0;
    case ZeroSkipping::spoilt:
      FillBasis(A, work.MatB.rows(), work);
      break;
    case ZeroSkipping::declined:
      break;
  }
  try {
    work.factors.emplace(std::move(work.MatB), work.schedule, work.team);
  } catch (int) {
    return false;
  }
  return work.factors->determinant() != 0.0;
}

int32_t RatioTest(int32_t m, const double* alpha, const Vector<double>& values) {
  int32_t leave = -1;
  double minratio = 0.0;
  for (int32_t t = 0; t < m; ++t) {
    if (!(alpha[t] > 0.0)) continue;
    const double ratio = values[t] / alpha[t];
    if (leave == -1 || minratio > ratio) {
      leave = t;
      minratio = ratio;
    }
  }
  return leave;
}

bool ChangeBasis(int64_t enter, int32_t m, const double* Tableau, uint8_t* Base,
                 SimplexWork& work) {
  Base[enter] = 1;  // before the ratio test, and not undone when it finds no row
  const int32_t leave = RatioTest(m, Tableau + ColumnStart(enter, m), work.SolLU);
  if (leave == -1) return false;
  Base[work.IndexB[leave]] = 0;
  work.entered = enter;
  work.left = work.IndexB[leave];
  return true;
}

}  // namespace orvane
