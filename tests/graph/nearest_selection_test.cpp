// The selection structure of Dijkstra and Prim, by blocks and by entries
// with each width's least-entry kernel, against a scan over every node taking
// a candidate only when strictly smaller: random sequences of label changes
// (down, up, to unreached) and closings.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "graph/graph_kernels.h"
#include "graph/label_setting.h"
#include "support/widths.h"

namespace {

int32_t ScanNearest(const std::vector<int32_t>& label, const std::vector<bool>& closed) {
  int32_t best = -1, pos = -1;
  for (int32_t i = 0; i < static_cast<int32_t>(label.size()); ++i) {
    if (label[i] >= 0 && !closed[i] && (label[i] < best || best < 0)) {
      best = label[i];
      pos = i;
    }
  }
  return pos;
}

TEST(NearestSelection, SelectsWhatTheFullScanSelects) {
  std::mt19937_64 rng(20261214u);
  auto uniform = [&](int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
  };
  // Null: the blocks; else the entries with that width's kernel.
  std::vector<orvane::LeastEntryFn> versions{nullptr};
  for (orvane::SimdWidth w : orvtest::WidthsTested("nearest selection")) {
    versions.push_back(orvane::GraphKernelsAt(w).leastEntry);
  }
  for (size_t version = 0; version < versions.size(); ++version) {
    for (int round = 0; round < 300 && !testing::Test::HasFailure(); ++round) {
      const int32_t n = round < 20 ? round + 1 : uniform(1, 300);
      // Small labels for ties; now and then the largest candidate or one
      // just past it.
      auto someLabel = [&] {
        const int32_t kind = uniform(0, 9);
        if (kind == 0) return uniform(-3, -1);
        if (kind == 1) return INT32_MAX - uniform(0, 1);
        if (kind == 2) return INT32_MIN + uniform(0, 1);
        return uniform(0, 20);
      };
      std::vector<int32_t> label(n);
      std::vector<uint8_t> permanent(n);
      std::vector<bool> closed(n);
      for (int32_t i = 0; i < n; ++i) {
        label[i] = someLabel();
        permanent[i] = uniform(0, 9) == 0 ? 3 : 0;
        closed[i] = permanent[i] != 0;
      }
      orvane::NearestSelection selection(n, permanent.data(), label.data(), versions[version]);
      for (int step = 0; step < 2 * n && !testing::Test::HasFailure(); ++step) {
        const int32_t want = ScanNearest(label, closed);
        ASSERT_EQ(selection.nearest(), want)
            << "version " << version << ", round " << round << ", step " << step;
        const bool finished = want >= 0 && uniform(0, 2) == 0;
        if (finished) {
          selection.close(want);
          closed[want] = true;
        }
        for (int k = uniform(0, 4); k > 0; --k) {
          const int32_t v = uniform(0, n - 1);
          label[v] = someLabel();
          selection.relabel(v, label[v]);
        }
        if (uniform(0, 9) == 0) {
          const int32_t v = uniform(0, n - 1);
          if (!closed[v]) {
            selection.close(v);
            closed[v] = true;
          }
        }
      }
    }
  }
}

}  // namespace
