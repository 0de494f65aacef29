// The pairwise-interchange search of atrad: improves a job sequence for
// total weighted tardiness. Numbered from 1.
#ifndef ORVANE_SEQUENCING_INTERCHANGE_SEARCH_H
#define ORVANE_SEQUENCING_INTERCHANGE_SEARCH_H

#include <cstdint>

#include "lib/vector.h"
#include "util/simd_width.h"

namespace orvane {

// In:  n (0 <= n < 46000, so that n * (n + 1) fits); DueDate, ProcTime,
//      Weight (n + 1 reals each, by job number 1..n, element 0 unused).
// In/out: sec1[1..n], the sequence (job numbers 1..n, position 1 first).
//
// Exchanges of positions (c, b) are tried by distance a = b - c from n - 1
// down to 1 and, within a distance, from the front: (1, 1 + a), ...,
// (n - a, n). The first exchange whose total (as TarPond sums it) is strictly
// below the accepted total is kept, and the scan starts again from the
// widest exchange; the search ends after a scan without improvement.
//
// The result is that of evaluating every candidate in full with TarPond, to
// the bit: each candidate's sum is formed by the same rounded operations in
// the same order, or left unfinished only where its rejection is already
// certain (see interchange_lanes.h). Several candidates of one distance are
// summed at once, one per vector lane, as wide as the processor allows. The
// plain reference, every candidate summed in full one after the other, is
// sequencing/plain_atrad.h.
//
// Obtains its working storage (n * (n + 1) bytes and six arrays of n + 9 reals)
// before changing sec1; std::bad_alloc leaves sec1 as it was.
void InterchangeSearch(const int32_t* n, Vector<int64_t>& sec1, const double* DueDate,
                       const double* ProcTime, const double* Weight);

// The same search at a chosen width (narrowed to what the machine has): 2
// lanes at the portable width, 4 at AVX2, 8 at AVX-512F; the result does not
// depend on it.
void InterchangeSearchAtWidth(SimdWidth width, const int32_t* n, Vector<int64_t>& sec1,
                              const double* DueDate, const double* ProcTime, const double* Weight);

}  // namespace orvane

#endif
