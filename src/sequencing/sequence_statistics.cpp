/*
 * Simulates a job sequence on one machine from time 0 with no idle time. A single pass records
 * completion, lateness and tardiness for each position and folds each into a running sum. A second
 * pass finds the two maxima.
 */
#include "sequencing/sequence_statistics.h"

namespace orvane {

void CalculaEstSec(const int32_t* n, const int32_t* sequence, const double* DueDate,
                   const double* ProcTime, double* lateness, double* tardiness,
                   double* completion, double* AtrasoProm, double* TarProm, double* TarMax,
                   double* PermanProm, double* TarTot, double* AtrasoTot, double* AtrasoMax) {
  const int32_t count = *n;
  double t = 0.0;
  double sumCompletion = 0.0;
  double sumLateness = 0.0;
  double sumTardiness = 0.0;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t job = sequence[k];
    t = t + ProcTime[job];
    completion[k] = t;
    sumCompletion = sumCompletion + completion[k];
    lateness[k] = completion[k] - DueDate[job];
    sumLateness = sumLateness + lateness[k];
    // Written as 0.0 > lateness, so a NaN lateness is kept as it is rather than replaced by 0.
    tardiness[k] = 0.0 > lateness[k] ? 0.0 : lateness[k];
    sumTardiness = sumTardiness + tardiness[k];
  }
  *TarTot = sumTardiness;
  *AtrasoTot = sumLateness;
  // Both the means and the starting values of the maxima rely on n being at least 1.
  const double jobs = static_cast<double>(count);
  *PermanProm = sumCompletion / jobs;
  *AtrasoProm = sumLateness / jobs;
  *TarProm = sumTardiness / jobs;

  double largestTardiness = tardiness[0];
  double largestLateness = lateness[0];
  for (int32_t k = 0; k < count; ++k) {
    if (tardiness[k] > largestTardiness) largestTardiness = tardiness[k];
    if (lateness[k] > largestLateness) largestLateness = lateness[k];
  }
  *TarMax = largestTardiness;
  *AtrasoMax = largestLateness;
}

}  // namespace orvane
