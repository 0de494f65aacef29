#include "graph/label_setting.h"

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

// The selection as an unsigned key: a candidate's label (0..2^31-1) as it
// is; a negative label (unreached) becomes 2^31 or more, and a finished node
// 2^32-1. Written without branches, so that the scan vectorises.
inline uint32_t SelectionKey(uint8_t permanent, int32_t label) {
  const uint32_t finished = 0u - static_cast<uint32_t>(permanent != 0);
  return static_cast<uint32_t>(label) | finished;
}

constexpr uint32_t kLargestCandidateKey = INT32_MAX;

}  // namespace

// The smallest key first, then the first node holding it: the same node as a
// single scan that takes a candidate only when its label is strictly smaller.
int32_t SelectNearest(int32_t n, const uint8_t* Permanent, const int32_t* Label) {
  uint32_t least = UINT32_MAX;
  for (int32_t i = 0; i < n; ++i) least = std::min(least, SelectionKey(Permanent[i], Label[i]));
  if (least > kLargestCandidateKey) return -1;
  int32_t pos = 0;
  while (SelectionKey(Permanent[pos], Label[pos]) != least) ++pos;
  return pos;
}

}  // namespace orvane
