// sortdll: the quicksort with companion index, handed straight to the routine
// that the sequencing heuristics use too.
#include "exports/boundary.h"
#include "orvane.h"
#include "util/sortdll.h"

extern "C" ORV_API void sortdll(double* values, const int32_t* low, const int32_t* high,
                                int32_t* companion) {
  orvane::GuardExport([&] { orvane::sortdll(values, low, high, companion); });
}
