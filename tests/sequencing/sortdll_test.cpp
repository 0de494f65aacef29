// sortdll through the C interface: the worked arrangements (equal values
// included, where the unstable exchanges show), the bounds of a stretch, and
// an input that makes every middle pivot the smallest value of its stretch,
// sorted on a thread whose stack is far too small for one level of recursion
// per element.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "orvane.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace {

struct SortCase {
  const char* name;
  std::vector<double> values;
  std::vector<double> sortedValues;
  std::vector<int32_t> companion;  // expected, from 0, 1, 2, ... on entry
};

TEST(Sortdll, WorkedArrangements) {
  const std::vector<SortCase> cases = {
      {"one element", {7.5}, {7.5}, {0}},
      {"two elements", {2.0, 1.0}, {1.0, 2.0}, {1, 0}},
      // The first pass exchanges from both ends toward the middle, then each
      // half of two is exchanged once more.
      {"five equal", {4, 4, 4, 4, 4}, {4, 4, 4, 4, 4}, {3, 4, 2, 0, 1}},
      {"six values", {3.0, 1.0, 2.0, 1.0, 3.0, 0.5}, {0.5, 1.0, 1.0, 2.0, 3.0, 3.0},
       {5, 3, 1, 2, 0, 4}},
      // Ascending input stays ascending; equal neighbours trade companions.
      {"ascending with a tie", {1.0, 2.0, 2.0}, {1.0, 2.0, 2.0}, {0, 2, 1}},
  };
  for (const SortCase& c : cases) {
    std::vector<double> values = c.values;
    std::vector<int32_t> companion(values.size());
    for (size_t k = 0; k < companion.size(); ++k) companion[k] = static_cast<int32_t>(k);
    const int32_t low = 0;
    const int32_t high = static_cast<int32_t>(values.size()) - 1;
    sortdll(values.data(), &low, &high, companion.data());
    EXPECT_EQ(values, c.sortedValues) << c.name;
    EXPECT_EQ(companion, c.companion) << c.name;
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, static_cast<int32_t>(values.size()) - 1);
  }
}

TEST(Sortdll, TouchesOnlyTheStretch) {
  // The six-value case shifted to start at 1, between two guard elements.
  std::vector<double> values = {-9.0, 3.0, 1.0, 2.0, 1.0, 3.0, 0.5, -8.0};
  std::vector<int32_t> companion = {77, 0, 1, 2, 3, 4, 5, 88};
  const int32_t low = 1;
  const int32_t high = 6;
  sortdll(values.data(), &low, &high, companion.data());
  EXPECT_EQ(values, (std::vector<double>{-9.0, 0.5, 1.0, 1.0, 2.0, 3.0, 3.0, -8.0}));
  EXPECT_EQ(companion, (std::vector<int32_t>{77, 5, 3, 1, 2, 0, 4, 88}));

  // A reversed stretch does nothing at all.
  const std::vector<double> before = values;
  const std::vector<int32_t> companionBefore = companion;
  const int32_t reversedLow = 5;
  const int32_t reversedHigh = 2;
  sortdll(values.data(), &reversedLow, &reversedHigh, companion.data());
  EXPECT_EQ(values, before);
  EXPECT_EQ(companion, companionBefore);
}

// Values that make the middle element the smallest (or the largest) of its
// stretch at every step: each pass then only splits off that one element, at
// the low (or high) end, and a sort that recursed once per pass would nest
// once per element. Built by running the partition on position labels and
// handing out ranks in pivot order: the pivot is exchanged with the element
// at the end it belongs to, which is then final.
std::vector<double> PoorPivotInput(int32_t n, bool smallest) {
  std::vector<int32_t> label(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) label[k] = k;
  std::vector<double> values(static_cast<size_t>(n));
  int32_t low = 0;
  int32_t high = n - 1;
  while (low < high) {
    const int32_t mid = (low + high) / 2;
    if (smallest) {
      values[label[mid]] = low;
      std::swap(label[low++], label[mid]);
    } else {
      values[label[mid]] = high;
      std::swap(label[high--], label[mid]);
    }
  }
  values[label[low]] = low;
  return values;
}

// Depth the straightforward recursion (low..j first, then i..high) would
// reach on this input: the same partition steps on an explicit stack.
int32_t NaiveRecursionDepth(std::vector<double> values) {
  struct Stretch {
    int32_t low, high, depth;
  };
  std::vector<Stretch> pending = {{0, static_cast<int32_t>(values.size()) - 1, 1}};
  int32_t deepest = 0;
  while (!pending.empty()) {
    const Stretch s = pending.back();
    pending.pop_back();
    if (s.depth > deepest) deepest = s.depth;
    const double pivot = values[(s.low + s.high) / 2];
    int32_t i = s.low, j = s.high;
    do {
      while (pivot > values[i]) ++i;
      while (values[j] > pivot) --j;
      if (i <= j) std::swap(values[i++], values[j--]);
    } while (i <= j);
    if (i < s.high) pending.push_back({i, s.high, s.depth + 1});
    if (s.low < j) pending.push_back({s.low, j, s.depth + 1});
  }
  return deepest;
}

struct SortJob {
  std::vector<double>* values;
  std::vector<int32_t>* companion;
};

void SortWholeArray(SortJob* job) {
  const int32_t low = 0;
  const int32_t high = static_cast<int32_t>(job->values->size()) - 1;
  sortdll(job->values->data(), &low, &high, job->companion->data());
}

#ifdef _WIN32
DWORD WINAPI SortThread(LPVOID arg) {
  SortWholeArray(static_cast<SortJob*>(arg));
  return 0;
}

bool RunOnSmallStack(SortJob* job, size_t stackBytes) {
  HANDLE thread = CreateThread(nullptr, stackBytes, SortThread, job,
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) return false;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return true;
}
#else
void* SortThread(void* arg) {
  SortWholeArray(static_cast<SortJob*>(arg));
  return nullptr;
}

bool RunOnSmallStack(SortJob* job, size_t stackBytes) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  pthread_t thread;
  const bool started = pthread_attr_setstacksize(&attr, stackBytes) == 0 &&
                       pthread_create(&thread, &attr, SortThread, job) == 0;
  pthread_attr_destroy(&attr);
  if (started) pthread_join(thread, nullptr);
  return started;
}
#endif

TEST(Sortdll, PoorPivotsEverywhereSortOnASmallStack) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the WebAssembly build has no threads: no stack of a chosen size to sort on";
#endif
  const int32_t n = 20000;
  for (bool smallest : {true, false}) {
    const std::vector<double> input = PoorPivotInput(n, smallest);
    // The input really is the bad case: one nesting level per element.
    ASSERT_EQ(NaiveRecursionDepth(input), n - 1) << smallest;

    std::vector<double> values = input;
    std::vector<int32_t> companion(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) companion[k] = k;
    SortJob job = {&values, &companion};
    // 64 KiB: 20000 nested frames would need more than ten times that.
    ASSERT_TRUE(RunOnSmallStack(&job, 64 * 1024));

    for (int32_t k = 0; k < n; ++k) {
      ASSERT_EQ(values[k], static_cast<double>(k)) << k;  // the values are the ranks 0..n-1
      ASSERT_EQ(input[companion[k]], values[k]) << k;
    }
  }
}

}  // namespace
