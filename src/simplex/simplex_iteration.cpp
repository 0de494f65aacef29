#include "lib/ludcmp.h"
#include "simplex/basis.h"
#include "simplex/revised_simplex.h"

namespace orvane {

int32_t IterSimplex(const int32_t* n, const int32_t* m, const double* c, uint8_t* Base,
                    const double* A, const double* b, double* Tableau, double* ReducedCost,
                    double* SolB, SimplexWork& work) {
  const int32_t nv = *n;
  const int32_t mv = *m;

  PrepareIteration(static_cast<int64_t>(nv) + mv, mv, c, Base, A, b, work);

  if (!FactoriseBasis(A, work)) return kIterSingular;
  const LUdcmp& alu = *work.factors;

  // Only structural variables are priced: an artificial that has left the
  // basis never returns. All of them in one batch, then the choice in
  // ascending order, as if each had been priced in turn. On demand, the
  // batch gives the reduced costs alone; the Tableau columns follow for the
  // entering variable or, where the iteration ends the solve, for all.
  const bool onDemand = work.tableauOnDemand;
  PricingWork& pricing = work.pricing;
  pricing.count = 0;
  for (int32_t j = 0; j < nv; ++j) {
    if (Base[j] == 0) pricing.variables[static_cast<size_t>(pricing.count++)] = j;
  }
  pricing.solveListed(alu, mv, A, onDemand ? nullptr : Tableau, c, work.VecCB, ReducedCost);
  int32_t enter = -1;
  double best = 0.0;
  for (int32_t k = 0; k < pricing.count; ++k) {
    if (pricing.reducedCost(k) > best) {
      enter = static_cast<int32_t>(pricing.variables[static_cast<size_t>(k)]);
      best = pricing.reducedCost(k);
    }
  }

  pricing.solveBasicValues(mv, work.VecB, work.SolLU);
  for (int32_t t = 0; t < mv; ++t) SolB[t] = work.SolLU[t];
  auto writeWholeTableau = [&]() {
    if (!onDemand) return;
    pricing.solveListed(alu, mv, A, Tableau, c, work.VecCB, ReducedCost);
    work.tableauBehind = false;
  };
  if (enter == -1) {
    writeWholeTableau();
    return kIterOptimal;
  }

  if (onDemand) pricing.solveColumn(mv, A, Tableau, enter);
  if (!ChangeBasis(enter, mv, Tableau, Base, work)) {
    writeWholeTableau();
    return kIterUnbounded;
  }
  if (onDemand) work.tableauBehind = true;
  return kIterPivoted;
}

void WriteTableauOfBase(const int32_t* n, const int32_t* m, const double* c, const uint8_t* Base,
                        const double* A, const double* b, double* Tableau, double* ReducedCost,
                        SimplexWork& work) {
  const int32_t nv = *n;
  const int32_t mv = *m;
  PrepareIteration(static_cast<int64_t>(nv) + mv, mv, c, Base, A, b, work);
  // The basis was factorised by the iteration whose columns are written
  // here, so it is not singular now.
  if (!FactoriseBasis(A, work)) return;
  PricingWork& pricing = work.pricing;
  pricing.count = 0;
  for (int32_t j = 0; j < nv; ++j) {
    if (Base[j] == 0) pricing.variables[static_cast<size_t>(pricing.count++)] = j;
  }
  pricing.solveListed(*work.factors, mv, A, Tableau, c, work.VecCB, ReducedCost);
  work.tableauBehind = false;
}

}  // namespace orvane
