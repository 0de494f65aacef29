#include "graph/bfs.h"

#include <cstddef>

namespace orvane {

bool Bfs(int32_t n, const int32_t* Residual, int32_t source, int32_t sink, int32_t* Parent,
         BfsWorkspace& work) {
  int32_t* queue = work.queue_.data();
  // The nodes not yet found, in ascending order, as a singly linked list:
  // next[n] is the first, next[v] the one after v, n ends the list. A row is
  // scanned along this list rather than across all n cells; the nodes it
  // skips are the ones already found, so the order of discovery is that of
  // the full ascending scan.
  int32_t* next = work.next_.data();
  int32_t last = n;
  for (int32_t v = 0; v < n; ++v) {
    if (v == source) continue;
    next[last] = v;
    last = v;
  }
  next[last] = n;

  int32_t front = 0;
  int32_t back = 0;
  queue[back++] = source;
  Parent[source] = -1;
  while (front < back) {
    const int32_t u = queue[front++];
    const int32_t* row = Residual + static_cast<std::size_t>(u) * static_cast<std::size_t>(n);
    int32_t previous = n;
    for (int32_t v = next[n]; v != n; v = next[v]) {
      if (row[v] > 0) {
        next[previous] = next[v];  // found: leaves the list
        queue[back++] = v;
        Parent[v] = u;
        if (v == sink) return true;
      } else {
        previous = v;
      }
    }
  }
  return false;
}

}  // namespace orvane
