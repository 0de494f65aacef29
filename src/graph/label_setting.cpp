#include "graph/label_setting.h"

#include <immintrin.h>

#include <algorithm>

namespace orvane {

void StartLabels(int32_t n, int32_t s, int32_t& PermanentCount, uint8_t* Permanent,
                 int32_t* Label, int32_t* Pred) {
  for (int32_t i = 0; i < n; ++i) {
    Label[i] = -1;
    Pred[i] = -1;
  }
  PermanentCount = 1;
  Permanent[s] = 1;
  Label[s] = 0;
  Pred[s] = s;
}

namespace {

constexpr uint32_t kLargestCandidateKey = INT32_MAX;

// The least of 16 unsigned lanes. (The zero-masked forms with a full mask
// are the plain instructions; GCC 12 warns about the plain intrinsics.)
__attribute__((target("avx512f"))) uint32_t LeastLane(__m512i x) {
  constexpr __mmask16 kAll = 0xFFFF;
  x = _mm512_maskz_min_epu32(kAll, x, _mm512_maskz_shuffle_i32x4(kAll, x, x, 0x4E));
  x = _mm512_maskz_min_epu32(kAll, x, _mm512_maskz_shuffle_i32x4(kAll, x, x, 0xB1));
  x = _mm512_maskz_min_epu32(kAll, x, _mm512_maskz_shuffle_epi32(kAll, x, _MM_PERM_BADC));
  x = _mm512_maskz_min_epu32(kAll, x, _mm512_maskz_shuffle_epi32(kAll, x, _MM_PERM_CDAB));
  return static_cast<uint32_t>(_mm512_cvtsi512_si32(x));
}

}  // namespace

bool NearestSelection::WideAvailable() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
  }();
  return has;
}

NearestSelection::NearestSelection(int32_t n, const uint8_t* Permanent, const int32_t* Label,
                                   bool wide)
    : wide_(wide), blocks_((n + kBlock - 1) / kBlock) {
  // Nodes beyond n fill the last block as closed.
  for (int32_t i = 0; i < blocks_ * kBlock; ++i) {
    closed_[i] = i < n && Permanent[i] == 0 ? 0u : UINT32_MAX;
    key_[i] = i < n ? closed_[i] | static_cast<uint32_t>(Label[i]) : UINT32_MAX;
  }
  for (int32_t b = 0; b < blocks_; ++b) blockLeast_[b] = blockLeast(b);
}

uint32_t NearestSelection::blockLeast(int32_t b) const {
  const uint32_t* key = key_ + b * kBlock;
  uint32_t least = key[0];
  for (int32_t i = 1; i < kBlock; ++i) least = std::min(least, key[i]);
  return least;
}

int32_t NearestSelection::nearestPortable() const {
  uint32_t least = UINT32_MAX;
  for (int32_t b = 0; b < blocks_; ++b) least = std::min(least, blockLeast_[b]);
  if (least > kLargestCandidateKey) return -1;
  int32_t b = 0;
  while (blockLeast_[b] != least) ++b;
  int32_t pos = b * kBlock;
  while (key_[pos] != least) ++pos;
  return pos;
}

void NearestSelection::closePortable(int32_t v) {
  // The block's keys are read before v's is stored: a wide load of a block
  // just written in part would wait for the store.
  const int32_t b = v / kBlock;
  const uint32_t* key = key_ + b * kBlock;
  uint32_t least = UINT32_MAX;
  for (int32_t i = 0; i < kBlock; ++i) {
    least = std::min(least, b * kBlock + i == v ? UINT32_MAX : key[i]);
  }
  closed_[v] = UINT32_MAX;
  key_[v] = UINT32_MAX;
  blockLeast_[b] = least;
}

__attribute__((target("avx512f"))) int32_t NearestSelection::nearestWide() const {
  // Two running minima, so that the loads do not wait on one chain.
  __m512i even = _mm512_set1_epi32(-1);
  __m512i odd = even;
  int32_t b = 0;
  for (; b + 1 < blocks_; b += 2) {
    even = _mm512_maskz_min_epu32(0xFFFF, even, _mm512_loadu_si512(key_ + b * kBlock));
    odd = _mm512_maskz_min_epu32(0xFFFF, odd, _mm512_loadu_si512(key_ + (b + 1) * kBlock));
  }
  if (b < blocks_) even = _mm512_maskz_min_epu32(0xFFFF, even, _mm512_loadu_si512(key_ + b * kBlock));
  const uint32_t least = LeastLane(_mm512_maskz_min_epu32(0xFFFF, even, odd));
  if (least > kLargestCandidateKey) return -1;
  const __m512i wanted = _mm512_set1_epi32(static_cast<int32_t>(least));
  for (b = 0;; ++b) {
    const uint32_t at = _mm512_cmpeq_epi32_mask(_mm512_loadu_si512(key_ + b * kBlock), wanted);
    if (at != 0) return b * kBlock + __builtin_ctz(at);
  }
}

}  // namespace orvane
