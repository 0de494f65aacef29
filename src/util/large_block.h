// Storage for large arrays of plain values, on large pages where the system
// offers them.
//
// A block of 4 MiB or more is taken in whole 2 MiB units aligned to 2 MiB
// and, on Linux, marked for transparent huge pages: a fresh 32 MiB matrix is
// then brought in by 16 page faults instead of 8192, which on a virtual
// machine can take longer than eliminating it. (Smaller blocks gain nothing:
// the allocator mostly reuses its own memory for them, and a huge page costs
// more to set up than that.) Elsewhere, or for smaller blocks, it is ordinary
// operator new storage. The contents start undefined.
#ifndef ORVANE_UTIL_LARGE_BLOCK_H
#define ORVANE_UTIL_LARGE_BLOCK_H

#include <cstddef>

namespace orvane {

// At least `bytes` bytes (bytes > 0), aligned for any plain type; throws
// std::bad_alloc when the storage cannot be had.
void* AllocateLargeBlock(std::size_t bytes);

// Gives back a block of AllocateLargeBlock(bytes), with the same bytes.
void FreeLargeBlock(void* block, std::size_t bytes) noexcept;

// An owning array of n plain values on such storage.
template <class T>
class LargeArray {
 public:
  explicit LargeArray(std::size_t n)
      : bytes(n * sizeof(T)),
        values(n > 0 ? static_cast<T*>(AllocateLargeBlock(bytes)) : nullptr) {}
  ~LargeArray() {
    if (values != nullptr) FreeLargeBlock(values, bytes);
  }
  LargeArray(const LargeArray&) = delete;
  LargeArray& operator=(const LargeArray&) = delete;
  T* data() { return values; }

 private:
  std::size_t bytes;
  T* values;
};

}  // namespace orvane

#endif
