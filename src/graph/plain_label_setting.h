// The plain reference of the label setting (graph/shortest_paths.h,
// graph/spanning_tree.h), whichever way it runs, by scan at any width or by
// heap: the method step by step, every node scanned at every selection and
// every arc offered one at a time. Tests compare the library with it to the
// bit. Not compiled into the library.
#ifndef ORVANE_GRAPH_PLAIN_LABEL_SETTING_H
#define ORVANE_GRAPH_PLAIN_LABEL_SETTING_H

#include <cstdint>

namespace orvane {
namespace plain {

// ShortestPaths (spanningTree false) or SpanningTree (true), with their
// contract and outputs. The source's arcs are loaded with the strict
// comparison of the later steps, whatever Permanent says; a path longer than
// INT32_MAX is never taken.
inline void LabelSetting(bool spanningTree, int32_t n, int32_t s, const int32_t* ArcWeight,
                         const int32_t* ArcHead, const int32_t* FirstArc, int32_t& PermanentCount,
                         uint8_t* Permanent, int32_t* Label, int32_t* Pred) {
  for (int32_t i = 0; i < n; ++i) {
    Label[i] = -1;
    Pred[i] = -1;
  }
  PermanentCount = 1;
  Permanent[s] = 1;
  Label[s] = 0;
  Pred[s] = s;
  for (int32_t j = FirstArc[s]; j < FirstArc[s + 1]; ++j) {
    const int32_t h = ArcHead[j], w = ArcWeight[j];
    if (w < Label[h] || Label[h] < 0) {
      Label[h] = w;
      Pred[h] = s;
    }
  }
  while (PermanentCount < n) {
    int32_t best = -1, pos = -1;
    for (int32_t i = 0; i < n; ++i) {
      if (Label[i] >= 0 && !Permanent[i] && (Label[i] < best || best < 0)) {
        best = Label[i];
        pos = i;
      }
    }
    if (pos < 0) break;
    ++PermanentCount;
    Permanent[pos] = 1;
    for (int32_t j = FirstArc[pos]; j < FirstArc[pos + 1]; ++j) {
      const int32_t h = ArcHead[j];
      if (spanningTree && Permanent[h]) continue;
      const int64_t d = spanningTree ? ArcWeight[j] : int64_t{best} + ArcWeight[j];
      if (d > INT32_MAX) continue;  // no label can hold this length
      if (d < Label[h] || Label[h] < 0) {
        Label[h] = static_cast<int32_t>(d);
        Pred[h] = pos;
      }
    }
  }
}

}  // namespace plain
}  // namespace orvane

#endif
