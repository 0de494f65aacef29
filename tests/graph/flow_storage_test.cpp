// FordFulkerson when its working storage cannot be obtained: -2, and ArcFlow
// as the host gave it. This program replaces the global allocation functions,
// which the shared library calls too, so that any chosen allocation fails.
// (Linux only: the Windows DLL carries its own run-time, whose allocator a
// host cannot replace.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "graph_fixture.h"

namespace {
// Allocations still allowed before one fails; negative: none fails.
int allocationsLeft = -1;
}  // namespace

void* operator new(std::size_t size) {
  if (allocationsLeft == 0) throw std::bad_alloc();
  if (allocationsLeft > 0) --allocationsLeft;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

TEST(FordFulkerson, StorageThatCannotBeObtainedLeavesTheFlowsUntouched) {
  const auto g = graphtest::MakeGraph(4, {{0, 1, 3}, {0, 2, 2}, {1, 3, 2}, {2, 3, 3}});
  const int32_t s = 0, t = 3;
  int failures = 0;
  for (int allowed = 0;; ++allowed) {
    std::vector<int32_t> flow(4, 77);
    allocationsLeft = allowed;
    const int32_t value = FordFulkerson(&g.n, g.value.data(), flow.data(), g.head.data(),
                                        g.first.data(), &s, &t);
    allocationsLeft = -1;
    if (value != ORV_FLOW_NO_STORAGE) {
      EXPECT_EQ(value, 4);
      EXPECT_EQ(flow, (std::vector<int32_t>{2, 2, 2, 2}));
      break;
    }
    EXPECT_EQ(flow, (std::vector<int32_t>(4, 77))) << "allocation " << allowed << " failed";
    ++failures;
    ASSERT_LT(allowed, 100);
  }
  EXPECT_GE(failures, 1);
}

}  // namespace
