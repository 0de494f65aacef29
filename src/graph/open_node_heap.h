// OpenNodeHeap: the open nodes of a label-setting pass (label 0 or more, not
// finished, not flagged by the host), for graphs with few arcs a node.
#ifndef ORVANE_GRAPH_OPEN_NODE_HEAP_H
#define ORVANE_GRAPH_OPEN_NODE_HEAP_H

#include <cstdint>

#include "util/interface_limits.h"

namespace orvane {

// A binary min-heap of the open nodes, each at most once, keyed by
// label * 2^32 + node: comparing keys compares labels, then node numbers.
// Storage for the largest graph the interface takes, so nothing is allocated.
class OpenNodeHeap {
 public:
  explicit OpenNodeHeap(int32_t n) {
    for (int32_t i = 0; i < n; ++i) place[i] = -1;
  }

  bool empty() const { return size == 0; }

  // Puts node in with the label (0 or more), or moves its entry there.
  void set(int32_t node, int32_t label) {
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(label)) << 32) |
                         static_cast<uint32_t>(node);
    int32_t i = place[node];
    if (i < 0) {
      i = size++;
    } else if (key > keys[i]) {
      keys[i] = key;
      down(i);
      return;
    }
    keys[i] = key;
    up(i);
  }

  // Takes node out, if it is in.
  void remove(int32_t node) {
    const int32_t i = place[node];
    if (i < 0) return;
    place[node] = -1;
    --size;
    if (i == size) return;
    // The last entry fills the gap and moves up or down from there.
    const int32_t moved = nodeOf(keys[size]);
    put(i, keys[size]);
    up(i);
    down(place[moved]);
  }

  int32_t popLeast() {
    const int32_t node = nodeOf(keys[0]);
    remove(node);
    return node;
  }

 private:
  static int32_t nodeOf(uint64_t key) { return static_cast<int32_t>(key & 0xFFFFFFFFu); }

  void put(int32_t i, uint64_t key) {
    keys[i] = key;
    place[nodeOf(key)] = i;
  }

  void up(int32_t i) {
    const uint64_t key = keys[i];
    while (i > 0) {
      const int32_t parent = (i - 1) / 2;
      if (keys[parent] <= key) break;
      put(i, keys[parent]);
      i = parent;
    }
    put(i, key);
  }

  void down(int32_t i) {
    const uint64_t key = keys[i];
    for (;;) {
      int32_t child = 2 * i + 1;
      if (child >= size) break;
      if (child + 1 < size && keys[child + 1] < keys[child]) ++child;
      if (keys[child] >= key) break;
      put(i, keys[child]);
      i = child;
    }
    put(i, key);
  }

  uint64_t keys[kMaxGraphNodes];
  int32_t place[kMaxGraphNodes];  // index in keys, -1 when not in the heap
  int32_t size = 0;
};


}  // namespace orvane

#endif
