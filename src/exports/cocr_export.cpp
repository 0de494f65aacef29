// CoCr: critical-ratio sequence, jobs and positions numbered from 0.
#include <utility>

#include "exports/boundary.h"
#include "orvane.h"

// At each position the job with the smallest (due date - t) / processing time
// among those not yet placed comes next. The caller's sequence array is the
// working sequence: the displaced job takes the chosen job's old place, so a
// tie goes to whichever tied job stands first there, not to the smaller job
// number. A later position wins only with a strictly smaller ratio, so a NaN
// ratio never wins and, once best, stays best for the rest of the step.
extern "C" ORV_API void CoCr(const int32_t* n, const double* DueDate, const double* ProcTime,
                             int32_t* Sequence) {
  orvane::guardExport([&] {
    const int32_t count = *n;
    for (int32_t k = 0; k < count; ++k) Sequence[k] = k;
    double t = 0.0;
    for (int32_t i = 0; i + 1 < count; ++i) {
      int32_t best = i;
      double bestRatio = (DueDate[Sequence[i]] - t) / ProcTime[Sequence[i]];
      for (int32_t j = i + 1; j < count; ++j) {
        const double ratio = (DueDate[Sequence[j]] - t) / ProcTime[Sequence[j]];
        if (bestRatio > ratio) {
          best = j;
          bestRatio = ratio;
        }
      }
      std::swap(Sequence[i], Sequence[best]);
      t = t + ProcTime[Sequence[i]];
    }
  });
}
