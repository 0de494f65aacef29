// Dijkstra when a path is longer than a label can hold (INT32_MAX): such a
// path is never taken, whether it would reach a finished node, an unfinished
// one, or the source itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graph_fixture.h"

namespace {

using graphtest::Arc;
using V = std::vector<int32_t>;

constexpr int32_t kMax = INT32_MAX;

struct LimitCase {
  const char* what;
  int32_t n;
  std::vector<Arc> arcs;
  V label;
  V pred;
  int32_t count;
};

TEST(Dijkstra, PathsLongerThanALabelCanHoldAreNeverTaken) {
  const LimitCase cases[] = {
      // Node 1 is finished at 0; finishing node 2 offers it kMax + 1.
      {"finished node keeps its label", 3, {{0, 1, 0}, {0, 2, kMax}, {2, 1, 1}},
       V{0, 0, kMax}, V{0, 0, 0}, 3},
      {"source keeps label 0 and itself as predecessor", 2, {{0, 1, kMax}, {1, 0, 1}},
       V{0, kMax}, V{0, 0}, 2},
      {"node reached only past the limit stays unreached", 3, {{0, 1, kMax}, {1, 2, 1}},
       V{0, kMax, -1}, V{0, 0, -1}, 2},
      // Node 3 has 11 through node 1 when node 2 offers 2 + kMax.
      {"unfinished label is not replaced", 4,
       {{0, 1, 1}, {0, 2, 2}, {1, 3, 10}, {2, 3, kMax}}, V{0, 1, 2, 11}, V{0, 0, 0, 1}, 4},
      {"a sum of exactly INT32_MAX is taken", 3, {{0, 1, kMax - 1}, {1, 2, 1}},
       V{0, kMax - 1, kMax}, V{0, 0, 1}, 3},
      // Node 2 (label 5) is finished first and offers 5 + kMax - 2; node 3
      // is then reached through node 1 at exactly INT32_MAX.
      {"a later path within the limit is taken", 4,
       {{0, 1, 100}, {0, 2, 5}, {1, 3, kMax - 100}, {2, 3, kMax - 2}},
       V{0, 100, 5, kMax}, V{0, 0, 0, 1}, 4},
  };
  for (const LimitCase& c : cases) {
    const auto r = graphtest::RunLabels(Dijkstra, graphtest::MakeGraph(c.n, c.arcs), 0);
    EXPECT_EQ(r.result, 1) << c.what;
    EXPECT_EQ(r.label, c.label) << c.what;
    EXPECT_EQ(r.pred, c.pred) << c.what;
    EXPECT_EQ(r.count, c.count) << c.what;
  }
}

}  // namespace
