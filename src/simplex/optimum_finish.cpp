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

  if (!FactoriseBasis(A, work)) return 1;
  const LUdcmp& alu = *work.factors;

  // Artificial column l is +-1 in row l only, so this writes column l of
  // B^-1, with the sign of row l.
  PricingWork& pricing = work.pricing;
  pricing.count = mv;
  for (int32_t l = 0; l < mv; ++l) {
    pricing.variables[static_cast<size_t>(l)] = static_cast<int64_t>(nv) + l;
  }
  pricing.solveListed(alu, mv, A, Tableau, nullptr, work.VecCB, nullptr);
  return 0;
}

}  // namespace orvane
