// ResuelveSimplex: a whole linear programme by the big-M revised simplex
// method, as the export Simplex runs it (the export maps the outcomes to its
// statuses).
//
// Preconditions: 0 <= n <= kMaxSimplexColumns and m >= 0, work sized for n + m variables
// and m rows, cycle for n + m variables, and the arrays of revised_simplex.h
// with the artificial columns of A holding 0. On entry the
// content of Base, Tableau, ReducedCost, SolB and Iter is ignored.
//
// 1. Iter = -1; IniciaSimplex.
// 2. Stage one: while Iter < 3m, Iter += 1 and IterSimplex. Optimal: the
//    finish; singular basis: singularInStageOne; unbounded: unbounded; a
//    change of basis: go on. So stage one makes at most 3m+1 iterations.
//    When BasisCycle finds it going round a cycle, the whole rounds left
//    before its end are added to Iter without being made (each would leave
//    every output as it is).
// 3. After 3m+1 changes: an artificial still basic (ArtifEnBase) gives
//    artificialBasic.
// 4. Stage two: Iter += 1 and IterSimplex, at most StageTwoBound(n, m, Iter)
//    times. Optimal: the finish; singular: singularInStageTwo; unbounded:
//    unbounded. Cycling gives cycling:
//    a change of basis that returns to a basis met before in stage two (as
//    BasisCycle finds it), or the bound reached. The last change is then
//    taken back, so that Base is the basis the outputs describe (one of the
//    cycle's).
// 5. Finish: SolB[m] = sum of c[j] * (value of j) over the basic structural
//    variables j in ascending order (artificial ones add nothing), then
//    FinSimplex: optimal, or singularAtTheFinish.
// A singular basis leaves the arrays as the failing iteration found them (in
// the finish the zero reduced costs are written). An allocation failure
// (std::bad_alloc) passes to the caller.
//
// Iter at return: the number of changes of basis, except after
// artificialBasic, where it is one less (the last iteration changed the
// basis without a new count), and after cycling, where it counts the changes
// that led to the basis returned.
#ifndef ORVANE_SIMPLEX_SIMPLEX_SOLVE_H
#define ORVANE_SIMPLEX_SIMPLEX_SOLVE_H

#include <cstdint>

#include "simplex/basis_cycle.h"
#include "simplex/simplex_work.h"

namespace orvane {

enum class SolveOutcome {
  optimal,
  singularInStageOne,
  unbounded,
  artificialBasic,
  singularInStageTwo,
  cycling,
  singularAtTheFinish,
};

SolveOutcome ResuelveSimplex(const int32_t* n, const int32_t* m, double* c, uint8_t* Base,
                             double* A, const double* b, double* Tableau, double* ReducedCost,
                             double* SolB, int32_t* Iter, SimplexWork& work, BasisCycle& cycle);

// Iterations allowed to stage two when Iter holds iterAtStart as it begins:
// the binomial coefficient C(n, m), capped at INT32_MAX - iterAtStart so that
// Iter stays a 32-bit count.
//
// Why C(n, m): stage two starts with no artificial variable basic, and none
// ever returns, so every basis it meets is a choice of m of the n structural
// columns. The next basis depends on nothing but the current one, so a stage
// two that meets one basis twice goes round for ever; one that does not can
// make at most C(n, m) - 1 changes before its last iteration. Reaching the
// bound therefore means cycling, unless the cap applies, that is for a solve
// needing more than about two thousand million iterations.
int64_t StageTwoBound(int32_t n, int32_t m, int32_t iterAtStart);

}  // namespace orvane

#endif
