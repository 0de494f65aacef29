// The label-setting loop that shortest paths and the spanning tree share:
// labels start unreached, the source is finished first, and then the
// unfinished node with the smallest label is finished, one per pass.
#ifndef ORVANE_GRAPH_LABEL_SETTING_H
#define ORVANE_GRAPH_LABEL_SETTING_H

#include <cstdint>

namespace orvane {

// Labels: Label[i] >= 0 is a reached node's label; any negative label means
// unreached. Pred[i] is the node whose arc set the label, -1 if unreached.

// Sets every Label and Pred to -1, then finishes the source: Label[s] = 0,
// Pred[s] = s, Permanent[s] = 1, PermanentCount = 1. The other Permanent
// entries are left as the host gave them.
void StartLabels(int32_t n, int32_t s, int32_t& PermanentCount, uint8_t* Permanent,
                 int32_t* Label, int32_t* Pred);

// The selection scan: among nodes with Label >= 0 and Permanent 0, the one
// with the smallest label, the lowest-numbered on ties (the test is strict,
// so the first found in ascending order stays). Returns -1 when there is none.
int32_t SelectNearest(int32_t n, const uint8_t* Permanent, const int32_t* Label);

// Label[h] = value and Pred[h] = from when take is true, else both stay.
// Stored without a branch (the old values when not taken): whether an arc
// improves a label is unpredictable, and a mispredicted branch costs more
// than two stores to entries already in the cache.
inline void SetLabelIf(bool take, int32_t h, int32_t value, int32_t from, int32_t* Label,
                       int32_t* Pred) {
  Label[h] = take ? value : Label[h];
  Pred[h] = take ? from : Pred[h];
}

// Finishes nodes until every node is finished (PermanentCount == n) or no
// unfinished node is reached. Each pass selects with SelectNearest, counts
// the node, flags it in Permanent and calls update(pos), which updates the
// labels along the arcs of pos. A node the host flagged on entry is never
// selected, and so never counted or expanded.
template <class Update>
void FinishNearestNodes(int32_t n, int32_t& PermanentCount, uint8_t* Permanent,
                        const int32_t* Label, Update&& update) {
  while (PermanentCount < n) {
    const int32_t pos = SelectNearest(n, Permanent, Label);
    if (pos < 0) return;
    ++PermanentCount;
    Permanent[pos] = 1;
    update(pos);
  }
}

}  // namespace orvane

#endif
