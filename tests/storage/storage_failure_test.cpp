// Every export that obtains working storage, with the k-th allocation of the
// call failing, for every k up to the number the call makes: the export
// returns its documented failure result, leaves its outputs as the host gave
// them (Simplex: until its iterations have begun writing) and keeps nothing
// it allocated. The sanitizer build adds AddressSanitizer's leak check.
//
// This program replaces the global allocation functions, which the shared
// library calls too. (Linux only: the Windows DLL carries its own run-time,
// whose allocator a host cannot replace.)
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "orvane.h"

namespace {

// Allocations counted since Arm(); the one numbered failAt fails (-1: none).
std::atomic<int64_t> allocationsMade{0};
std::atomic<int64_t> failAt{-1};
// Blocks obtained and not yet given back, over the whole program.
std::atomic<int64_t> liveBlocks{0};

void* Allocate(std::size_t size, std::size_t alignment) {
  if (allocationsMade.fetch_add(1) == failAt.load()) return nullptr;
  void* p = nullptr;
  if (alignment <= alignof(std::max_align_t)) {
    p = std::malloc(size ? size : 1);
  } else if (posix_memalign(&p, alignment, size ? size : 1) != 0) {
    p = nullptr;
  }
  if (p != nullptr) ++liveBlocks;
  return p;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  if (void* p = Allocate(size, alignment)) return p;
  throw std::bad_alloc();
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  --liveBlocks;
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
  return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }

namespace {

// What one export call did: its result (0 for CoSoHo, which has none), the
// bytes of every array it may write, before and after, and its allocations.
struct Outcome {
  double result = 0.0;
  std::vector<uint8_t> before, after;
  int64_t allocations = 0;
  int64_t blocksKept = 0;
};

template <class T>
void AppendBytes(std::vector<uint8_t>& bytes, const std::vector<T>& v) {
  const auto* p = reinterpret_cast<const uint8_t*>(v.data());
  bytes.insert(bytes.end(), p, p + v.size() * sizeof(T));
}

template <class... Arrays>
std::vector<uint8_t> Snapshot(const Arrays&... arrays) {
  std::vector<uint8_t> bytes;
  (AppendBytes(bytes, arrays), ...);
  return bytes;
}

// Brackets the export call alone: the host's arrays are built before and
// compared after, outside the count.
class Counted {
 public:
  Counted(Outcome& out, int64_t fail) : out_(out), live_(liveBlocks.load()) {
    allocationsMade = 0;
    failAt = fail;
  }
  ~Counted() {
    failAt = -1;
    out_.allocations = allocationsMade.load();
    out_.blocksKept = liveBlocks.load() - live_;
  }

