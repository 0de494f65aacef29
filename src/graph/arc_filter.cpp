#include "graph/arc_filter.h"

#include <immintrin.h>

#include "util/simd_width.h"

namespace orvane {

namespace {

// The candidate rule on sign bits: the offer s = base + w (wrapping) is
// taken when t > s or t < 0, unless s wrapped (w >= 0 and s < 0); w < 0
// always marks. Base >= 0, so a wrapped s is negative exactly when w >= 0.
inline bool IsCandidate(int32_t head, int32_t w, int32_t base, const int32_t* Target) {
  const int32_t s = static_cast<int32_t>(static_cast<uint32_t>(base) + static_cast<uint32_t>(w));
  const int32_t t = Target[head];
  const int32_t below = t > s ? -1 : 0;
  return (((below | t) & ~s) | w) < 0;
}

}  // namespace

uint64_t CandidateArcsPortable(const int32_t* ArcHead, const int32_t* ArcWeight, int32_t count,
                               int32_t base, const int32_t* Target) {
  uint64_t marked = 0;
  for (int32_t k = 0; k < count; ++k) {
    marked |= static_cast<uint64_t>(IsCandidate(ArcHead[k], ArcWeight[k], base, Target)) << k;
  }
  return marked;
}

__attribute__((target("avx2"))) uint64_t CandidateArcsAvx2(const int32_t* ArcHead,
                                                           const int32_t* ArcWeight, int32_t count,
                                                           int32_t base, const int32_t* Target) {
  const __m256i b = _mm256_set1_epi32(base);
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  uint64_t marked = 0;
  for (int32_t k = 0; k < count; k += 8) {
    // Lanes past count are neither loaded nor gathered, and their bits are
    // cleared below.
    const __m256i live = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - k), lane);
    const __m256i h = _mm256_maskload_epi32(ArcHead + k, live);
    const __m256i w = _mm256_maskload_epi32(ArcWeight + k, live);
    const __m256i t = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), Target, h, live, 4);
    const __m256i s = _mm256_add_epi32(b, w);
    __m256i m = _mm256_or_si256(_mm256_cmpgt_epi32(t, s), t);
    m = _mm256_or_si256(_mm256_andnot_si256(s, m), w);
    m = _mm256_and_si256(m, live);
    const uint32_t bits = static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(m)));
    marked |= static_cast<uint64_t>(bits) << k;
  }
  return marked;
}

__attribute__((target("avx512f"))) uint64_t CandidateArcsAvx512(const int32_t* ArcHead,
                                                                const int32_t* ArcWeight,
                                                                int32_t count, int32_t base,
                                                                const int32_t* Target) {
  const __m512i b = _mm512_set1_epi32(base);
  const __m512i zero = _mm512_setzero_si512();
  uint64_t marked = 0;
  for (int32_t k = 0; k < count; k += 16) {
    const int32_t left = count - k;
    const __mmask16 live = left >= 16 ? 0xFFFF : static_cast<__mmask16>((1u << left) - 1);
    const __m512i h = _mm512_maskz_loadu_epi32(live, ArcHead + k);
    const __m512i w = _mm512_maskz_loadu_epi32(live, ArcWeight + k);
    const __m512i t = _mm512_mask_i32gather_epi32(zero, live, h, Target, 4);
    const __m512i s = _mm512_add_epi32(b, w);
    const __mmask16 taken = _mm512_cmpgt_epi32_mask(t, s) | _mm512_cmplt_epi32_mask(t, zero);
    const __mmask16 fits = _mm512_cmpge_epi32_mask(s, zero);
    const __mmask16 bits = ((taken & fits) | _mm512_cmplt_epi32_mask(w, zero)) & live;
    marked |= static_cast<uint64_t>(bits) << k;
  }
  return marked;
}

CandidateArcsVersions AvailableCandidateArcs() {
  CandidateArcsVersions v{{CandidateArcsPortable, nullptr, nullptr}, 1};
  if (widestSimdWidth() >= SimdWidth::avx2) v.version[v.count++] = CandidateArcsAvx2;
  if (widestSimdWidth() >= SimdWidth::avx512) v.version[v.count++] = CandidateArcsAvx512;
  return v;
}

CandidateArcsFn FastestCandidateArcs() {
  switch (simdWidth()) {
    case SimdWidth::avx512:
      return CandidateArcsAvx512;
    case SimdWidth::avx2:
      return CandidateArcsAvx2;
    case SimdWidth::sse2:
      break;
  }
  return CandidateArcsPortable;
}

}  // namespace orvane
