#include "simplex/two_phase_step.h"

#include "lib/ludcmp.h"
#include "simplex/basis.h"
#include "simplex/revised_simplex.h"

namespace orvane {

namespace {

// Iter + 1 with the wrap of a 32-bit two's complement counter, free of the
// undefined signed overflow.
int32_t NextCount(int32_t count) { return static_cast<int32_t>(static_cast<uint32_t>(count) + 1u); }

}  // namespace

StepOutcome PasoDosFases(const int32_t* n, const int32_t* m, const double* c, uint8_t* Base,
                         const double* A, const double* b, uint8_t* Phase, double* Tableau,
                         double* Z, int32_t* Iter, double* ReducedCost, SimplexWork& work) {
  const int32_t nv = *n;
  const int32_t mv = *m;
  const int64_t variableCount = static_cast<int64_t>(nv) + mv;

  PrepareIteration(variableCount, mv, c, Base, A, b, work);

  if (!FactoriseBasis(A, work)) return StepOutcome::singular;
  const LUdcmp& alu = *work.factors;

  // Every nonbasic variable in one batch, then the basic ones' unit columns
  // and the choice in ascending order, as if each had been priced in turn.
  PricingWork& pricing = work.pricing;
  pricing.count = 0;
  for (int64_t p = 0; p < variableCount; ++p) {
    if (Base[p] == 0) pricing.variables[static_cast<size_t>(pricing.count++)] = p;
  }
  pricing.solveListed(alu, mv, A, Tableau, c, work.VecCB, ReducedCost);
  int64_t enter = -1;
  double best = 0.0;
  int32_t q = 0;  // basis position of the next basic variable
  int32_t k = 0;  // place of the next nonbasic variable in the batch
  for (int64_t p = 0; p < variableCount; ++p) {
    if (Base[p] != 0) {
      double* column = Tableau + ColumnStart(p, mv);
      ReducedCost[p] = 0.0;
      for (int32_t t = 0; t < mv; ++t) column[t] = 0.0;
      column[q] = 1.0;
      ++q;
      continue;
    }
    const double reduced = pricing.reducedCost(k++);
    if (reduced > best && p < nv) {
      enter = p;
      best = reduced;
    }
  }

  pricing.solveBasicValues(mv, work.VecB, work.SolLU);
  double objective = 0.0;
  for (int32_t t = 0; t < mv; ++t) objective = objective + work.VecCB[t] * work.SolLU[t];
  *Z = objective;

  if (enter == -1) {
    if (*Phase != 0) return StepOutcome::optimal;
    if (ArtifEnBase(n, m, Base)) return StepOutcome::infeasible;
    *Iter = NextCount(*Iter);
    *Phase = 1;
    return StepOutcome::phaseOneDone;
  }

  if (!ChangeBasis(enter, mv, Tableau, Base, work)) return StepOutcome::unbounded;
  *Iter = NextCount(*Iter);
  return StepOutcome::pivoted;
}

}  // namespace orvane
