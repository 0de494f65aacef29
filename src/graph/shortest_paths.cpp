#include "graph/shortest_paths.h"

#include <cstdint>

#include "graph/label_setting.h"

namespace orvane {

namespace {

// Offers every arc of u a path through u of length Label[u] + weight. The
// head's Permanent flag is not consulted. The sum is formed in 64 bits and a
// length above INT32_MAX is not offered: no label can hold it, and wrapped
// it would read as shorter than any other (or as unreached). Label[u] >= 0,
// so the sum never falls below INT32_MIN.
void RelaxArcs(int32_t u, const int32_t* ArcWeight, const int32_t* ArcHead,
               const int32_t* FirstArc, int32_t* Label, int32_t* Pred) {
  const int64_t best = Label[u];
  for (int32_t j = FirstArc[u]; j < FirstArc[u + 1]; ++j) {
    const int32_t h = ArcHead[j];
    const int64_t d = best + ArcWeight[j];
    SetLabelIf(d <= INT32_MAX && (d < Label[h] || Label[h] < 0), h, static_cast<int32_t>(d), u,
               Label, Pred);
  }
}

}  // namespace

void ShortestPaths(int32_t n, int32_t s, const int32_t* ArcWeight, const int32_t* ArcHead,
                   const int32_t* FirstArc, int32_t& PermanentCount, uint8_t* Permanent,
                   int32_t* Label, int32_t* Pred) {
  StartLabels(n, s, PermanentCount, Permanent, Label, Pred);
  // The source's arcs are loaded with the same strict comparison as every
  // later relaxation, so of parallel arcs the lightest stands and a loop at
  // the source leaves its label 0.
  RelaxArcs(s, ArcWeight, ArcHead, FirstArc, Label, Pred);
  FinishNearestNodes(n, PermanentCount, Permanent, Label, [&](int32_t pos) {
    RelaxArcs(pos, ArcWeight, ArcHead, FirstArc, Label, Pred);
  });
}

}  // namespace orvane
