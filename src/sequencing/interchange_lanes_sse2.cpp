// The interchange search two exchanges at a time, in SSE2 registers (every
// x86-64 processor has them).
#include <emmintrin.h>

#include "sequencing/interchange_lanes.h"

namespace orvane {
namespace {

// Two doubles per __m128d. Every x86-64 processor has SSE2, so these instructions need no feature
// check.
struct Sse2Lanes {
  static constexpr int32_t kCount = 2;
  using Reg = __m128d;

  static Reg Load(const double* x) { return _mm_loadu_pd(x); }
  static void Step(Reg& t, Reg& total, const double* p, const double* d, const double* w) {
    t = _mm_add_pd(t, _mm_loadu_pd(p));
    const Reg late = _mm_sub_pd(t, _mm_loadu_pd(d));
    const Reg product = _mm_mul_pd(late, _mm_loadu_pd(w));
    // cmpgt is an ordered comparison: a NaN lateness gives an all-zero lane, so the term is +0.0,
    // as in the scalar sum.
    const Reg positive = _mm_cmpgt_pd(late, _mm_setzero_pd());
    // The and keeps the product only where the lane is late. Elsewhere its bits are cleared,
    // leaving +0.0.
    total = _mm_add_pd(total, _mm_and_pd(positive, product));
  }
  static void AddTerms(Reg& total, const double* term) {
    total = _mm_add_pd(total, _mm_loadu_pd(term));
  }
  static unsigned Equal(Reg x, const double* y) {
    // movemask takes the sign bit of each lane's all-ones or all-zero result, which puts lane k in
    // bit k.
    return static_cast<unsigned>(_mm_movemask_pd(_mm_cmpeq_pd(x, _mm_loadu_pd(y))));
  }
  static unsigned NotBelow(Reg x, const double* y) {
    return static_cast<unsigned>(_mm_movemask_pd(_mm_cmpge_pd(x, _mm_loadu_pd(y))));
  }
  static unsigned NotBelow(Reg x, double s) {
    return static_cast<unsigned>(_mm_movemask_pd(_mm_cmpge_pd(x, _mm_set1_pd(s))));
  }
  static unsigned Below(Reg x, double s) {
    return static_cast<unsigned>(_mm_movemask_pd(_mm_cmpgt_pd(_mm_set1_pd(s), x)));
  }
};

}  // namespace

void InterchangeSearchSse2(const InterchangeWorkspace& ws) { SearchByLanes<Sse2Lanes>(ws); }

}  // namespace orvane