 private:
  Outcome& out_;
  int64_t live_;
};

using Call = Outcome (*)(int64_t failAt);

Outcome CallFordFulkerson(int64_t fail) {
  const int32_t n = 4, source = 0, sink = 3;
  const std::vector<int32_t> first = {0, 2, 3, 4, 4}, head = {1, 2, 3, 3}, capacity = {3, 2, 2, 3};
  std::vector<int32_t> flow(4, 77);
  Outcome out;
  out.before = Snapshot(flow);
  {
    Counted c(out, fail);
    out.result = FordFulkerson(&n, capacity.data(), flow.data(), head.data(), first.data(),
                               &source, &sink);
  }
  out.after = Snapshot(flow);
  return out;
}

// A system of order n with a dominant diagonal.
template <int32_t order>
Outcome CallLESolve(int64_t fail) {
  const int32_t n = order;
  std::vector<double> a(static_cast<size_t>(n) * n), b(n), x(n, -5.5);
  for (int32_t i = 0; i < n; ++i) {
    b[i] = i % 7 - 3.0;
    for (int32_t j = 0; j < n; ++j) a[i * n + j] = i == j ? n : ((i * 31 + j * 17) % 11) / 11.0;
  }
  Outcome out;
  out.before = Snapshot(x);
  {
    Counted c(out, fail);
    out.result = LESolve(&n, a.data(), b.data(), x.data());
  }
  out.after = Snapshot(x);
  return out;
}

// max 3x + 5y: x <= 4, 2y <= 12, 3x + 2y <= 18, with slacks; three changes
// of basis to the optimum 36.
const int32_t kLpColumns = 5, kLpRows = 3;
const std::vector<double> kLpA = {1, 0, 3, 0, 2, 2, 1, 0, 0, 0, 1, 0, 0, 0, 1,
                                  0, 0, 0, 0, 0, 0, 0, 0, 0};  // by columns
const std::vector<double> kLpB = {4, 12, 18};

Outcome CallSimplex(int64_t fail) {
  const int32_t n = kLpColumns, m = kLpRows;
  std::vector<double> c = {3, 5, 0, 0, 0, 0, 0, 0}, A = kLpA;
  std::vector<uint8_t> base(n + m + 1, 9);
  std::vector<double> tableau(m * (n + m), 0.25), reduced(n + m, 0.25), solB(m + 1, 0.25);
  std::vector<int32_t> iter(1, 12345);
  Outcome out;
  out.before = Snapshot(c, base, A, tableau, reduced, solB, iter);
  {
    Counted count(out, fail);
    out.result = Simplex(&n, &m, c.data(), base.data(), A.data(), kLpB.data(), tableau.data(),
                         reduced.data(), solB.data(), iter.data());
  }
  out.after = Snapshot(c, base, A, tableau, reduced, solB, iter);
  return out;
}

// The same problem in phase two from the slack basis, the artificial columns
// holding the unit vectors.
Outcome CallIterSimplex2(int64_t fail) {
  const int32_t n = kLpColumns, m = kLpRows;
  const std::vector<double> c = {3, 5, 0, 0, 0, 0, 0, 0};
  std::vector<double> A = kLpA;
  for (int32_t i = 0; i < m; ++i) A[(n + i) * m + i] = 1.0;
  std::vector<uint8_t> base = {0, 0, 1, 1, 1, 0, 0, 0}, phase(1, 1);
  std::vector<double> tableau(m * (n + m), 0.25), z(1, 0.25), reduced(n + m, 0.25);
  std::vector<int32_t> iter(1, 40);
  Outcome out;
  out.before = Snapshot(base, phase, tableau, z, iter, reduced);
  {
    Counted count(out, fail);
    out.result = IterSimplex2(&n, &m, c.data(), base.data(), A.data(), kLpB.data(), phase.data(),
                              tableau.data(), z.data(), iter.data(), reduced.data());
  }
  out.after = Snapshot(base, phase, tableau, z, iter, reduced);
  return out;
}

Outcome CallCoSoHo(int64_t fail) {
  const int32_t n = 4;
  const std::vector<double> proc = {3, 2, 4, 1}, due = {4, 10, 5, 2}, weight = {2, 1, 3, 5};
  std::vector<int32_t> sequence = {0, 1, 2, 3};
  Outcome out;
  out.before = Snapshot(sequence);
  {
    Counted count(out, fail);
    CoSoHo(&n, proc.data(), due.data(), weight.data(), sequence.data());
  }
  out.after = Snapshot(sequence);
  return out;
}

Outcome CallAtrad(int64_t fail) {
  const int32_t n = 4;
  const std::vector<double> due = {0, 6, 3, 7, 1}, proc = {0, 1, 5, 1, 3}, weight = {0, 1, 2, 1, 1};
  std::vector<int32_t> sequence(n + 1, -5);
  Outcome out;
  out.before = Snapshot(sequence);
  {
    Counted count(out, fail);
    out.result = atrad(&n, due.data(), proc.data(), weight.data(), sequence.data());
  }
  out.after = Snapshot(sequence);
  return out;
}

bool IsNaN(double v) { return std::isnan(v); }

struct StorageCase {
  const char* name;
  Call call;
  double success;  // result of the call when storage is plentiful (NaN: any but NaN)
  // The documented result when storage runs out (NaN: a NaN result).
  double failure;
  // Simplex writes its outputs as it iterates: a failure leaves them
  // untouched only until the first write, and from there on never again.
  bool writesAsItGoes;
};

TEST(StorageFailure, EveryAllocationOfEveryExportMayFail) {
  const std::vector<StorageCase> cases = {
      {"FordFulkerson", CallFordFulkerson, 4, ORV_FLOW_NO_STORAGE, false},
      {"LESolve n=3", CallLESolve<3>, NAN, NAN, false},
      // Past 32 the elimination works in panels, and at this order the work
      // is large enough to be shared among threads.
      {"LESolve n=70", CallLESolve<70>, NAN, NAN, false},
      {"LESolve n=400", CallLESolve<400>, NAN, NAN, false},
      {"Simplex", CallSimplex, ORV_SIMPLEX_OPTIMAL, ORV_SIMPLEX_NO_STORAGE, true},
      {"IterSimplex2", CallIterSimplex2, ORV_ITER_PIVOTED, ORV_ITER_NO_STORAGE, false},
      {"CoSoHo", CallCoSoHo, 0, 0, false},
      {"atrad", CallAtrad, 1, 0, false},
  };
  for (const StorageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Once unhindered: the count of allocations the call makes, and its outputs.
    c.call(-1);  // first calls may set up the run-time's own state
    const Outcome full = c.call(-1);
    if (IsNaN(c.success)) {
      EXPECT_FALSE(IsNaN(full.result));
    } else {
      EXPECT_EQ(full.result, c.success);
    }
    EXPECT_NE(full.after, full.before) << "the call writes no output";
    EXPECT_EQ(full.blocksKept, 0);
    ASSERT_GE(full.allocations, 1);
    std::printf("%s: %lld allocations, each failed in turn\n", c.name,
                static_cast<long long>(full.allocations));

    bool written = false;
    for (int64_t k = 0; k < full.allocations; ++k) {
      const Outcome failed = c.call(k);
      SCOPED_TRACE("allocation " + std::to_string(k) + " of " +
                   std::to_string(full.allocations) + " fails");
      if (IsNaN(c.failure)) {
        EXPECT_TRUE(IsNaN(failed.result)) << failed.result;
      } else {
        EXPECT_EQ(failed.result, c.failure);
      }
      EXPECT_EQ(failed.blocksKept, 0) << "storage kept after the failure";
      const bool untouched = failed.after == failed.before;
      if (c.writesAsItGoes) {
        EXPECT_TRUE(untouched || k > 0) << "the first allocation failed after a write";
        EXPECT_FALSE(written && untouched) << "outputs untouched after an earlier failure wrote";
        written = written || !untouched;
      } else {
        EXPECT_TRUE(untouched) << "outputs written";
      }
    }

    // One past the last allocation: nothing fails, and all is as before.
    const Outcome again = c.call(full.allocations);
    EXPECT_EQ(again.allocations, full.allocations);
    EXPECT_EQ(again.after, full.after);
  }
}

}  // namespace
