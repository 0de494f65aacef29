// Vector<T>: an owning one-dimensional array that knows its length.
//
// Layout: `count`, exactly as given to the constructor (zero and negative
// counts are kept as given), then `data`, the storage of `count` elements,
// owned by this Vector alone and null when `count` <= 0.
//
// - The size constructor leaves the elements uninitialised: write before read.
// - Copies are deep; copy assignment is forbidden (a Vector keeps its shape
//   for life and no container is ever assigned to another).
// - Element access is unchecked: the index must lie in 0 .. length()-1.
// - A failed allocation throws std::bad_alloc from the constructor; the
//   Vector then never comes into being.
#ifndef ORVANE_LIB_VECTOR_H
#define ORVANE_LIB_VECTOR_H

#include <cstdint>

namespace orvane {

template <class T>
class Vector {
 public:
  // n elements with undefined values; no storage when n <= 0.
  explicit Vector(int32_t n) : count(n), data(n > 0 ? new T[n] : nullptr) {}

  // n elements, each set to v from position 0 upward.
  Vector(int32_t n, const T& v) : Vector(n) {
    for (int32_t i = 0; i < count; ++i) data[i] = v;
  }

  // Fresh storage of the same length, element i copied from other's element i.
  Vector(const Vector& other) : Vector(other.count) {
    for (int32_t i = 0; i < count; ++i) data[i] = other.data[i];
  }

  Vector& operator=(const Vector&) = delete;

  ~Vector() { delete[] data; }

  int32_t length() const { return count; }

  T& operator[](int32_t i) { return data[i]; }
  const T& operator[](int32_t i) const { return data[i]; }

 private:
  int32_t count;
  T* data;
};

}  // namespace orvane

#endif
