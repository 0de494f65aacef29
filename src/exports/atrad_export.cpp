// atrad: weighted-tardiness sequence by a backward rule and pairwise
// interchange, jobs and positions numbered from 1 (element 0 of every array
// is neither read nor written).
#include "exports/boundary.h"
#include "lib/vector.h"
#include "orvane.h"
#include "sequencing/backward_sequence.h"
#include "sequencing/interchange_search.h"
#include "util/interface_limits.h"

// The search tries exchanges of positions (c, b) by distance a = b - c from
// n - 1 down to 1, and within a distance from the front; it accepts the
// first exchange that lowers the total strictly and then starts again from
// the widest one. Everything is worked out in storage of its own, obtained
// first, and the host's sequence is written only at the end, so a failure
// leaves it as given.
extern "C" ORV_API orv_bool atrad(const int32_t* n, const double* DueDate,
                                  const double* ProcTime, const double* Weight,
                                  int32_t* Sequence) {
  using orvane::Vector;
  return orvane::GuardExport<orv_bool>(0, 0, [&]() -> orv_bool {
    const int32_t n_tra = *n;
    if (n_tra > orvane::kMaxAtradJobs || n_tra < 0) return 0;
    if (n_tra == 0) return 1;
    Vector<int32_t> start(n_tra + 1);
    Vector<int64_t> sec1(n_tra + 1);
    orvane::SecRegresiva(&n_tra, DueDate, ProcTime, Weight, &start[0]);
    for (int32_t i = 1; i <= n_tra; ++i) sec1[i] = start[i];
    orvane::InterchangeSearch(&n_tra, sec1, DueDate, ProcTime, Weight);
    for (int32_t i = 1; i <= n_tra; ++i) Sequence[i] = static_cast<int32_t>(sec1[i]);
    return 1;
  });
}
