#include "simplex/basis.h"

#include <utility>

namespace orvane {

namespace {

// Column p of work.MatB = the column in A of the basic variable at position p.
void FillBasis(const double* A, int32_t m, SimplexWork& work) {
  for (int32_t p = 0; p < m; ++p) {
    const double* column = A + ColumnStart(work.IndexB[p], m);
    for (int32_t r = 0; r < m; ++r) work.MatB[r][p] = column[r];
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
