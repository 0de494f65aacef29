// The pairwise-interchange search of atrad: improves a job sequence for
// total weighted tardiness. Numbered from 1.
#ifndef ORVANE_SEQUENCING_INTERCHANGE_SEARCH_H
#define ORVANE_SEQUENCING_INTERCHANGE_SEARCH_H

#include <cstdint>

#include "lib/vector.h"

namespace orvane {

// In:  n (0 <= n < INT32_MAX); DueDate, ProcTime, Weight (n + 1 reals each,
//      by job number 1..n, element 0 unused).
// In/out: sec1[1..n], the sequence (job numbers 1..n, position 1 first).
//
// Exchanges of positions (c, b) are tried by distance a = b - c from n - 1
// down to 1 and, within a distance, from the front: (1, 1 + a), ...,
// (n - a, n). The first exchange whose total (as TarPond sums it) is strictly
// below the accepted total is kept, and the scan starts again from the
// widest exchange; the search ends after a scan without improvement.
//
// The result is that of evaluating every candidate in full with TarPond, to
// the bit. Two shortcuts give it faster: positions before c are the same as
// in the accepted sequence, so the running time and total there are taken
// from it; and when no weight is negative, a candidate is given up as soon as
// its running total reaches the accepted one, since it can only grow (or
// become NaN) and is then rejected either way.
//
// Obtains its working storage (two arrays of n + 1) before changing sec1;
// std::bad_alloc leaves sec1 as it was.
void InterchangeSearch(const int32_t* n, Vector<int64_t>& sec1, const double* DueDate,
                       const double* ProcTime, const double* Weight);

}  // namespace orvane

#endif
