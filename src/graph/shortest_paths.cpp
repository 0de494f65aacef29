#include "graph/shortest_paths.h"

#include <cstdint>

#include "graph/label_setting.h"

namespace orvane {

namespace {

// Offers every arc of u a path through u of length Label[u] + weight, in
// ascending arc order. The head's Permanent flag is not consulted. The sum is
// formed in 64 bits and a length above INT32_MAX is not offered: no label can
// hold it, and wrapped it would read as shorter than any other (or as
// unreached). Label[u] >= 0, so the sum never falls below INT32_MIN.
void RelaxArcs(CandidateArcsFn candidates, int32_t u, const int32_t* ArcWeight,
               const int32_t* ArcHead, const int32_t* FirstArc, int32_t* Label, int32_t* Pred,
               NearestSelection& selection) {
  const int32_t best = Label[u];
  OfferArcs(candidates, FirstArc[u], FirstArc[u + 1], ArcHead, ArcWeight, best, Label,
            [&](int32_t j) {
              const int32_t h = ArcHead[j];
              const int64_t d = int64_t{best} + ArcWeight[j];
              if (d > INT32_MAX || !(d < Label[h] || Label[h] < 0)) return false;
              Label[h] = static_cast<int32_t>(d);
              Pred[h] = u;
              selection.relabel(h, Label[h]);
              return d < 0;
            });
}

}  // namespace

void ShortestPaths(int32_t n, int32_t s, const int32_t* ArcWeight, const int32_t* ArcHead,
                   const int32_t* FirstArc, int32_t& PermanentCount, uint8_t* Permanent,
                   int32_t* Label, int32_t* Pred, CandidateArcsFn candidates,
                   bool wideSelection) {
  StartLabels(n, s, PermanentCount, Permanent, Label, Pred);
  NearestSelection selection(n, Permanent, Label, wideSelection);
  // The source's arcs are loaded with the same strict comparison as every
  // later relaxation, so of parallel arcs the lightest stands and a loop at
  // the source leaves its label 0.
  RelaxArcs(candidates, s, ArcWeight, ArcHead, FirstArc, Label, Pred, selection);
  FinishNearestNodes(n, PermanentCount, Permanent, selection, [&](int32_t pos) {
    RelaxArcs(candidates, pos, ArcWeight, ArcHead, FirstArc, Label, Pred, selection);
  });
}

}  // namespace orvane
