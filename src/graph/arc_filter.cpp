#include "graph/arc_filter.h"

#include "graph/graph_kernels.h"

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

}  // namespace orvane
