// The label-setting loop that shortest paths and the spanning tree share:
// labels start unreached, the source is finished first, and then the
// unfinished node with the smallest label is finished, one per pass.
#ifndef ORVANE_GRAPH_LABEL_SETTING_H
#define ORVANE_GRAPH_LABEL_SETTING_H

#include <cstdint>

#include "graph/forward_star.h"
#include "graph/graph_kernels.h"

namespace orvane {

// Labels: Label[i] >= 0 is a reached node's label; any negative label means
// unreached. Pred[i] is the node whose arc set the label, -1 if unreached.

// The offer rules, the same by scan and by heap. Shortest paths: the path
// of length d = best + weight through a node finished with label best >= 0
// is taken when it fits in 32 bits and is strictly shorter than the head's
// label, or the head is unreached.
inline bool PathOfferTaken(int64_t d, int32_t label) {
  // For d in 0 .. INT32_MAX, as unsigned a negative label is above every
  // such d: one test where weights are not negative, the usual case.
  return d >= 0 ? static_cast<uint32_t>(d) < static_cast<uint32_t>(label) && d <= INT32_MAX
                : d < label || label < 0;
}

// Spanning tree: the arc's own weight w is taken when the head may still
// take a label (headMayTake: the head is not flagged in Permanent, or the
// arc leaves the root) and w is strictly lighter than the head's label, or
// the head is unreached.
inline bool TreeOfferTaken(bool headMayTake, int32_t w, int32_t label) {
  return headMayTake && (w < label || label < 0);
}

// Sets every Label and Pred to -1, then finishes the source: Label[s] = 0,
// Pred[s] = s, Permanent[s] = 1, PermanentCount = 1. The other Permanent
// entries are left as the host gave them.
void StartLabels(int32_t n, int32_t s, int32_t& PermanentCount, uint8_t* Permanent, int32_t* Label,
                 int32_t* Pred);

// The selection rule: among open nodes with a label of 0 or more, the one
// with the smallest label, the lowest-numbered on ties. A node is open when
// the host did not flag it in Permanent and it is not finished yet.
//
// Each node has a key: its label read as unsigned when open (a negative
// label, unreached, becomes 2^31 or more), 2^32 - 1 when not. The candidates
// are the keys up to INT32_MAX, and the rule picks the smallest key, then the
// lowest node: exactly the node of a scan over all nodes in ascending order
// that takes a candidate only when its label is strictly smaller.
//
// With entries (where the library's width has a wide leastEntry,
// graph/graph_kernels.h) each open node holds the 64-bit entry
// key * 2^32 + node, whose least value names the node at once: a selection
// is one minimum over the entries, without a search. The entries are packed
// at the front, in any order (a closed node's place goes to the last entry),
// so the scan shortens as nodes are finished: half the length on average.
// Otherwise the keys are kept in blocks of kBlock nodes with each block's
// smallest key, and a selection reads the block minima and then one block.
class NearestSelection {
 public:
  // Keys of Label; open are the nodes whose Permanent entry is 0.
  // leastEntry: null for the blocks, else the entries with this kernel; all
  // select the same.
  NearestSelection(int32_t n, const uint8_t* Permanent, const int32_t* Label,
                   LeastEntryFn leastEntry);

  // The selection the kernels choose: the entries where their leastEntry
  // is wide (selectByEntries), else the blocks.
  static LeastEntryFn chosenLeastEntry(const GraphKernels& kernels) {
    return kernels.selectByEntries ? kernels.leastEntry : nullptr;
  }

  // The node the rule selects, or -1 when no open node is reached.
  int32_t nearest() { return leastEntry_ != nullptr ? nearestByEntries() : nearestByBlocks(); }

  // v is finished: never selected again.
  void close(int32_t v) { leastEntry_ != nullptr ? closeEntry(v) : closeInBlock(v); }

