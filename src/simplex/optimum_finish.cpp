#include <optional>

#include "lib/ludcmp.h"
#include "simplex/basis.h"
#include "simplex/revised_simplex.h"

namespace orvane {

int32_t FinSimplex(const int32_t* n, const int32_t* m, const uint8_t* Base, const double* A,
                   double* Tableau, double* ReducedCost, SimplexWork& work) {
  const int32_t nv = *n;
  const int32_t mv = *m;

  AssembleBasis(static_cast<int64_t>(nv) + mv, mv, Base, A, work);
  for (int32_t p = 0; p < mv; ++p) ReducedCost[work.IndexB[p]] = 0.0;

  std::optional<LUdcmp> factors;
  if (!FactoriseBasis(work, factors)) return 1;
  const LUdcmp& alu = *factors;

  // Artificial column l is +-1 in row l only, so this writes column l of
  // B^-1, with the sign of row l.
  for (int32_t l = 0; l < mv; ++l) {
    const int64_t artificial = static_cast<int64_t>(nv) + l;
    SolveColumn(alu, artificial, mv, A, work);
    double* out = Tableau + ColumnStart(artificial, mv);
    for (int32_t t = 0; t < mv; ++t) out[t] = work.SolLU[t];
  }
  return 0;
}

}  // namespace orvane
