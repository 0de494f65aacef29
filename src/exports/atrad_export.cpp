// atrad: weighted-tardiness sequence by a backward rule and pairwise
// interchange, jobs and positions numbered from 1 (element 0 of every array
// is neither read nor written).
#include <utility>

#include "exports/boundary.h"
#include "lib/vector.h"
#include "orvane.h"
#include "sequencing/backward_sequence.h"
#include "sequencing/weighted_tardiness.h"

namespace {
const int32_t kMaxJobs = 50;
}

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
  return orvane::guardExport<orv_bool>(0, 0, [&]() -> orv_bool {
    const int32_t n_tra = *n;
    if (n_tra > kMaxJobs || n_tra < 0) return 0;
    if (n_tra == 0) return 1;
    Vector<int32_t> start(n_tra + 1);
    Vector<int64_t> sec1(n_tra + 1);
    orvane::SecRegresiva(&n_tra, DueDate, ProcTime, Weight, &start[0]);
    for (int32_t i = 1; i <= n_tra; ++i) sec1[i] = start[i];
    double best = orvane::TarPond(&n_tra, sec1, ProcTime, Weight, DueDate);

    // sec1 holds the accepted sequence; a candidate is made by exchanging two
    // of its positions, and undone unless it is accepted.
    int32_t a = n_tra - 1;
    int32_t b = n_tra;
    while (a > 0) {
      const int32_t c = b - a;
      std::swap(sec1[c], sec1[b]);
      const double v = orvane::TarPond(&n_tra, sec1, ProcTime, Weight, DueDate);
      if (best > v) {
        best = v;
        a = n_tra - 1;
        b = n_tra;
      } else {
        std::swap(sec1[c], sec1[b]);
        ++b;
        if (b > n_tra) {
          --a;
          b = a + 1;
        }
      }
    }
    for (int32_t i = 1; i <= n_tra; ++i) Sequence[i] = static_cast<int32_t>(sec1[i]);
    return 1;
  });
}
