#include "graph/bfs.h"

#include <cstddef>

namespace orvane {

bool Bfs(int32_t n, const int32_t* Residual, int32_t source, int32_t sink, int32_t* Parent,
         uint8_t* Visited, int32_t* Queue) {
  for (int32_t v = 0; v < n; ++v) Visited[v] = 0;
  // Each node enters the queue at most once, so n entries suffice.
  int32_t front = 0;
  int32_t back = 0;
  Queue[back++] = source;
  Visited[source] = 1;
  Parent[source] = -1;
  while (front < back) {
    const int32_t u = Queue[front++];
    const int32_t* row = Residual + static_cast<std::size_t>(u) * static_cast<std::size_t>(n);
    for (int32_t v = 0; v < n; ++v) {
      if (Visited[v] == 0 && row[v] > 0) {
        Queue[back++] = v;
        Parent[v] = u;
        Visited[v] = 1;
        if (v == sink) return true;
      }
    }
  }
  return false;
}

}  // namespace orvane
