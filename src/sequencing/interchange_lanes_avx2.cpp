// The interchange search four exchanges at a time, in AVX registers. Built
// with -mavx2 and called only where the processor has AVX2.
#include <immintrin.h>

#include "sequencing/interchange_lanes.h"

namespace orvane {
namespace {

// Four doubles per __m256d register. Loads are unaligned throughout because a group can start at
// any position c0.
struct Avx2Lanes {
  static constexpr int32_t kCount = 4;
  using Reg = __m256d;

  // movemask gathers the sign bit of each lane. A true comparison fills its lane with ones, so
  // lane k's result lands in bit k.
  static unsigned bits(Reg mask) { return static_cast<unsigned>(_mm256_movemask_pd(mask)); }
  static Reg load(const double* x) { return _mm256_loadu_pd(x); }
  static void step(Reg& t, Reg& total, const double* p, const double* d, const double* w) {
    t = _mm256_add_pd(t, _mm256_loadu_pd(p));
    const Reg late = _mm256_sub_pd(t, _mm256_loadu_pd(d));
    const Reg product = _mm256_mul_pd(late, _mm256_loadu_pd(w));
    // This is an ordered comparison, so a NaN lateness counts as not late, just as late > 0.0 does
    // in the scalar sum.
    const Reg positive = _mm256_cmp_pd(late, _mm256_setzero_pd(), _CMP_GT_OQ);
    // Anding with the mask turns every lane that is not late into +0.0, whatever the product was
    // (-0.0 or NaN), which matches the scalar's 0.0 term.
    total = _mm256_add_pd(total, _mm256_and_pd(positive, product));
  }
  static void addTerms(Reg& total, const double* term) {
    total = _mm256_add_pd(total, _mm256_loadu_pd(term));
  }
  static unsigned equal(Reg x, const double* y) {
    return bits(_mm256_cmp_pd(x, _mm256_loadu_pd(y), _CMP_EQ_OQ));
  }
  static unsigned notBelow(Reg x, const double* y) {
    return bits(_mm256_cmp_pd(x, _mm256_loadu_pd(y), _CMP_GE_OQ));
  }
  static unsigned notBelow(Reg x, double s) {
    return bits(_mm256_cmp_pd(x, _mm256_set1_pd(s), _CMP_GE_OQ));
  }
  static unsigned below(Reg x, double s) {
    return bits(_mm256_cmp_pd(_mm256_set1_pd(s), x, _CMP_GT_OQ));
  }
};

void Search(const InterchangeWorkspace& ws) { SearchByLanes<Avx2Lanes>(ws); }

}  // namespace

void RegisterInterchangeAvx2(InterchangeKernels& table) {
  table = InterchangeKernels{Avx2Lanes::kCount, Search};
}

}  // namespace orvane
