/*
 * Orders jobs for one machine by repeated selection: at each position, the unplaced job with the
 * smallest ratio of remaining slack to processing time, measured from the running completion time
 * t, is swapped into place.
 */
#include "sequencing/critical_ratio.h"

#include <utility>

namespace orvane {

void CriticalRatioSequence(int32_t n, const double* DueDate, const double* ProcTime,
                           int32_t* Sequence) {
  for (int32_t k = 0; k < n; ++k) Sequence[k] = k;
  double t = 0.0;
  // The last position takes whichever job is left, so n - 1 selections suffice.
  for (int32_t i = 0; i + 1 < n; ++i) {
    int32_t best = i;
    double bestRatio = (DueDate[Sequence[i]] - t) / ProcTime[Sequence[i]];
    for (int32_t j = i + 1; j < n; ++j) {
      const double ratio = (DueDate[Sequence[j]] - t) / ProcTime[Sequence[j]];
      if (bestRatio > ratio) {
        best = j;
        bestRatio = ratio;
      }
    }
    std::swap(Sequence[i], Sequence[best]);
    t = t + ProcTime[Sequence[i]];
  }
}

}  // namespace orvane
