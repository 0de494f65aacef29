// The weighted-tardiness dispatch rule behind CoSoHo: a job sequence for one
// machine built front to back by priorities. Numbered from 0.
#ifndef ORVANE_SEQUENCING_DISPATCH_SEQUENCE_H
#define ORVANE_SEQUENCING_DISPATCH_SEQUENCE_H

#include <cstdint>

namespace orvane {

// In:  n; ProcTime, DueDate, Weight (n reals each, by job number 0..n-1).
// In/out: Sequence[0..n-1], on entry a starting arrangement whose entries all
//      lie in 0..n-1 (it settles ties); on return the sequence built. n <= 1
//      leaves it as given.
//
// With P all the work (summed once over job numbers in order), R the work
// not yet sequenced (from P, reduced by subtraction) and W the work already
// sequenced (from 0, increased by addition), each job j left gets the
// priority
//   w / p                          if W + p >= d (late if it went next),
//   (w * (P - d)) / ((R - p) * p)  else if P > d,
//   0                              otherwise,
// and the job with the largest goes next, the priorities being ordered by
// sortdll with their positions as companion (so ties follow the sort, which
// is not stable, and the starting arrangement matters). With m jobs left,
// positions 0..m-1 hold them and m..n-1 the chosen jobs, the first chosen at
// n-1; a final reversal puts that one first.
//
// Obtains its working storage (two arrays of n) before touching Sequence;
// std::bad_alloc leaves it as given.
void DispatchSequence(int32_t n, const double* ProcTime, const double* DueDate,
                      const double* Weight, int32_t* Sequence);

}  // namespace orvane

#endif
