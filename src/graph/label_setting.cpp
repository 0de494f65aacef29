#include "graph/label_setting.h"

#include <immintrin.h>

#include <algorithm>
#include <iterator>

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
                                   bool wide, bool runnerUps)
    : wide_(wide), runnerUps_(wide && runnerUps), blocks_((n + kBlock - 1) / kBlock) {
  // Nodes beyond n fill the last block as closed.
  for (int32_t i = 0; i < blocks_ * kBlock; ++i) {
    closed_[i] = i < n && Permanent[i] == 0 ? 0u : UINT32_MAX;
    key_[i] = i < n ? closed_[i] | static_cast<uint32_t>(Label[i]) : UINT32_MAX;
    if (closed_[i] == 0) {
      place_[i] = openCount_;
      entry_[openCount_++] = uint64_t{key_[i]} << 32 | static_cast<uint32_t>(i);
    }
  }
  std::fill(entry_ + openCount_, std::end(entry_), UINT64_MAX);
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

namespace {

// The two least entries of a set, lane by lane.
struct LeastTwo {
  __m512i first;
  __m512i second;
};

// (The zero-masked forms with a full mask are the plain instructions; GCC 12
// warns about the plain intrinsics.)
__attribute__((target("avx512f"), always_inline)) inline LeastTwo Take(LeastTwo t, __m512i x) {
  return {_mm512_maskz_min_epu64(0xFF, t.first, x),
          _mm512_maskz_min_epu64(0xFF, t.second, _mm512_maskz_max_epu64(0xFF, t.first, x))};
}

__attribute__((target("avx512f"), always_inline)) inline LeastTwo Merge(LeastTwo a, LeastTwo b) {
  return {_mm512_maskz_min_epu64(0xFF, a.first, b.first),
          _mm512_maskz_min_epu64(0xFF, _mm512_maskz_max_epu64(0xFF, a.first, b.first),
                                 _mm512_maskz_min_epu64(0xFF, a.second, b.second))};
}

__attribute__((target("avx512f"), always_inline)) inline uint64_t Lane0(__m512i x) {
  const uint32_t low = static_cast<uint32_t>(_mm512_cvtsi512_si32(x));
  const uint32_t high =
      static_cast<uint32_t>(_mm512_cvtsi512_si32(_mm512_maskz_srli_epi64(0xFF, x, 32)));
  return uint64_t{high} << 32 | low;
}

}  // namespace

__attribute__((target("avx512f"))) int32_t NearestSelection::nearestWide() {
  if (runnerUps_) return nearestWideWithRunnerUp();
  // Four running minima, so that they do not wait on one another.
  const __m512i ones = _mm512_set1_epi64(-1);
  __m512i m0 = ones, m1 = ones, m2 = ones, m3 = ones;
  for (int32_t i = 0; i < openCount_; i += kScanGroup) {
    const uint64_t* e = entry_ + i;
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
  uint64_t least = Lane0(m);
  for (int32_t i = 0; i < pendingCount_; ++i) least = std::min(least, pending_[i]);
  storePending();
  if ((least >> 32) > kLargestCandidateKey) return -1;
  return static_cast<int32_t>(static_cast<uint32_t>(least));
}

__attribute__((target("avx512f"))) int32_t NearestSelection::nearestWideWithRunnerUp() {
  // Four running pairs, so that they do not wait on one another.
  const __m512i ones = _mm512_set1_epi64(-1);
  LeastTwo t0{ones, ones}, t1 = t0, t2 = t0, t3 = t0;
  for (int32_t i = 0; i < openCount_; i += kScanGroup) {
    const uint64_t* e = entry_ + i;
    t0 = Take(t0, _mm512_loadu_si512(e));
    t1 = Take(t1, _mm512_loadu_si512(e + 8));
    t2 = Take(t2, _mm512_loadu_si512(e + 16));
    t3 = Take(t3, _mm512_loadu_si512(e + 24));
  }
  LeastTwo t = Merge(Merge(t0, t1), Merge(t2, t3));
  t = Merge(t, {_mm512_maskz_shuffle_i64x2(0xFF, t.first, t.first, 0x4E),
                _mm512_maskz_shuffle_i64x2(0xFF, t.second, t.second, 0x4E)});
  t = Merge(t, {_mm512_maskz_shuffle_i64x2(0xFF, t.first, t.first, 0xB1),
                _mm512_maskz_shuffle_i64x2(0xFF, t.second, t.second, 0xB1)});
  t = Merge(t, {_mm512_maskz_shuffle_epi32(0xFFFF, t.first, _MM_PERM_BADC),
                _mm512_maskz_shuffle_epi32(0xFFFF, t.second, _MM_PERM_BADC)});
  uint64_t least = Lane0(t.first);
  uint64_t second = Lane0(t.second);
  for (int32_t i = 0; i < pendingCount_; ++i) {
    const uint64_t e = pending_[i];
    if (e < least) {
      second = least;
      least = e;
    } else if (e < second) {
      second = e;
    }
  }
  storePending();
  // An entry too high for a while (its node's lower one was pending) may
  // come second to that same node: then the runner-up is not known.
  runnerUp_ = (second & UINT32_MAX) == (least & UINT32_MAX) ? UINT64_MAX : second;
  if ((least >> 32) > kLargestCandidateKey) return -1;
  return static_cast<int32_t>(static_cast<uint32_t>(least));
}

}  // namespace orvane
