#include "graph/label_setting.h"

#include <immintrin.h>

#include <algorithm>

namespace orvane {

void StartLabels(int32_t n, int32_t s, int32_t& PermanentCount, uint8_t* Permanent, int32_t* Label,
                 int32_t* Pred) {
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
    entry_[i] = uint64_t{key_[i]} << 32 | static_cast<uint32_t>(i);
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

__attribute__((target("avx512f"))) int32_t NearestSelection::nearestWide() {
  // Four running minima, so that the minima do not wait on one another.
  // (The zero-masked forms with a full mask are the plain instructions; GCC
  // 12 warns about the plain intrinsics.) A block is two vectors of 8.
  constexpr __mmask8 kAll = 0xFF;
  __m512i m0 = _mm512_set1_epi64(-1), m1 = m0, m2 = m0, m3 = m0;
  int32_t b = 0;
  for (; b + 1 < blocks_; b += 2) {
    const uint64_t* e = entry_ + b * kBlock;
    m0 = _mm512_maskz_min_epu64(kAll, m0, _mm512_loadu_si512(e));
    m1 = _mm512_maskz_min_epu64(kAll, m1, _mm512_loadu_si512(e + 8));
    m2 = _mm512_maskz_min_epu64(kAll, m2, _mm512_loadu_si512(e + 16));
    m3 = _mm512_maskz_min_epu64(kAll, m3, _mm512_loadu_si512(e + 24));
  }
  if (b < blocks_) {
    m0 = _mm512_maskz_min_epu64(kAll, m0, _mm512_loadu_si512(entry_ + b * kBlock));
    m1 = _mm512_maskz_min_epu64(kAll, m1, _mm512_loadu_si512(entry_ + b * kBlock + 8));
  }
  __m512i m = _mm512_maskz_min_epu64(kAll, _mm512_maskz_min_epu64(kAll, m0, m1),
                                     _mm512_maskz_min_epu64(kAll, m2, m3));
  m = _mm512_maskz_min_epu64(kAll, m, _mm512_maskz_shuffle_i64x2(kAll, m, m, 0x4E));
  m = _mm512_maskz_min_epu64(kAll, m, _mm512_maskz_shuffle_i64x2(kAll, m, m, 0xB1));
  m = _mm512_maskz_min_epu64(kAll, m, _mm512_maskz_shuffle_epi32(0xFFFF, m, _MM_PERM_BADC));
  const uint32_t low = static_cast<uint32_t>(_mm512_cvtsi512_si32(m));
  const uint32_t high =
      static_cast<uint32_t>(_mm512_cvtsi512_si32(_mm512_maskz_srli_epi64(kAll, m, 32)));
  uint64_t least = uint64_t{high} << 32 | low;
  for (int32_t i = 0; i < pendingCount_; ++i) least = std::min(least, pending_[i]);
  storePending();
  if ((least >> 32) > kLargestCandidateKey) return -1;
  return static_cast<int32_t>(static_cast<uint32_t>(least));
}

}  // namespace orvane
