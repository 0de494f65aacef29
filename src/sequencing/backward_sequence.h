// SecRegresiva ("backward sequence"): a starting sequence for weighted
// tardiness, built from the last position backward. Numbered from 1. The
// sequencing routines keep their design names, glossed in the sequencing
// documentation's Internals table.
#ifndef ORVANE_SEQUENCING_BACKWARD_SEQUENCE_H
#define ORVANE_SEQUENCING_BACKWARD_SEQUENCE_H

#include <cstdint>

namespace orvane {

// In:  n (0 <= n < INT32_MAX); DueDate, ProcTime, Weight (n + 1 reals each,
//      by job number 1..n, element 0 unused).
// Out: sequence[1..n], a permutation of 1..n; element 0 is not written.
//
// With T the processing time of the jobs not yet placed, the last open
// position m gets the job with the least cost (T - d) * w (difference first;
// cost 0 unless T > d strictly). The jobs not yet placed are scanned in
// ascending job number; a later one wins on a strictly smaller cost, or on an
// equal cost with a strictly longer processing time. So among equal costs
// the longest job goes last, and among equal lengths too the smaller job
// number. T is reduced by subtraction after each placement.
//
// Obtains its working storage (two arrays of n + 1) before writing anything;
// std::bad_alloc leaves sequence untouched.
void SecRegresiva(const int32_t* n, const double* DueDate, const double* ProcTime,
                  const double* Weight, int32_t* sequence);

}  // namespace orvane

#endif
