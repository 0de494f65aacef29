#include "graph/label_setting_by_heap.h"

#include "graph/label_setting.h"
#include "graph/open_node_heap.h"

namespace orvane {

bool HeapSuitsGraph(int32_t n, const int32_t* FirstArc) {
  return FirstArc[n] - FirstArc[0] <= int64_t{64} * n;
}

namespace {

// Finishes nodes in the scan's order: the least (label, node) of the open
// heap, until every node is finished or none is open. offerArcs(u, open)
// offers the arcs of u and keeps the heap up to date.
template <class OfferArcs>
void FinishFromHeap(int32_t n, int32_t& PermanentCount, uint8_t* Permanent, OpenNodeHeap& open,
                    OfferArcs&& offerArcs) {
  while (PermanentCount < n && !open.empty()) {
    const int32_t u = open.popLeast();
    ++PermanentCount;
    Permanent[u] = 1;
    offerArcs(u);
  }
}

// After Label[h] changed: h is open with it, or not open at all when the
// label is negative (it reads as unreached). Finished and host-flagged nodes
// are never open.
inline void Reopen(OpenNodeHeap& open, const uint8_t* Permanent, int32_t h, int32_t label) {
  if (Permanent[h] != 0) return;
  if (label >= 0) {
    open.set(h, label);
  } else {
    open.remove(h);
  }
}

}  // namespace

void ShortestPathsByHeap(int32_t n, int32_t s, const int32_t* ArcWeight, const int32_t* ArcHead,
                         const int32_t* FirstArc, int32_t& PermanentCount, uint8_t* Permanent,
                         int32_t* Label, int32_t* Pred) {
  StartLabels(n, s, PermanentCount, Permanent, Label, Pred);
  OpenNodeHeap open(n);
  // Through u, with the label u had when it was finished (a loop of negative
  // weight may lower it meanwhile).
  const auto offerArcs = [&](int32_t u) {
    const int64_t best = Label[u];
    for (int32_t j = FirstArc[u]; j < FirstArc[u + 1]; ++j) {
      const int32_t h = ArcHead[j];
      const int64_t d = best + ArcWeight[j];
      if (!PathOfferTaken(d, Label[h])) continue;
      Label[h] = static_cast<int32_t>(d);
      Pred[h] = u;
      Reopen(open, Permanent, h, Label[h]);
    }
  };
  offerArcs(s);
  FinishFromHeap(n, PermanentCount, Permanent, open, offerArcs);
}

void SpanningTreeByHeap(int32_t n, int32_t s, const int32_t* ArcWeight, const int32_t* ArcHead,
                        const int32_t* FirstArc, int32_t& PermanentCount, uint8_t* Permanent,
                        int32_t* Label, int32_t* Pred) {
  StartLabels(n, s, PermanentCount, Permanent, Label, Pred);
  OpenNodeHeap open(n);
  // The root's arcs ignore Permanent.
  const auto offerArcs = [&](int32_t u) {
    for (int32_t j = FirstArc[u]; j < FirstArc[u + 1]; ++j) {
      const int32_t h = ArcHead[j];
      const int32_t w = ArcWeight[j];
      if (!TreeOfferTaken(u == s || Permanent[h] == 0, w, Label[h])) continue;
      Label[h] = w;
      Pred[h] = u;
      Reopen(open, Permanent, h, w);
    }
  };
  offerArcs(s);
  FinishFromHeap(n, PermanentCount, Permanent, open, offerArcs);
}

}  // namespace orvane
