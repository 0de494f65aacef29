// The graph kernels at the AVX-512 width: sixteen arcs at a time, and the
// least of the selection's 64-bit entries eight at a time. Built with
// -mavx512f and registered only where the processor has it.
//
// (The zero-masked forms with a full mask are the plain instructions; GCC 12
// warns about some of the plain intrinsics.)
#include <immintrin.h>

#include "graph/graph_kernels.h"

namespace orvane {
namespace {

// CandidateArcsPortable's bits (graph/arc_filter.cpp has the rule).
uint64_t CandidateArcs(const int32_t* ArcHead, const int32_t* ArcWeight, int32_t count,
                       int32_t base, const int32_t* Target) {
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

// LeastEntryPortable's result, reading whole groups of kEntryGroup.
uint64_t LeastEntry(const uint64_t* entries, int32_t count) {
  static_assert(kEntryGroup == 32, "four registers of eight entries per group");
  // Four running minima, so that they do not wait on one another.
  const __m512i ones = _mm512_set1_epi64(-1);
  __m512i m0 = ones, m1 = ones, m2 = ones, m3 = ones;
  for (int32_t i = 0; i < count; i += kEntryGroup) {
    const uint64_t* e = entries + i;
    m0 = _mm512_maskz_min_epu64(0xFF, m0, _mm512_loadu_si512(e));
    m1 = _mm512_maskz_min_epu64(0xFF, m1, _mm512_loadu_si512(e + 8));
    m2 = _mm512_maskz_min_epu64(0xFF, m2, _mm512_loadu_si512(e + 16));
    m3 = _mm512_maskz_min_epu64(0xFF, m3, _mm512_loadu_si512(e + 24));
  }
  __m512i m = _mm512_maskz_min_epu64(0xFF, _mm512_maskz_min_epu64(0xFF, m0, m1),
                                     _mm512_maskz_min_epu64(0xFF, m2, m3));
  m = _mm512_maskz_min_epu64(0xFF, m, _mm512_maskz_shuffle_i64x2(0xFF, m, m, 0x4E));
  m = _mm512_maskz_min_epu64(0xFF, m, _mm512_maskz_shuffle_i64x2(0xFF, m, m, 0xB1));
  m = _mm512_maskz_min_epu64(0xFF, m, _mm512_maskz_shuffle_epi32(0xFFFF, m, _MM_PERM_BADC));
  const uint32_t low = static_cast<uint32_t>(_mm512_cvtsi512_si32(m));
  const uint32_t high =
      static_cast<uint32_t>(_mm512_cvtsi512_si32(_mm512_maskz_srli_epi64(0xFF, m, 32)));
  return uint64_t{high} << 32 | low;
}

}  // namespace

void RegisterGraphKernelsAvx512(GraphKernels& table) {
  table.candidateArcs = CandidateArcs;
  table.leastEntry = LeastEntry;
  table.selectByEntries = true;
}

}  // namespace orvane
