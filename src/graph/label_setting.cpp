#include "graph/label_setting.h"

#include <immintrin.h>

#include <algorithm>
#include <iterator>

#include "util/simd_width.h"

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

bool NearestSelection::WideAvailable() { return widestSimdWidth() >= SimdWidth::avx512; }

bool NearestSelection::WideChosen() { return simdWidth() >= SimdWidth::avx512; }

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

// The kRunnerUps + 1 least entries of a set, lane by lane, ascending.
constexpr int32_t kKept = NearestSelection::kRunnerUps + 1;
struct LeastEntries {
  __m512i least[kKept];
};

// (The zero-masked forms with a full mask are the plain instructions; GCC 12
// warns about the plain intrinsics.)
__attribute__((target("avx512f"), always_inline)) inline void Take(LeastEntries& t, __m512i x) {
  for (int32_t k = 0; k < kKept; ++k) {
    const __m512i low = _mm512_maskz_min_epu64(0xFF, t.least[k], x);
    x = _mm512_maskz_max_epu64(0xFF, t.least[k], x);
    t.least[k] = low;
  }
}

__attribute__((target("avx512f"), always_inline)) inline uint64_t Lane0(__m512i x) {
  const uint32_t low = static_cast<uint32_t>(_mm512_cvtsi512_si32(x));
  const uint32_t high =
      static_cast<uint32_t>(_mm512_cvtsi512_si32(_mm512_maskz_srli_epi64(0xFF, x, 32)));
  return uint64_t{high} << 32 | low;
}

}  // namespace

__attribute__((target("avx512f"))) int32_t NearestSelection::nearestWide() {
  if (runnerUps_) return nearestWideWithRunnerUps();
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

__attribute__((target("avx512f"))) int32_t NearestSelection::nearestWideWithRunnerUps() {
  // Two running sets, so that they do not wait on one another.
  const __m512i ones = _mm512_set1_epi64(-1);
  LeastEntries t0, t1;
  for (int32_t k = 0; k < kKept; ++k) t0.least[k] = t1.least[k] = ones;
  for (int32_t i = 0; i < openCount_; i += kScanGroup) {
    const uint64_t* e = entry_ + i;
    Take(t0, _mm512_loadu_si512(e));
    Take(t1, _mm512_loadu_si512(e + 8));
    Take(t0, _mm512_loadu_si512(e + 16));
    Take(t1, _mm512_loadu_si512(e + 24));
  }
  for (int32_t k = 0; k < kKept; ++k) Take(t0, t1.least[k]);
  alignas(64) uint64_t lanes[kKept][8];
  for (int32_t k = 0; k < kKept; ++k) _mm512_store_si512(lanes[k], t0.least[k]);
  // The least entries of all lanes and of the pending ones, ascending; a
  // lane's are ascending, so the first too high ends it.
  uint64_t least[kKept];
  std::fill(least, least + kKept, UINT64_MAX);
  const auto take = [&](uint64_t e) {
    if (e >= least[kKept - 1]) return false;
    int32_t k = kKept - 1;
    for (; k > 0 && least[k - 1] > e; --k) least[k] = least[k - 1];
    least[k] = e;
    return true;
  };
  for (int32_t lane = 0; lane < 8; ++lane) {
    for (int32_t k = 0; k < kKept && take(lanes[k][lane]); ++k) {
    }
  }
  for (int32_t i = 0; i < pendingCount_; ++i) take(pending_[i]);
  storePending();
  lowered_ = UINT64_MAX;
  // An entry too high for a while (its node's lower one was pending) comes
  // after that node's own: the runner-ups are known up to there, and up to
  // the first that is no candidate.
  runnerUpCount_ = 0;
  for (int32_t k = 1; k < kKept && (least[k] >> 32) <= kLargestCandidateKey; ++k) {
    bool again = false;
    for (int32_t j = 0; j < k; ++j) again |= (least[j] & UINT32_MAX) == (least[k] & UINT32_MAX);
    if (again) break;
    runnerUp_[runnerUpCount_++] = least[k];
  }
  if ((least[0] >> 32) > kLargestCandidateKey) return -1;
  return static_cast<int32_t>(static_cast<uint32_t>(least[0]));
}

}  // namespace orvane
