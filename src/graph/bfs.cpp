/*
 * Searches for an augmenting path breadth-first. The open steps out of each node taken from the
 * queue are read from the residual graph's bit rows a word of 64 nodes at a time, masked by a
 * bitset of the nodes not yet found.
 */
#include "graph/bfs.h"

namespace orvane {

bool Bfs(const ResidualGraph& Residual, int32_t source, int32_t sink, int32_t* Parent,
         BfsWorkspace& work) {
  const int32_t n = Residual.nodes();
  const int32_t words = Residual.words();
  int32_t* queue = work.queue_.data();
  uint64_t* unfound = work.unfound_.data();
  for (int32_t w = 0; w < words; ++w) {
    const int32_t left = n - 64 * w;
    // The last word keeps only its live bits; for n = 70, word 1 gets 0x3F, so no node at or past
    // n is ever found.
    unfound[w] = left >= 64 ? ~uint64_t{0} : (uint64_t{1} << left) - 1;
  }
  unfound[source / 64] &= ~(uint64_t{1} << (source % 64));

  int32_t front = 0;
  int32_t back = 0;
  queue[back++] = source;
  Parent[source] = -1;
  while (front < back) {
    const int32_t u = queue[front++];
    const uint64_t* open = Residual.openFrom(u);
    for (int32_t w = 0; w < words; ++w) {
      uint64_t found = open[w] & unfound[w];
      if (found == 0) continue;
      unfound[w] &= ~found;
      do {
        const int32_t v = 64 * w + __builtin_ctzll(found);
        found &= found - 1;
        queue[back++] = v;
        Parent[v] = u;
        if (v == sink) return true;
      } while (found != 0);
    }
  }
  return false;
}

}  // namespace orvane
