// CalculaEstSec ("compute sequence statistics"): completion time, lateness and
// tardiness of every position of a job sequence on one machine, and seven
// aggregate measures.
#ifndef ORVANE_SEQUENCING_SEQUENCE_STATISTICS_H
#define ORVANE_SEQUENCING_SEQUENCE_STATISTICS_H

#include <cstdint>

namespace orvane {

// Jobs are processed from time 0 without idle time, in the order of
// sequence[0 .. n-1] (job numbers, position 0 first).
//
// In:  n (at least 1); sequence (n job numbers, each in 0..n-1, repeats
//      allowed: a repeated job is counted twice); DueDate and ProcTime (n
//      reals each, by job number).
// Out: lateness, tardiness, completion (n reals each, BY POSITION: element k
//      belongs to the job at position k); then AtrasoProm (mean lateness),
//      TarProm (mean tardiness), TarMax (largest tardiness), PermanProm (mean
//      completion time), TarTot (total tardiness), AtrasoTot (total lateness),
//      AtrasoMax (largest lateness).
//
// Arithmetic, in this order so that results agree to the last bit: one pass
// over positions 0..n-1 with t += p, completion = t, lateness = completion -
// due date, tardiness = lateness unless 0 > lateness (then 0), each added to
// its running sum as it is formed. The totals are those sums; the means are
// the sums divided by n. The maxima start at position 0 and are replaced only
// by strictly larger values. Inputs are only read, and the output arrays must
// not overlap them.
void CalculaEstSec(const int32_t* n, const int32_t* sequence, const double* DueDate,
                   const double* ProcTime, double* lateness, double* tardiness,
                   double* completion, double* AtrasoProm, double* TarProm, double* TarMax,
                   double* PermanProm, double* TarTot, double* AtrasoTot, double* AtrasoMax);

}  // namespace orvane

#endif
