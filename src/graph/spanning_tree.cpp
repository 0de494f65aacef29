#include "graph/spanning_tree.h"

#include "graph/label_setting.h"

namespace orvane {

namespace {

// Label[h] becomes the arc's own weight when strictly lighter (or h
// unreached), provided the head may still take a label.
void OfferArc(bool open, int32_t u, int32_t h, int32_t w, int32_t* Label, int32_t* Pred) {
  SetLabelIf(open && (w < Label[h] || Label[h] < 0), h, w, u, Label, Pred);
}

}  // namespace

void SpanningTree(int32_t n, int32_t s, const int32_t* ArcWeight, const int32_t* ArcHead,
                  const int32_t* FirstArc, int32_t& PermanentCount, uint8_t* Permanent,
                  int32_t* Label, int32_t* Pred) {
  StartLabels(n, s, PermanentCount, Permanent, Label, Pred);
  // The root's arcs ignore Permanent; their strict comparison keeps the
  // lightest of parallel arcs and leaves the root's label 0 under a loop.
  for (int32_t j = FirstArc[s]; j < FirstArc[s + 1]; ++j) {
    OfferArc(true, s, ArcHead[j], ArcWeight[j], Label, Pred);
  }
  FinishNearestNodes(n, PermanentCount, Permanent, Label, [&](int32_t pos) {
    for (int32_t j = FirstArc[pos]; j < FirstArc[pos + 1]; ++j) {
      const int32_t h = ArcHead[j];
      OfferArc(Permanent[h] == 0, pos, h, ArcWeight[j], Label, Pred);
    }
  });
}

}  // namespace orvane
