// The critical-ratio rule: a job sequence for one machine, numbered from 0.
#ifndef ORVANE_SEQUENCING_CRITICAL_RATIO_H
#define ORVANE_SEQUENCING_CRITICAL_RATIO_H

#include <cstdint>

namespace orvane {

// In:  n (n <= 0 writes nothing); DueDate, ProcTime (n reals each, by job
//      number 0..n-1).
// Out: Sequence[0..n-1], the jobs in processing order.
//
// At each position the job with the smallest (due date - t) / processing time
// among those not yet placed comes next, t being the time so far. Sequence is
// the working sequence: it starts as 0..n-1 and the displaced job takes the
// chosen job's old place, so a tie goes to whichever tied job stands first
// there, not to the smaller job number. A later position wins only with a
// strictly smaller ratio, so a NaN ratio never wins and, once best, stays best
// for the rest of the step. Allocates nothing.
void CriticalRatioSequence(int32_t n, const double* DueDate, const double* ProcTime,
                           int32_t* Sequence);

}  // namespace orvane

#endif
