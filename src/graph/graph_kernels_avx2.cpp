// The graph kernels at the AVX2 width: eight arcs at a time. Built with
// -mavx2 and registered only where the processor has it.
#include <immintrin.h>

#include "graph/graph_kernels.h"
#include "graph/heads_in_range_loop.h"

namespace orvane {
namespace {

// CandidateArcsPortable's bits (graph/arc_filter.cpp has the rule).
uint64_t CandidateArcs(const int32_t* ArcHead, const int32_t* ArcWeight, int32_t count,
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

// The portable loop, vectorised by the compiler for AVX2.
bool HeadsInRange(int32_t n, const int32_t* ArcHead, int32_t first, int32_t end) {
  return HeadsInRangeLoop(n, ArcHead, first, end);
}

}  // namespace

void RegisterGraphKernelsAvx2(GraphKernels& table) {
  table.candidateArcs = CandidateArcs;
  table.headsInRange = HeadsInRange;
}

}  // namespace orvane
