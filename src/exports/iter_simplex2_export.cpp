// IterSimplex2: one iteration of the two-phase revised simplex method on the
// host's problem; the host keeps Base, Phase and Iter between calls.
#include <cstdint>
#include <limits>

#include "exports/boundary.h"
#include "orvane.h"
#include "simplex/two_phase_step.h"
#include "simplex/simplex_work.h"
#include "util/thread_team.h"

using namespace orvane;

namespace {

// The public code of each outcome of the step.
int32_t CodeOf(StepOutcome outcome) {
  switch (outcome) {
    case StepOutcome::optimal:
      return ORV_ITER_OPTIMAL;
    case StepOutcome::singular:
      return ORV_ITER_SINGULAR;
    case StepOutcome::infeasible:
      return ORV_ITER_INFEASIBLE;
    case StepOutcome::phaseOneDone:
      return ORV_ITER_PHASE_ONE_DONE;
    case StepOutcome::unbounded:
      return ORV_ITER_UNBOUNDED;
    case StepOutcome::pivoted:
      return ORV_ITER_PIVOTED;
  }
  return ORV_ITER_SINGULAR;  // not reached
}

}  // namespace

extern "C" ORV_API int32_t IterSimplex2(const int32_t* n, const int32_t* m, const double* c,
                                        uint8_t* Base, const double* A, const double* b,
                                        uint8_t* Phase, double* Tableau, double* Z, int32_t* Iter,
                                        double* ReducedCost) {
  // The step turns LUdcmp's report into a singular basis itself.
  return GuardExport(ORV_ITER_SINGULAR, ORV_ITER_NO_STORAGE, [&]() -> int32_t {
    const int32_t columns = *n;
    const int32_t rows = *m;
    if (columns < 0 || rows < 0) return ORV_ITER_REFUSED;
    // Variables are numbered by 32-bit integers.
    const int64_t variableCount = static_cast<int64_t>(columns) + rows;
    if (variableCount > std::numeric_limits<int32_t>::max()) return ORV_ITER_REFUSED;

    // With other than m flags the basis matrix would be assembled from
    // outside the arrays or the unit columns written past Tableau.
    int64_t flags = 0;
    for (int64_t k = 0; k < variableCount; ++k) flags += Base[k] != 0 ? 1 : 0;
    if (flags != rows) return ORV_ITER_REFUSED;

    ThreadTeam team;  // its threads end with this call
    SimplexWork work(variableCount, rows, &team);  // before anything is written
    return CodeOf(
        PasoDosFases(&columns, &rows, c, Base, A, b, Phase, Tableau, Z, Iter, ReducedCost, work));
  });
}
