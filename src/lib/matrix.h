// Matrix<T>: an owning two-dimensional array of rows by columns, one row-major
// block reached through a table of row addresses.
//
// Layout: `rowCount`, `colCount` (both as given to the constructor), then
// `rowTable`, a table of `rowCount` row addresses, null when `rowCount` <= 0.
// All elements lie in one block of rowCount x colCount elements, row after
// row: entry 0 of the table is the block, entry i is entry i-1 plus colCount
// elements, so element (i, j) sits at block position i * colCount + j and
// row i+1 starts right after the last element of row i. When there are rows
// but no elements (colCount <= 0) every table entry is null.
//
// - The element count is formed in 64 bits, so a shape too large for memory
//   fails with std::bad_alloc (or its std::bad_array_new_length) rather than
//   as a wrapped, short allocation. The Matrix then never comes into being.
// - The size constructor leaves the elements uninitialised: write before read.
// - Blocks of plain values come from util/large_block.h: large ones on large
//   pages where the system offers them.
// - Copies are deep; copy assignment is forbidden. A move hands the storage
//   over and leaves the source with no rows.
// - Row and element access is unchecked: rows 0 .. rows()-1, columns
//   0 .. cols()-1. At most two allocations per Matrix: the table and the block.
// - The block may carry spare elements after the last row, for a caller's
//   working storage (one block per export call: see exports/lesolve_export.cpp).
#ifndef ORVANE_LIB_MATRIX_H
#define ORVANE_LIB_MATRIX_H

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "util/large_block.h"

namespace orvane {

template <class T>
class Matrix {
 public:
  // n rows of m columns with undefined values. When spare > 0 and there are
  // elements, the block holds spare more after them (spareElements()), so
  // that a caller's working storage comes in the same single block.
  Matrix(int32_t n, int32_t m, int64_t spare = 0)
      : rowCount(n), colCount(m), spareCount(spare > 0 ? spare : 0), rowTable(nullptr) {
    const int64_t elementCount = static_cast<int64_t>(n) * m;
    if (n <= 0 || elementCount <= 0) spareCount = 0;
    if (n <= 0) return;
    // The block first: an impossible shape then fails before the table,
    // itself up to 2^31 addresses, is obtained at all.
    T* block = elementCount > 0 ? allocateBlock(elementCount + spareCount) : nullptr;
    try {
      rowTable = new T*[n];
    } catch (...) {
      freeBlock(block);
      throw;
    }
    rowTable[0] = block;
    for (int32_t i = 1; i < n; ++i) rowTable[i] = block != nullptr ? rowTable[i - 1] + m : nullptr;
  }

  // The same shape with fresh storage; elements copied row by row, each row
  // from column 0 upward. The source is only read.
  Matrix(const Matrix& other) : Matrix(other.rowCount, other.colCount) {
    for (int32_t i = 0; i < rowCount; ++i) {
      for (int32_t j = 0; j < colCount; ++j) rowTable[i][j] = other.rowTable[i][j];
    }
  }

  Matrix& operator=(const Matrix&) = delete;

  Matrix(Matrix&& other) noexcept
      : rowCount(other.rowCount),
        colCount(other.colCount),
        spareCount(other.spareCount),
        rowTable(other.rowTable) {
    other.rowCount = 0;
    other.colCount = 0;
    other.spareCount = 0;
    other.rowTable = nullptr;
  }

  Matrix& operator=(Matrix&& other) noexcept {
    if (this != &other) {
      release();
      rowCount = other.rowCount;
      colCount = other.colCount;
      spareCount = other.spareCount;
      rowTable = other.rowTable;
      other.rowCount = 0;
      other.colCount = 0;
      other.spareCount = 0;
      other.rowTable = nullptr;
    }
    return *this;
  }

  ~Matrix() { release(); }

  int32_t rows() const { return rowCount; }
  int32_t cols() const { return colCount; }

  // The spare elements after the last row (null when there are none), and
  // how many there are.
  T* spareElements() {
    return spareCount > 0 ? rowTable[0] + static_cast<int64_t>(rowCount) * colCount : nullptr;
  }
  int64_t spareLength() const { return spareCount; }

  // Address of element (i, 0); element (i, j) is (*this)[i][j].
  T* operator[](int32_t i) { return rowTable[i]; }
  const T* operator[](int32_t i) const { return rowTable[i]; }

 private:
  // Plain values live on util/large_block.h storage (large pages for large
  // matrices); anything else is constructed by new[].
  static constexpr bool plain = std::is_trivial<T>::value;

  static T* allocateBlock(int64_t elementCount) {
    const std::size_t count = static_cast<std::size_t>(elementCount);
    if (!plain) return new T[count];
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateLargeBlock(count * sizeof(T)));
  }

  void release() {
    if (rowTable != nullptr) {
      freeBlock(rowTable[0]);
      delete[] rowTable;
      rowTable = nullptr;
    }
  }

  void freeBlock(T* block) const {
    if (block == nullptr) return;
    if (!plain) {
      delete[] block;
      return;
    }
    FreeLargeBlock(
        block, static_cast<std::size_t>(static_cast<int64_t>(rowCount) * colCount + spareCount) *
                   sizeof(T));
  }

  int32_t rowCount;
  int32_t colCount;
  int64_t spareCount;  // elements of the block after the last row
  T** rowTable;
};

}  // namespace orvane

#endif