  // Label[v] has become label.
  void relabel(int32_t v, int32_t label) {
    const uint32_t key = closed_[v] | static_cast<uint32_t>(label);
    const uint32_t old = key_[v];
    key_[v] = key;
    if (leastEntry_ != nullptr) {
      if (closed_[v] != 0) return;  // no entry, and the key stays all ones
      const uint64_t entry = uint64_t{key} << 32 | static_cast<uint32_t>(v);
      if (key < old && pendingCount_ < kPending) {
        pending_[pendingCount_++] = entry;
      } else {
        storePending();
        entry_[place_[v]] = entry;
      }
      return;
    }
    uint32_t& least = blockLeast_[v / kBlock];
    if (key <= least) {
      least = key;
    } else if (old == least) {
      least = blockLeast(v / kBlock);
    }
  }

 private:
  static constexpr int32_t kBlock = 16;
  static constexpr int32_t kBlocks = (kMaxGraphNodes + kBlock - 1) / kBlock;

  uint32_t blockLeast(int32_t b) const;
  int32_t nearestByBlocks() const;
  void closeInBlock(int32_t v);
  // The same on the 64-bit entries.
  int32_t nearestByEntries();
  void closeEntry(int32_t v) {
    storePending();
    closed_[v] = UINT32_MAX;
    key_[v] = UINT32_MAX;
    // The last entry takes v's place.
    const int32_t last = --openCount_;
    const uint64_t moved = entry_[last];
    entry_[place_[v]] = moved;
    place_[static_cast<uint32_t>(moved)] = place_[v];
    entry_[last] = UINT64_MAX;
  }
  void storePending() {
    for (int32_t i = 0; i < pendingCount_; ++i) {
      entry_[place_[static_cast<uint32_t>(pending_[i])]] = pending_[i];
    }
    pendingCount_ = 0;
  }

  LeastEntryFn leastEntry_;
  int32_t blocks_;
  uint32_t closed_[kBlocks * kBlock];  // all ones when closed, else 0
  uint32_t key_[kBlocks * kBlock];
  // The blocks: each block's least key.
  uint32_t blockLeast_[kBlocks];
  // The entries: the open nodes' key * 2^32 + node in entry_[0 .. openCount_-1],
  // all ones after (a scan reads whole groups of kEntryGroup), and the place
  // of each open node's entry. The entries of lowered keys wait in pending_
  // until the next selection has read them and are stored only then: a vector load of entries just
  // stored one by one would have to wait until the stores are done, and an entry too high for a
  // while does no harm while the lower one is read beside it.
  static constexpr int32_t kPending = 64;
  uint64_t entry_[kBlocks * kBlock + kEntryGroup];
  int32_t place_[kBlocks * kBlock];
  int32_t openCount_ = 0;
  uint64_t pending_[kPending];
  int32_t pendingCount_ = 0;
};

// Finishes nodes until every node is finished (PermanentCount == n) or no
// open node is reached. Each pass takes the node pos = selection.nearest(),
// counts it, flags it in Permanent, closes it, calls closed(pos) and then
// offers its arcs in ascending order: marks(pos, j, count) marks the arcs
// j .. j+count-1 (count <= 64) that could change a label (CandidateArcs), and
// offer(pos, j) applies the exact rule to a marked arc j, returning true
// when it stored a negative label (then every later arc of pos is offered).
// A node the host flagged on entry is never selected, and so never counted
// or expanded.
template <class Closed, class Marks, class Offer>
void FinishNearestNodes(int32_t n, int32_t& PermanentCount, uint8_t* Permanent,
                        const int32_t* FirstArc, NearestSelection& selection, Closed&& closed,
                        Marks&& marks, Offer&& offer) {
  while (PermanentCount < n) {
    const int32_t pos = selection.nearest();
    if (pos < 0) return;
    ++PermanentCount;
    Permanent[pos] = 1;
    selection.close(pos);
    closed(pos);
    const int32_t end = FirstArc[pos + 1];
    for (int32_t block = FirstArc[pos]; block < end; block += 64) {
      const int32_t count = end - block < 64 ? end - block : 64;
      uint64_t marked = marks(pos, block, count);
      bool negative = false;
      while (marked != 0 && !negative) {
        const int32_t j = block + __builtin_ctzll(marked);
        marked &= marked - 1;
        if (offer(pos, j)) {
          for (int32_t k = j + 1; k < end; ++k) offer(pos, k);
          negative = true;
        }
      }
      if (negative) break;
    }
  }
}

}  // namespace orvane

#endif
