#include "sequencing/interchange_search.h"

#include <cstddef>
#include <limits>
#include <vector>

#include "sequencing/interchange_lanes.h"
#include "sequencing/interchange_workspace.h"
#include "util/simd_width.h"

namespace orvane {
namespace {

// One exchange at a time: for processors other than x86-64, and as a check
// on the wider widths.
struct ScalarLanes {
  static constexpr int32_t kCount = 1;
  using Reg = double;

  static Reg Load(const double* x) { return *x; }
  static void Step(Reg& t, Reg& total, const double* p, const double* d, const double* w) {
    t = t + *p;
    const double late = t - *d;
    total = total + (late > 0.0 ? late * *w : 0.0);
  }
  static void AddTerms(Reg& total, const double* term) { total = total + *term; }
  static unsigned Equal(Reg x, const double* y) { return x == *y; }
  static unsigned NotBelow(Reg x, const double* y) { return x >= *y; }
  static unsigned NotBelow(Reg x, double s) { return x >= s; }
  static unsigned Below(Reg x, double s) { return s > x; }
};

}  // namespace

void InterchangeSearchScalar(const InterchangeWorkspace& ws) { SearchByLanes<ScalarLanes>(ws); }

bool InterchangeLanesAvailable(int32_t lanes) {
  switch (lanes) {
    case 1:
    case 2:
      return true;
    case 4:
      return widestSimdWidth() >= SimdWidth::avx2;
    case 8:
      return widestSimdWidth() >= SimdWidth::avx512;
    default:
      return false;
  }
}

void InterchangeSearchWithLanes(int32_t lanes, const int32_t* n, Vector<int64_t>& sec1,
                                const double* DueDate, const double* ProcTime,
                                const double* Weight) {
  const int32_t count = *n;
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
    ws.d[i] = std::numeric_limits<double>::infinity();
    ws.doneAt[i] = std::numeric_limits<double>::quiet_NaN();
  }
  ws.settled = settled.data();

  switch (lanes) {
    case 8:
      InterchangeSearchAvx512(ws);
      break;
    case 4:
      InterchangeSearchAvx2(ws);
      break;
    case 2:
      InterchangeSearchSse2(ws);
      break;
    default:
      InterchangeSearchScalar(ws);
      break;
  }
}

void InterchangeSearch(const int32_t* n, Vector<int64_t>& sec1, const double* DueDate,
                       const double* ProcTime, const double* Weight) {
  // The library's vector width, ORVANE_SIMD included.
  const SimdWidth width = simdWidth();
  const int32_t widest = width == SimdWidth::avx512 ? 8 : width == SimdWidth::avx2 ? 4 : 2;
  InterchangeSearchWithLanes(widest, n, sec1, DueDate, ProcTime, Weight);
}

}  // namespace orvane
