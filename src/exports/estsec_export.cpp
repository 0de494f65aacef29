// EstSec: statistics of a job sequence, jobs numbered from 0.
#include <algorithm>

#include "exports/boundary.h"
#include "orvane.h"
#include "sequencing/sequence_statistics.h"
#include "util/interface_limits.h"

using orvane::kMaxEstSecJobs;

// JobData = n, then the sequence; Times = due dates, an unused block, then
// processing times; Out = lateness, tardiness, completion by position, then
// the seven measures. The per-position results go to fixed-size local arrays
// first, so every input is read before Out is written (Out may even overlap
// an input) and no storage has to be obtained.
extern "C" ORV_API orv_bool EstSec(const int32_t* JobData, const double* Times, double* Out) {
  return orvane::GuardExport<orv_bool>(0, 0, [&]() -> orv_bool {
    const int32_t n_tra = JobData[0];
    if (n_tra < 1 || n_tra > kMaxEstSecJobs) return 0;
    const int32_t* sequence = JobData + 1;
    // Job numbers index the host's job arrays: one outside 0..n-1 is refused.
    for (int32_t k = 0; k < n_tra; ++k) {
      if (sequence[k] < 0 || sequence[k] >= n_tra) return 0;
    }
    double lateness[kMaxEstSecJobs];
    double tardiness[kMaxEstSecJobs];
    double completion[kMaxEstSecJobs];
    double measures[7];
    orvane::CalculaEstSec(&n_tra, sequence, Times, Times + 2 * n_tra, lateness, tardiness,
                          completion, &measures[0], &measures[1], &measures[2], &measures[3],
                          &measures[4], &measures[5], &measures[6]);
    std::copy(lateness, lateness + n_tra, Out);
    std::copy(tardiness, tardiness + n_tra, Out + n_tra);
    std::copy(completion, completion + n_tra, Out + 2 * n_tra);
    std::copy(measures, measures + 7, Out + 3 * n_tra);
    return 1;
  });
}
