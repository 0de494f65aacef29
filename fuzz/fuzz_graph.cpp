// Dijkstra, Prim and FordFulkerson on fuzzed forward-star arrays: sound and
// broken offsets, heads outside the graph, flagged nodes, weights up to the
// 32-bit limit. Refused calls write nothing; accepted ones keep the promises
// of each method (triangle property, tree arcs, a maximum flow that is
// conserved and within capacity).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <limits>
#include <queue>
#include <vector>

#include "fuzz_check.h"
#include "orvane.h"

namespace {

using Ints = std::vector<int32_t>;
using Flags = std::vector<uint8_t>;

struct Graph {
  int32_t n = 0;           // as passed, possibly out of range
  int32_t slots = 0;       // nodes the arrays are sized for
  Ints first, head, value;  // value: weight or capacity
  bool sound = false;      // the refusal checks all pass (source and sink aside)
};

int32_t DrawNodeCount(FuzzedDataProvider& in) {
  const uint8_t pick = in.ConsumeIntegral<uint8_t>();
  if (pick < 232) return 1 + pick % 16;
  const int32_t edge[] = {0, -1, 300, 301, std::numeric_limits<int32_t>::min(), 299, 64, 2};
  return edge[pick % 8];
}

int32_t DrawNode(FuzzedDataProvider& in, int32_t slots) {
  const uint8_t pick = in.ConsumeIntegral<uint8_t>();
  if (pick < 245) return pick % slots;
  return pick % 2 ? -1 : slots;  // outside the graph
}

Graph DrawGraph(FuzzedDataProvider& in, bool capacities) {
  Graph g;
  g.n = DrawNodeCount(in);
  g.slots = g.n >= 1 && g.n <= 300 ? g.n : 1;
  g.first.assign(g.slots + 1, 0);
  g.first[0] = in.ConsumeIntegral<uint8_t>() < 230 ? 0 : in.ConsumeIntegralInRange<int32_t>(-2, 3);
  for (int32_t i = 0; i < g.slots; ++i) {
    const uint8_t degree = in.ConsumeIntegral<uint8_t>();
    g.first[i + 1] = g.first[i] + (degree < 250 ? degree % 5 : -1);  // now and then decreasing
  }
  int32_t arcs = 0;
  for (int32_t f : g.first) arcs = f > arcs ? f : arcs;
  g.head.resize(arcs);
  g.value.resize(arcs);
  const uint8_t scale = in.ConsumeIntegral<uint8_t>();
  for (int32_t j = 0; j < arcs; ++j) {
    g.head[j] = DrawNode(in, g.slots);
    const uint8_t pick = in.ConsumeIntegral<uint8_t>();
    if (capacities) {
      g.value[j] = pick % 20;  // sums stay far inside 32 bits
    } else if (scale < 64) {
      // Weights near the 32-bit limit: sums that do not fit in 32 bits.
      g.value[j] = std::numeric_limits<int32_t>::max() - pick % 4 * (scale % 3);
    } else {
      g.value[j] = pick < 250 ? pick % 12 : -static_cast<int32_t>(pick % 3) - 1;
    }
  }
  bool sound = g.n >= 1 && g.n <= 300 && g.first[0] >= 0;
  for (int32_t i = 0; sound && i < g.n; ++i) sound = g.first[i + 1] >= g.first[i];
  for (int32_t j = sound ? g.first[0] : 0; sound && j < g.first[g.n]; ++j) {
    sound = g.head[j] >= 0 && g.head[j] < g.n;
  }
  g.sound = sound;
  return g;
}

bool NonNegativeWeights(const Graph& g) {
  for (int32_t j = g.first[0]; j < g.first[g.n]; ++j) {
    if (g.value[j] < 0) return false;
  }
  return true;
}

// Dijkstra or Prim, with every output checked against the documented rules.
void CheckLabels(FuzzedDataProvider& in, const Graph& g, bool dijkstra) {
  const int32_t source = DrawNode(in, g.slots);
  Flags entry(g.slots, 0);
  if (in.ConsumeIntegral<uint8_t>() < 40) {
    for (uint8_t& f : entry) f = in.ConsumeIntegral<uint8_t>() < 200 ? 0 : 1 + f % 7;
  }
  Flags permanent = entry;
  Ints label(g.slots, 12345), pred(g.slots, 12345);
  int32_t count = 12345;
  const orv_bool result =
      (dijkstra ? Dijkstra : Prim)(&g.n, &source, g.value.data(), g.head.data(), g.first.data(),
                                   &count, permanent.data(), label.data(), pred.data());
  const bool accepted = g.sound && source >= 0 && source < g.n;
  if (!accepted) {
    FUZZ_CHECK(result == 0);
    FUZZ_CHECK(count == 12345 && orvfuzz::SameBytes(permanent, entry));
    FUZZ_CHECK(orvfuzz::SameBytes(label, Ints(g.slots, 12345)));
    FUZZ_CHECK(orvfuzz::SameBytes(pred, Ints(g.slots, 12345)));
    return;
  }
  FUZZ_CHECK(result == 1);
  const int32_t n = g.n;
  // Finished: the source, and every node unflagged on entry that the call flagged.
  std::vector<bool> finished(n, false);
  int32_t finishedCount = 0;
  for (int32_t v = 0; v < n; ++v) {
    if (entry[v] != 0) {
      FUZZ_CHECK(permanent[v] == entry[v]);  // never cleared, never rewritten
    } else {
      FUZZ_CHECK(permanent[v] == 0 || permanent[v] == 1);
    }
    finished[v] = v == source || (entry[v] == 0 && permanent[v] == 1);
    finishedCount += finished[v] ? 1 : 0;
  }
  FUZZ_CHECK(finished[source] && permanent[source] != 0);
  FUZZ_CHECK(count == finishedCount);
  if (!NonNegativeWeights(g)) return;  // outside what the methods promise

  // Shortest lengths in 64 bits, the arcs of nodes flagged on entry never
  // followed (the source's always). A length that does not fit in 32 bits has
  // no label: when some such sum is offered, whether it is dropped or (as
  // 32-bit sums once did) wraps, the checks are those that hold for the sums
  // that fit; otherwise every label is the shortest length.
  bool tooLong = false;
  if (dijkstra) {
    const int64_t kUnreached = std::numeric_limits<int64_t>::max();
    std::vector<int64_t> length(n, kUnreached);
    std::vector<bool> done(n, false);
    length[source] = 0;
    for (;;) {
      int32_t u = -1;
      for (int32_t v = 0; v < n; ++v) {
        if (!done[v] && length[v] != kUnreached && (u == -1 || length[v] < length[u])) u = v;
      }
      if (u == -1) break;
      done[u] = true;
      if (u != source && entry[u] != 0) continue;
      for (int32_t j = g.first[u]; j < g.first[u + 1]; ++j) {
        const int64_t sum = length[u] + g.value[j];
        tooLong = tooLong || sum > std::numeric_limits<int32_t>::max();
        if (sum < length[g.head[j]]) length[g.head[j]] = sum;
      }
    }
    for (int32_t v = 0; v < n && !tooLong; ++v) {
      const bool reached = length[v] != kUnreached;
      FUZZ_CHECK(label[v] == (reached ? length[v] : -1));
      FUZZ_CHECK(finished[v] == (reached && (v == source || entry[v] == 0)));
    }
  }
  if (!tooLong) FUZZ_CHECK(label[source] == 0 && pred[source] == source);

  for (int32_t v = 0; v < n; ++v) {
    FUZZ_CHECK(pred[v] >= -1 && pred[v] < n);
    if (label[v] == -1) FUZZ_CHECK(pred[v] == -1 && !finished[v]);
    if (pred[v] == -1) {
      FUZZ_CHECK(label[v] == -1);
      continue;
    }
    if (v == source) continue;
    const int32_t p = pred[v];
    FUZZ_CHECK(finished[p]);  // only finished nodes offer their arcs
    if (!dijkstra && entry[v] != 0) FUZZ_CHECK(p == source);
    // Some arc p -> v gives the label (the label of p first, for Dijkstra).
    bool explained = false;
    for (int32_t j = g.first[p]; j < g.first[p + 1]; ++j) {
      if (g.head[j] != v) continue;
      const int64_t offered = dijkstra ? static_cast<int64_t>(label[p]) + g.value[j] : g.value[j];
      explained = explained || offered == label[v] || tooLong;
    }
    FUZZ_CHECK(explained);
  }
  if (!dijkstra) {
    for (int32_t v = 0; v < n; ++v) {
      if (finished[v] && v != source) FUZZ_CHECK(pred[v] != -1);
    }
    return;
  }
  // Triangle property on finished nodes, for every sum that fits in 32 bits:
  // the head is reached, by a path no longer than the one through the arc.
  for (int32_t u = 0; u < n; ++u) {
    if (!finished[u] || label[u] < 0) continue;
    for (int32_t j = g.first[u]; j < g.first[u + 1]; ++j) {
      const int64_t sum = static_cast<int64_t>(label[u]) + g.value[j];
      if (sum > std::numeric_limits<int32_t>::max()) continue;
      const int32_t v = g.head[j];
      FUZZ_CHECK(label[v] != -1 && label[v] <= sum);
    }
  }
}

void CheckFlow(FuzzedDataProvider& in, const Graph& g) {
  const int32_t source = DrawNode(in, g.slots);
  const int32_t sink = DrawNode(in, g.slots);
  const int32_t arcs = static_cast<int32_t>(g.head.size());
  Ints flow(arcs, 77);
  const int32_t value = FordFulkerson(&g.n, g.value.data(), flow.data(), g.head.data(),
                                      g.first.data(), &source, &sink);
  const bool accepted =
      g.sound && source >= 0 && source < g.n && sink >= 0 && sink < g.n && source != sink;
  if (!accepted) {
    FUZZ_CHECK(value == ORV_FLOW_REFUSED);
    FUZZ_CHECK(orvfuzz::SameBytes(flow, Ints(arcs, 77)));
    return;
  }
  FUZZ_CHECK(value >= 0);
  const int32_t n = g.n;
  std::vector<int64_t> net(n, 0);  // outflow minus inflow
  std::vector<int64_t> residual(static_cast<size_t>(n) * n, 0);
  for (int32_t j = 0; j < arcs; ++j) {
    if (j < g.first[0] || j >= g.first[n]) FUZZ_CHECK(flow[j] == 77);  // not the graph's
  }
  for (int32_t u = 0; u < n; ++u) {
    for (int32_t j = g.first[u]; j < g.first[u + 1]; ++j) {
      const int32_t v = g.head[j];
      FUZZ_CHECK(flow[j] >= 0 && flow[j] <= g.value[j]);
      if (u == v) FUZZ_CHECK(flow[j] == 0);
      net[u] += flow[j];
      net[v] -= flow[j];
      residual[u * n + v] += g.value[j] - flow[j];
      residual[v * n + u] += flow[j];
    }
  }
  // Opposite arcs carry flow in the net direction only.
  for (int32_t u = 0; u < n; ++u) {
    for (int32_t j = g.first[u]; j < g.first[u + 1]; ++j) {
      const int32_t v = g.head[j];
      if (flow[j] == 0) continue;
      for (int32_t k = g.first[v]; k < g.first[v + 1]; ++k) {
        FUZZ_CHECK(g.head[k] != u || flow[k] == 0);
      }
    }
  }
  for (int32_t v = 0; v < n; ++v) {
    if (v == source) {
      FUZZ_CHECK(net[v] == value);
    } else if (v == sink) {
      FUZZ_CHECK(net[v] == -value);
    } else {
      FUZZ_CHECK(net[v] == 0);
    }
  }
  // Maximal: the residual network leaves the sink out of reach.
  std::vector<bool> reached(n, false);
  std::queue<int32_t> queue;
  reached[source] = true;
  queue.push(source);
  while (!queue.empty()) {
    const int32_t u = queue.front();
    queue.pop();
    for (int32_t v = 0; v < n; ++v) {
      if (!reached[v] && residual[u * n + v] > 0) {
        reached[v] = true;
        queue.push(v);
      }
    }
  }
  FUZZ_CHECK(!reached[sink]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const uint8_t which = in.ConsumeIntegral<uint8_t>() % 3;
  const Graph g = DrawGraph(in, which == 2);
  if (which == 2) {
    CheckFlow(in, g);
  } else {
    CheckLabels(in, g, which == 0);
  }
  return 0;
}
