// Simplex: a whole linear programme of the host by the big-M revised simplex
// method.
#include <cstdint>

#include "exports/boundary.h"
#include "orvane.h"
#include "simplex/basis_cycle.h"
#include "simplex/simplex_solve.h"
#include "simplex/simplex_work.h"

using namespace orvane;

namespace {

// Largest column count accepted at entry; a rule of the interface.
const int32_t kMaxSimplexColumns = 10000;

}  // namespace

extern "C" ORV_API int32_t Simplex(const int32_t* n, const int32_t* m, double* c, uint8_t* Base,
                                   double* A, const double* b, double* Tableau, double* ReducedCost,
                                   double* SolB, int32_t* Iter) {
  return guardExport(ORV_SIMPLEX_SINGULAR_STAGE1, ORV_SIMPLEX_NO_STORAGE, [&]() -> int32_t {
    // Each count is read once; the routines read the checked copies.
    const int32_t columns = *n;
    if (columns < 0 || columns > kMaxSimplexColumns) return ORV_SIMPLEX_REFUSED;
    const int32_t rows = *m;
    if (rows < 0) return ORV_SIMPLEX_REFUSED;

    // Obtained before anything is written. Each iteration's LUdcmp still
    // needs storage of its own, so running out later leaves a partial solve.
    SimplexWork work(rows);
    BasisCycle cycle(static_cast<int64_t>(columns) + rows);
    return ResuelveSimplex(&columns, &rows, c, Base, A, b, Tableau, ReducedCost, SolB, Iter, work,
                           cycle);
  });
}
