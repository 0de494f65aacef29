// The width-specific kernels of the graph routines, in one table per width
// (util/kernel_table.h): the portable versions first, in the files of their
// routines, then the x86-64 widths' (graph_kernels_avx2.cpp,
// graph_kernels_avx512.cpp). Every version gives the same results.
#ifndef ORVANE_GRAPH_GRAPH_KERNELS_H
#define ORVANE_GRAPH_GRAPH_KERNELS_H

#include <cstdint>

#include "graph/arc_filter.h"
#include "util/simd_width.h"

namespace orvane {

// True when every head among ArcHead[first .. end-1] lies in 0..n-1
// (graph/forward_star.h).
using HeadsInRangeFn = bool (*)(int32_t n, const int32_t* ArcHead, int32_t first, int32_t end);

// The least of entries[0 .. count-1] as unsigned, all ones when count is 0.
// The entries up to count rounded up to kEntryGroup are readable and all
// ones past count (graph/label_setting.h).
using LeastEntryFn = uint64_t (*)(const uint64_t* entries, int32_t count);
constexpr int32_t kEntryGroup = 32;

struct GraphKernels {
  CandidateArcsFn candidateArcs;
  HeadsInRangeFn headsInRange;
  LeastEntryFn leastEntry;
  // The selection keeps 64-bit entries, their least found by leastEntry,
  // rather than blocks of keys: faster only where leastEntry is wide.
  bool selectByEntries;
};

// The kernels at a width, narrowed to what the machine has.
const GraphKernels& GraphKernelsAt(SimdWidth width);
// The kernels at the library's width (ORVANE_SIMD included).
const GraphKernels& ChosenGraphKernels();

// The portable versions, in the files of their routines.
uint64_t CandidateArcsPortable(const int32_t* ArcHead, const int32_t* ArcWeight, int32_t count,
                               int32_t base, const int32_t* Target);
bool HeadsInRangePortable(int32_t n, const int32_t* ArcHead, int32_t first, int32_t end);
uint64_t LeastEntryPortable(const uint64_t* entries, int32_t count);

// The x86-64 widths' registrations (only where ORVANE_X86_WIDTHS).
void RegisterGraphKernelsAvx2(GraphKernels& table);
void RegisterGraphKernelsAvx512(GraphKernels& table);

}  // namespace orvane

#endif
