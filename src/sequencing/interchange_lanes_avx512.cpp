// The interchange search eight exchanges at a time, in AVX-512 registers.
// Built with -mavx512f and registered only where the processor has AVX-512F.
#include <immintrin.h>

#include "sequencing/interchange_lanes.h"

namespace orvane {
namespace {

// Eight doubles per __m512d. The comparisons yield an __mmask8 directly, one bit per lane, so no
// movemask step is needed.
struct Avx512Lanes {
  static constexpr int32_t kCount = 8;
  using Reg = __m512d;

  static Reg load(const double* x) { return _mm512_loadu_pd(x); }
  static void step(Reg& t, Reg& total, const double* p, const double* d, const double* w) {
    t = _mm512_add_pd(t, _mm512_loadu_pd(p));
    const Reg late = _mm512_sub_pd(t, _mm512_loadu_pd(d));
    const Reg product = _mm512_mul_pd(late, _mm512_loadu_pd(w));
    // _CMP_GT_OQ is false for NaN, so a NaN lateness adds +0.0, just as the scalar sum does.
    const __mmask8 positive = _mm512_cmp_pd_mask(late, _mm512_setzero_pd(), _CMP_GT_OQ);
    // maskz_mov zeroes the lanes outside the mask, giving +0.0 there instead of the product, which
    // may be -0.0 or NaN.
    total = _mm512_add_pd(total, _mm512_maskz_mov_pd(positive, product));
  }
  static void addTerms(Reg& total, const double* term) {
    total = _mm512_add_pd(total, _mm512_loadu_pd(term));
  }
  static unsigned equal(Reg x, const double* y) {
    return _mm512_cmp_pd_mask(x, _mm512_loadu_pd(y), _CMP_EQ_OQ);
  }
  static unsigned notBelow(Reg x, const double* y) {
    return _mm512_cmp_pd_mask(x, _mm512_loadu_pd(y), _CMP_GE_OQ);
  }
  static unsigned notBelow(Reg x, double s) {
    return _mm512_cmp_pd_mask(x, _mm512_set1_pd(s), _CMP_GE_OQ);
  }
  static unsigned below(Reg x, double s) {
    // Written as s > x to mirror the scalar comparison. The ordered compare leaves lanes with a
    // NaN total out of the improving set.
    return _mm512_cmp_pd_mask(_mm512_set1_pd(s), x, _CMP_GT_OQ);
  }
};

void Search(const InterchangeWorkspace& ws) { SearchByLanes<Avx512Lanes>(ws); }

}  // namespace

void RegisterInterchangeAvx512(InterchangeKernels& table) {
  table = InterchangeKernels{Avx512Lanes::kCount, Search};
}

}  // namespace orvane
