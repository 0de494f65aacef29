/*
 * Allocation picks ordinary or 2 MiB-aligned, page-rounded storage by the requested size alone, so
 * freeing repeats the same size test to reach the matching operator delete form.
 */
#include "util/large_block.h"

#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace orvane {
namespace {

constexpr std::size_t kLargeFrom = std::size_t(4) << 20;
constexpr std::size_t kLargePage = std::size_t(2) << 20;

bool IsLarge(std::size_t bytes) { return bytes >= kLargeFrom; }

std::size_t WholePages(std::size_t bytes) {
  return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

}  // namespace

void* AllocateLargeBlock(std::size_t bytes) {
  if (!IsLarge(bytes)) return ::operator new(bytes);
  // Rounding up adds at most kLargePage - 1 bytes, so a request this close to the size_t maximum
  // would wrap to a small size.
  if (bytes > static_cast<std::size_t>(-1) - kLargePage) throw std::bad_alloc();
  // Example: 5 MiB rounds up to 6 MiB, three 2 MiB pages.
  const std::size_t size = WholePages(bytes);
  void* block = ::operator new(size, std::align_val_t(kLargePage));
#ifdef __linux__
  madvise(block, size, MADV_HUGEPAGE);  // advice only: ignored where unsupported
#endif
  return block;
}

void FreeLargeBlock(void* block, std::size_t bytes) noexcept {
  // Aligned storage must go back through the aligned delete, so the same bytes as at allocation
  // are required.
  if (!IsLarge(bytes)) {
    ::operator delete(block);
    return;
  }
  ::operator delete(block, std::align_val_t(kLargePage));
}

}  // namespace orvane
