// CoCr: critical-ratio sequence, jobs and positions numbered from 0.
#include "exports/boundary.h"
#include "orvane.h"
#include "sequencing/critical_ratio.h"

extern "C" ORV_API void CoCr(const int32_t* n, const double* DueDate, const double* ProcTime,
                             int32_t* Sequence) {
  orvane::GuardExport([&] { orvane::CriticalRatioSequence(*n, DueDate, ProcTime, Sequence); });
}
