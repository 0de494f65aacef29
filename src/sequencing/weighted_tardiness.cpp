/*
 * Sums weighted tardiness over sequence positions 1..n in order, carrying the completion time
 * forward through AddWeightedTardiness; element 0 of every array is skipped.
 */
#include "sequencing/weighted_tardiness.h"

namespace orvane {

double TarPond(const int32_t* n, const Vector<int64_t>& sequence, const double* ProcTime,
               const double* Weight, const double* DueDate) {
  const int32_t count = *n;
  double t = 0.0;
  double total = 0.0;
  for (int32_t i = 1; i <= count; ++i) {
    const int64_t job = sequence[i];
    AddWeightedTardiness(t, total, ProcTime[job], DueDate[job], Weight[job]);
  }
  return total;
}

}  // namespace orvane
