// Simplex: a whole linear programme of the host by the big-M revised simplex
// method.
#include <cstdint>

#include "exports/boundary.h"
#include "orvane.h"
#include "simplex/basis_cycle.h"
#include "simplex/simplex_solve.h"
#include "simplex/simplex_work.h"
#include "util/interface_limits.h"
#include "util/thread_team.h"

using namespace orvane;

namespace {

// The public status of each outcome of the solve.
int32_t StatusOf(SolveOutcome outcome) {
  switch (outcome) {
    case SolveOutcome::optimal:
      return ORV_SIMPLEX_OPTIMAL;
    case SolveOutcome::singularInStageOne:
    case SolveOutcome::singularAtTheFinish:
      return ORV_SIMPLEX_SINGULAR_STAGE1;
    case SolveOutcome::unbounded:
      return ORV_SIMPLEX_UNBOUNDED;
    case SolveOutcome::artificialBasic:
      return ORV_SIMPLEX_ARTIFICIAL_BASIC;
    case SolveOutcome::singularInStageTwo:
      return ORV_SIMPLEX_SINGULAR_STAGE2;
    case SolveOutcome::cycling:
      return ORV_SIMPLEX_ITERATION_LIMIT;
  }
  return ORV_SIMPLEX_SINGULAR_STAGE1;  // not reached
}

}  // namespace

extern "C" ORV_API int32_t Simplex(const int32_t* n, const int32_t* m, double* c, uint8_t* Base,
                                   double* A, const double* b, double* Tableau, double* ReducedCost,
                                   double* SolB, int32_t* Iter) {
  // The solve turns LUdcmp's report into a singular basis itself.
  return GuardExport(ORV_SIMPLEX_SINGULAR_STAGE1, ORV_SIMPLEX_NO_STORAGE, [&]() -> int32_t {
    // Each count is read once; the routines read the checked copies.
    const int32_t columns = *n;
    if (columns < 0 || columns > kMaxSimplexColumns) return ORV_SIMPLEX_REFUSED;
    const int32_t rows = *m;
    if (rows < 0) return ORV_SIMPLEX_REFUSED;

    // Obtained before anything is written. Each iteration's LUdcmp still
    // needs storage of its own, so running out later leaves a partial solve.
    ThreadTeam team;  // its threads end with this call
    SimplexWork work(static_cast<int64_t>(columns) + rows, rows, &team);
    BasisCycle cycle(static_cast<int64_t>(columns) + rows);
    return StatusOf(ResuelveSimplex(&columns, &rows, c, Base, A, b, Tableau, ReducedCost, SolB,
                                    Iter, work, cycle));
  });
}
