#include "graph/shortest_paths.h"

#include <cstdint>

#include "graph/label_setting.h"

namespace orvane {

void ShortestPaths(int32_t n, int32_t s, const int32_t* ArcWeight, const int32_t* ArcHead,
                   const int32_t* FirstArc, int32_t& PermanentCount, uint8_t* Permanent,
                   int32_t* Label, int32_t* Pred) {
  if (HeapSuitsGraph(n, FirstArc)) {
    ShortestPathsByHeap(n, s, ArcWeight, ArcHead, FirstArc, PermanentCount, Permanent, Label, Pred);
  } else {
    const GraphKernels& kernels = ChosenGraphKernels();
    ShortestPathsByScan(n, s, ArcWeight, ArcHead, FirstArc, PermanentCount, Permanent, Label, Pred,
                        kernels.candidateArcs, NearestSelection::chosenLeastEntry(kernels));
  }
}

void ShortestPathsByScan(int32_t n, int32_t s, const int32_t* ArcWeight, const int32_t* ArcHead,
                         const int32_t* FirstArc, int32_t& PermanentCount, uint8_t* Permanent,
                         int32_t* Label, int32_t* Pred, CandidateArcsFn candidates,
                         LeastEntryFn leastEntry) {
  StartLabels(n, s, PermanentCount, Permanent, Label, Pred);
  NearestSelection selection(n, Permanent, Label, leastEntry);
  // The label of the node whose arcs are offered, as it was when the node
  // was finished: a loop of negative weight may lower it meanwhile.
  int32_t best = 0;
  // The path through u of length best + weight, offered to the head of arc
  // j. The head's Permanent flag is not consulted. The sum is formed in 64
  // bits and a length above INT32_MAX is not offered: no label can hold it,
  // and wrapped it would read as shorter than any other (or as unreached).
  // best >= 0, so the sum never falls below INT32_MIN.
  const auto offer = [&](int32_t u, int32_t j) {
    const int32_t h = ArcHead[j];
    const int64_t d = int64_t{best} + ArcWeight[j];
    if (!PathOfferTaken(d, Label[h])) return false;
    Label[h] = static_cast<int32_t>(d);
    Pred[h] = u;
    selection.relabel(h, Label[h]);
    return d < 0;
  };
  // The source's arcs are loaded with the same strict comparison as every
  // later relaxation, so of parallel arcs the lightest stands and a loop at
  // the source leaves its label 0.
  OfferArcs(candidates, FirstArc[s], FirstArc[s + 1], ArcHead, ArcWeight, 0, Label,
            [&](int32_t j) { return offer(s, j); });
  // The quick test takes the label as it is; if a loop has lowered it, it
  // marks more arcs, never fewer.
  FinishNearestNodes(
      n, PermanentCount, Permanent, FirstArc, selection, [&](int32_t v) { best = Label[v]; },
      [&](int32_t u, int32_t j, int32_t count) {
        return candidates(ArcHead + j, ArcWeight + j, count, Label[u], Label);
      },
      offer);
}

}  // namespace orvane
