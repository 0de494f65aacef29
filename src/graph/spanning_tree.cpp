#include "graph/spanning_tree.h"

#include "graph/forward_star.h"
#include "graph/label_setting.h"

namespace orvane {

void SpanningTree(int32_t n, int32_t s, const int32_t* ArcWeight, const int32_t* ArcHead,
                  const int32_t* FirstArc, int32_t& PermanentCount, uint8_t* Permanent,
                  int32_t* Label, int32_t* Pred) {
  if (HeapSuitsGraph(n, FirstArc)) {
    SpanningTreeByHeap(n, s, ArcWeight, ArcHead, FirstArc, PermanentCount, Permanent, Label, Pred);
  } else {
    const GraphKernels& kernels = ChosenGraphKernels();
    SpanningTreeByScan(n, s, ArcWeight, ArcHead, FirstArc, PermanentCount, Permanent, Label, Pred,
                       kernels.candidateArcs, NearestSelection::chosenLeastEntry(kernels));
  }
}

void SpanningTreeByScan(int32_t n, int32_t s, const int32_t* ArcWeight, const int32_t* ArcHead,
                        const int32_t* FirstArc, int32_t& PermanentCount, uint8_t* Permanent,
                        int32_t* Label, int32_t* Pred, CandidateArcsFn candidates,
                        LeastEntryFn leastEntry) {
  StartLabels(n, s, PermanentCount, Permanent, Label, Pred);
  NearestSelection selection(n, Permanent, Label, leastEntry);
  // What the quick test compares an arc's weight with: the head's label
  // while the head may take one, 0 (which no weight of 0 or more is below)
  // once it may not.
  int32_t offerable[kMaxGraphNodes];
  for (int32_t i = 0; i < n; ++i) offerable[i] = Permanent[i] == 0 ? Label[i] : 0;

  // Label[h] becomes the arc's own weight when strictly lighter (or h
  // unreached), provided the head may still take a label (the root's arcs
  // ignore Permanent).
  const auto offer = [&](int32_t u, int32_t j) {
    const int32_t h = ArcHead[j];
    const int32_t w = ArcWeight[j];
    if (!TreeOfferTaken(u == s || Permanent[h] == 0, w, Label[h])) return false;
    Label[h] = w;
    Pred[h] = u;
    if (Permanent[h] == 0) offerable[h] = w;
    selection.relabel(h, w);
    return w < 0;
  };
  // The root's strict comparison keeps the lightest of parallel arcs and
  // leaves the root's label 0 under a loop.
  OfferArcs(candidates, FirstArc[s], FirstArc[s + 1], ArcHead, ArcWeight, 0, Label,
            [&](int32_t j) { return offer(s, j); });
  FinishNearestNodes(
      n, PermanentCount, Permanent, FirstArc, selection, [&](int32_t pos) { offerable[pos] = 0; },
      [&](int32_t, int32_t j, int32_t count) {
        return candidates(ArcHead + j, ArcWeight + j, count, 0, offerable);
      },
      offer);
}

}  // namespace orvane
