// PasoDosFases: one iteration of the two-phase revised simplex method, as
// the export IterSimplex2 runs it (the export maps the outcomes to its
// codes). The host supplies the whole problem, artificial columns and phase
// costs included, and keeps Base, Phase and Iter between calls.
//
// Preconditions: n >= 0, m >= 0, n + m <= INT32_MAX, exactly m of
// Base[0 .. n+m-1] set, work sized for n + m variables and m rows. Arrays as in revised_simplex.h, except
// that Base has n+m entries (no end mark) and c and A are only read.
//
// 1. Assembles and factorises the basis matrix; a singular one (FactoriseBasis
//    in simplex/basis.h) gives `singular` with nothing written.
// 2. For every variable p in ascending order: basic p gets ReducedCost[p] =
//    0.0 and the unit column of its basis position in Tableau; nonbasic p
//    gets its reduced cost and B^-1 times its column. The entering variable
//    is the first structural one (p < n) with the largest reduced cost
//    strictly above 0.0; artificial ones are priced but never enter.
// 3. Z = VecCB[0]*x[0] + ... + VecCB[m-1]*x[m-1] over the basic values x,
//    artificial variables included, added in position order from 0.0.
// 4. Nothing enters: phase two (Phase != 0) gives `optimal`. Phase one gives
//    `infeasible` when an artificial variable n .. n+m-1 is basic; otherwise
//    Iter += 1, Phase = 1 and `phaseOneDone`.
// 5. Base[enter] = 1 and the ratio test (simplex/basis.h): no row gives
//    `unbounded` (the flag stays set, m+1 flags); otherwise the leaving flag
//    is cleared, Iter += 1 and `pivoted`.
// Iter is raised modulo 2^32, as a 32-bit two's complement count.
// Tableau, ReducedCost and Z describe the basis that Base held on entry.
// std::bad_alloc passes to the caller.
#ifndef ORVANE_SIMPLEX_TWO_PHASE_STEP_H
#define ORVANE_SIMPLEX_TWO_PHASE_STEP_H

#include <cstdint>

#include "simplex/simplex_work.h"

namespace orvane {

enum class StepOutcome { optimal, singular, infeasible, phaseOneDone, unbounded, pivoted };

StepOutcome PasoDosFases(const int32_t* n, const int32_t* m, const double* c, uint8_t* Base,
                         const double* A, const double* b, uint8_t* Phase, double* Tableau,
                         double* Z, int32_t* Iter, double* ReducedCost, SimplexWork& work);

}  // namespace orvane

#endif
