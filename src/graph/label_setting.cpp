/*
 * Starts the labels and carries the nearest-node selection. The selection works either on blocks
 * of 16 keys with each block's least key, or on packed 64-bit entries scanned by a leastEntry
 * kernel; relabel and close keep whichever form is in use in step with Label.
 */
#include "graph/label_setting.h"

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

uint64_t LeastEntryPortable(const uint64_t* entries, int32_t count) {
  uint64_t least = UINT64_MAX;
  for (int32_t i = 0; i < count; ++i) least = std::min(least, entries[i]);
  return least;
}

NearestSelection::NearestSelection(int32_t n, const uint8_t* Permanent, const int32_t* Label,
                                   LeastEntryFn leastEntry)
    : leastEntry_(leastEntry), blocks_((n + kBlock - 1) / kBlock) {
  // Nodes beyond n fill the last block as closed.
  for (int32_t i = 0; i < blocks_ * kBlock; ++i) {
    // closed_ is all ones for flagged nodes and the padding, so OR-ing it into the key lifts them
    // to UINT32_MAX. An open node keeps its label as the key: label 5 gives key 5, and label -1
    // gives 0xFFFFFFFF.
    closed_[i] = i < n && Permanent[i] == 0 ? 0u : UINT32_MAX;
    key_[i] = i < n ? closed_[i] | static_cast<uint32_t>(Label[i]) : UINT32_MAX;
    if (closed_[i] == 0) {
      place_[i] = openCount_;
      // Key in the high half and node in the low half: key 5 at node 3 gives 5 * 2^32 + 3, so
      // equal keys fall to the lowest node.
      entry_[openCount_++] = uint64_t{key_[i]} << 32 | static_cast<uint32_t>(i);
    }
  }
  // Padding of all ones, so a whole group read past openCount_ never lowers the minimum.
  std::fill(entry_ + openCount_, std::end(entry_), UINT64_MAX);
  for (int32_t b = 0; b < blocks_; ++b) blockLeast_[b] = blockLeast(b);
}

uint32_t NearestSelection::blockLeast(int32_t b) const {
  const uint32_t* key = key_ + b * kBlock;
  uint32_t least = key[0];
  for (int32_t i = 1; i < kBlock; ++i) least = std::min(least, key[i]);
  return least;
}

int32_t NearestSelection::nearestByBlocks() const {
  uint32_t least = UINT32_MAX;
  for (int32_t b = 0; b < blocks_; ++b) least = std::min(least, blockLeast_[b]);
  // A key above INT32_MAX belongs to an unreached or closed node, so no open node is reached.
  if (least > kLargestCandidateKey) return -1;
  int32_t b = 0;
  while (blockLeast_[b] != least) ++b;
  int32_t pos = b * kBlock;
  while (key_[pos] != least) ++pos;
  return pos;
}

void NearestSelection::closeInBlock(int32_t v) {
  // The block's keys are read before v's is stored: a wide load of a block
  // just written in part would wait for the store.
  const int32_t b = v / kBlock;
  const uint32_t* key = key_ + b * kBlock;
  uint32_t least = UINT32_MAX;
  for (int32_t i = 0; i < kBlock; ++i) {
    // v's own key counts as all ones, which gives the block's least key without v.
    least = std::min(least, b * kBlock + i == v ? UINT32_MAX : key[i]);
  }
  closed_[v] = UINT32_MAX;
  key_[v] = UINT32_MAX;
  blockLeast_[b] = least;
}

int32_t NearestSelection::nearestByEntries() {
  uint64_t least = leastEntry_(entry_, openCount_);
  // Pending entries carry lowered keys that entry_ does not hold yet; the stale, higher entry for
  // the same node loses to them.
  for (int32_t i = 0; i < pendingCount_; ++i) least = std::min(least, pending_[i]);
  storePending();
  if ((least >> 32) > kLargestCandidateKey) return -1;
  return static_cast<int32_t>(static_cast<uint32_t>(least));
}

}  // namespace orvane
