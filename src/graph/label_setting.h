// The label-setting loop that shortest paths and the spanning tree share:
// labels start unreached, the source is finished first, and then the
// unfinished node with the smallest label is finished, one per pass.
#ifndef ORVANE_GRAPH_LABEL_SETTING_H
#define ORVANE_GRAPH_LABEL_SETTING_H

#include <cstdint>

#include "graph/forward_star.h"

namespace orvane {

// Labels: Label[i] >= 0 is a reached node's label; any negative label means
// unreached. Pred[i] is the node whose arc set the label, -1 if unreached.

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
// With AVX-512F each open node holds the 64-bit entry key * 2^32 + node,
// whose least value names the node at once: a selection is one minimum over
// the entries, without a search (or the least few, when runner-ups are
// kept). The entries are packed at the front, in any order (a closed node's
// place goes to the last entry), so the scan shortens as nodes are finished:
// half the length on average. Otherwise the keys are kept in blocks of kBlock
// nodes with each block's smallest key, and a selection reads the block
// minima and then one block.
class NearestSelection {
 public:
  // Keys of Label; open are the nodes whose Permanent entry is 0. wide: use
  // the AVX-512F version (only where WideAvailable()); both select the same.
  // runnerUps: with wide, keep the runner-ups too (it costs a little more per
  // selection).
  NearestSelection(int32_t n, const uint8_t* Permanent, const int32_t* Label,
                   bool wide = WideChosen(), bool runnerUps = false);

  // The processor has AVX-512F.
  static bool WideAvailable();
  // The library's vector width (util/simd_width.h, ORVANE_SIMD included) is
  // AVX-512: the wide version is the one to use.
  static bool WideChosen();

  // The node the rule selects, or -1 when no open node is reached.
  int32_t nearest() { return wide_ ? nearestWide() : nearestPortable(); }

  // Runner-up i (0 .. kRunnerUps-1): the node the rule would select once the
  // last one selected and runner-ups 0 .. i-1 are finished, were no label
  // changed: the next in (key, node) order; -1 when not known (always unless
  // kept). Finishing the selected node and runner-ups 0 .. i-1 in turn, it
  // is the next selected, after some labels have been lowered (a key raised
  // clears them all), while runnerUpHolds(i): no key lowered since the
  // selection fell below its own. (Keeping two or three measured slower on
  // graphs of 30 arcs a node: the longer scan costs more than the selections
  // it saves.)
  static constexpr int32_t kRunnerUps = 1;
  int32_t runnerUp(int32_t i = 0) const {
    return i < runnerUpCount_ ? static_cast<int32_t>(runnerUp_[i] & UINT32_MAX) : -1;
  }
  bool runnerUpHolds(int32_t i = 0) const { return i < runnerUpCount_ && lowered_ > runnerUp_[i]; }

  // v is finished: never selected again.
  void close(int32_t v) { wide_ ? closeWide(v) : closePortable(v); }

