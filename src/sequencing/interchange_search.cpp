/*
 * Sets up the working storage of one interchange search and hands it to the kernel chosen for a
 * vector width. Six position-indexed arrays of n + 1 + kInterchangePadding doubles share one
 * allocation, and the settled flags use another. Both are obtained before sec1 is touched, and the
 * kernel fills positions 0..n itself.
 */
#include "sequencing/interchange_search.h"

#include <cstddef>
#include <limits>
#include <vector>

#include "sequencing/interchange_workspace.h"
#include "util/kernel_table.h"

namespace orvane {
namespace {

const InterchangeKernels& InterchangeKernelsAt(SimdWidth width) {
  // A function-local static, so the table is built once, on the first call, and reused by every
  // later search.
  static const KernelTables<InterchangeKernels> tables(KernelRegistrations<InterchangeKernels>{
      {RegisterInterchangePortable, ORVANE_X86_REGISTRATION(RegisterInterchangeAvx2),
       ORVANE_X86_REGISTRATION(RegisterInterchangeAvx512)}});
  return tables.at(width);
}

}  // namespace

void InterchangeSearchAtWidth(SimdWidth width, const int32_t* n, Vector<int64_t>& sec1,
                              const double* DueDate, const double* ProcTime, const double* Weight) {
  const int32_t count = *n;
  // For n = 5, each array has 5 + 1 + 8 = 14 entries, 84 doubles in all. This lets the widest
  // group's last lane read up to 7 positions past n.
  const std::size_t length = static_cast<std::size_t>(count) + 1 + kInterchangePadding;
  std::vector<double> byPosition(6 * length, 0.0);
  std::vector<uint8_t> settled(static_cast<std::size_t>(count) * (count + 1));
  InterchangeWorkspace ws;
  ws.n = count;
  ws.sec1 = &sec1[0];
  ws.due = DueDate;
  ws.proc = ProcTime;
  ws.weight = Weight;
  ws.p = byPosition.data();
  ws.d = ws.p + length;
  ws.w = ws.d + length;
  ws.doneAt = ws.w + length;
  ws.costTo = ws.doneAt + length;
  ws.term = ws.costTo + length;
  // The padding job: no time, never late, no weight (see the workspace); a
  // lane on padding never compares as not earlier than the accepted sequence.
  for (std::size_t i = 0; i < length; ++i) {
    // Zero-initialised p, w and term, together with an infinite due date, make every padding
    // position a job that takes no time and adds +0.0.
    ws.d[i] = std::numeric_limits<double>::infinity();
    ws.doneAt[i] = std::numeric_limits<double>::quiet_NaN();
  }
  ws.settled = settled.data();

  InterchangeKernelsAt(width).search(ws);
}

void InterchangeSearch(const int32_t* n, Vector<int64_t>& sec1, const double* DueDate,
                       const double* ProcTime, const double* Weight) {
  // The library's vector width, ORVANE_SIMD included.
  InterchangeSearchAtWidth(ChosenSimdWidth(), n, sec1, DueDate, ProcTime, Weight);
}

}  // namespace orvane
