// CoSoHo: weighted-tardiness dispatch heuristic, jobs and positions numbered
// from 0.
#include "exports/boundary.h"
#include "orvane.h"
#include "sequencing/dispatch_sequence.h"

extern "C" ORV_API void CoSoHo(const int32_t* n, const double* ProcTime, const double* DueDate,
                               const double* Weight, int32_t* Sequence) {
  orvane::GuardExport([&] {
    const int32_t count = *n;
    // Job numbers index the job arrays; one outside them leaves the sequence
    // as given. Repeats are no danger to memory and are allowed.
    for (int32_t k = 0; k < count; ++k) {
      if (Sequence[k] < 0 || Sequence[k] >= count) return;
    }
    orvane::DispatchSequence(count, ProcTime, DueDate, Weight, Sequence);
  });
}