  // Label[v] has become label.
  void relabel(int32_t v, int32_t label) {
    const uint32_t key = closed_[v] | static_cast<uint32_t>(label);
    const uint32_t old = key_[v];
    key_[v] = key;
    if (wide_) {
      if (closed_[v] != 0) return;  // no entry, and the key stays all ones
      const uint64_t entry = uint64_t{key} << 32 | static_cast<uint32_t>(v);
      if (key < old && pendingCount_ < kPending) {
        pending_[pendingCount_++] = entry;
        lowered_ = entry < lowered_ ? entry : lowered_;
      } else {
        storePending();
        entry_[place_[v]] = entry;
        runnerUpCount_ = 0;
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
  int32_t nearestPortable() const;
  void closePortable(int32_t v);
  // The same with AVX-512F, on the 64-bit entries.
  int32_t nearestWide();
  int32_t nearestWideWithRunnerUps();
  void closeWide(int32_t v) {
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

  bool wide_;
  bool runnerUps_;
  int32_t blocks_;
  uint32_t closed_[kBlocks * kBlock];  // all ones when closed, else 0
  uint32_t key_[kBlocks * kBlock];
  // Not wide_: each block's least key.
  uint32_t blockLeast_[kBlocks];
  // wide_: the open nodes' key * 2^32 + node in entry_[0 .. openCount_-1],
  // all ones after (a scan reads whole groups of kScanGroup), and the place
  // of each open node's entry. The entries of lowered keys wait in pending_
  // until the next selection has read them and are stored only then: a vector load of entries just
  // stored one by one would have to wait until the stores are done, and an entry too high for a
  // while does no harm while the lower one is read beside it.
  static constexpr int32_t kPending = 64;
  static constexpr int32_t kScanGroup = 32;
  uint64_t entry_[kBlocks * kBlock + kScanGroup];
  int32_t place_[kBlocks * kBlock];
  int32_t openCount_ = 0;
  uint64_t pending_[kPending];
  int32_t pendingCount_ = 0;
  // The entries of runnerUp(0 .. runnerUpCount_-1), and the least entry
  // lowered since the selection.
  uint64_t runnerUp_[kRunnerUps];
  int32_t runnerUpCount_ = 0;
  uint64_t lowered_ = UINT64_MAX;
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
//
// When pos and the selection's runner-ups have at most 64 arcs, their arcs
// are marked together with those of pos, before any label changes: the quick
// tests then run side by side instead of one after the other. If no label
// offered by pos falls below the first runner-up's (and none is negative),
// the runner-up is the next node selected, and its marks, tested against
// labels that have only been lowered since, miss no arc that could be taken
// (see OfferArcs); it is finished at once, and so on down the runner-ups.
// At the first that does not hold, the marks left are dropped and the next
// pass selects afresh.
template <class Closed, class Marks, class Offer>
void FinishNearestNodes(int32_t n, int32_t& PermanentCount, uint8_t* Permanent,
                        const int32_t* FirstArc, NearestSelection& selection, Closed&& closed,
                        Marks&& marks, Offer&& offer) {
  const auto finish = [&](int32_t v) {
    ++PermanentCount;
    Permanent[v] = 1;
    selection.close(v);
    closed(v);
  };
  // Offers the arcs of u from its first, whose first block is marked;
  // false when a negative label was stored.
  const auto offerArcs = [&](int32_t u, uint64_t marked) {
    const int32_t end = FirstArc[u + 1];
    for (int32_t block = FirstArc[u];;) {
      while (marked != 0) {
        const int32_t j = block + __builtin_ctzll(marked);
        marked &= marked - 1;
        if (offer(u, j)) {
          for (int32_t k = j + 1; k < end; ++k) offer(u, k);
          return false;
        }
      }
      block += 64;
      if (block >= end) return true;
      marked = marks(u, block, end - block < 64 ? end - block : 64);
    }
  };
  const auto arcCount = [&](int32_t v) { return FirstArc[v + 1] - FirstArc[v]; };
  while (PermanentCount < n) {
    const int32_t pos = selection.nearest();
    if (pos < 0) return;
    // The runner-ups taken: those before the first unknown or with more
    // than 64 arcs.
    int32_t next[NearestSelection::kRunnerUps] = {};
    int32_t nextCount = 0;
    if (arcCount(pos) <= 64) {
      while (nextCount < NearestSelection::kRunnerUps) {
        const int32_t v = selection.runnerUp(nextCount);
        if (v < 0 || arcCount(v) > 64) break;
        next[nextCount++] = v;
      }
    }
    finish(pos);
    const uint64_t marked = marks(pos, FirstArc[pos], arcCount(pos) < 64 ? arcCount(pos) : 64);
    uint64_t nextMarked[NearestSelection::kRunnerUps];
    for (int32_t i = 0; i < nextCount; ++i) {
      nextMarked[i] = marks(next[i], FirstArc[next[i]], arcCount(next[i]));
    }
    if (!offerArcs(pos, marked)) continue;
    for (int32_t i = 0; i < nextCount && PermanentCount < n && selection.runnerUpHolds(i); ++i) {
      finish(next[i]);
      if (!offerArcs(next[i], nextMarked[i])) break;
    }
  }
}

}  // namespace orvane

#endif
