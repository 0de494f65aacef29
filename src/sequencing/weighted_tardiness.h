// TarPond ("weighted tardiness"): total weighted tardiness of a job sequence, numbered from 1.
#ifndef ORVANE_SEQUENCING_WEIGHTED_TARDINESS_H
#define ORVANE_SEQUENCING_WEIGHTED_TARDINESS_H

#include <cstdint>

#include "lib/vector.h"

namespace orvane {

// One position of the running sums: the job ending at t + p adds
// (t - d) * w to total when its lateness t - d is strictly positive.
// Adding +0.0 instead of nothing gives the same bits, since a total that
// starts at +0.0 never becomes -0.0; written so, the compiler can select
// instead of branching on a lateness sign that follows no pattern.
inline void AddWeightedTardiness(double& t, double& total, double p, double d, double w) {
  t = t + p;
  const double lateness = t - d;
  total = total + (lateness > 0.0 ? lateness * w : 0.0);
}

// In:  n (at least 0); sequence[1..n] (job numbers 1..n, position 1 first;
//      element 0 unused); ProcTime, Weight, DueDate (n + 1 reals each, by job
//      number, element 0 unused). Note the order: processing times, weights,
//      due dates.
// Returns the sum over positions 1..n, in position order, of
// (t - d) * w for every job whose lateness t - d is strictly positive, t
// being its completion time (a running sum of processing times from 0).
// Reads only; the sequence is passed by reference because nothing changes it.
double TarPond(const int32_t* n, const Vector<int64_t>& sequence, const double* ProcTime,
               const double* Weight, const double* DueDate);

}  // namespace orvane

#endif
