#include "util/sortdll.h"

namespace orvane {
namespace {

// Indices are 64-bit so that the midpoint and the scans past either end of a
// stretch near the 32-bit limits cannot overflow; within range the midpoint
// is the 32-bit (low + high) / 2.
void SortStretch(double* values, int32_t* companion, int64_t low, int64_t high) {
  while (low < high) {
    const double pivot = values[(low + high) / 2];
    int64_t i = low;
    int64_t j = high;
    do {
      while (pivot > values[i]) ++i;
      while (values[j] > pivot) --j;
      if (i <= j) {
        const double v = values[i];
        values[i] = values[j];
        values[j] = v;
        const int32_t c = companion[i];
        companion[i] = companion[j];
        companion[j] = c;
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - low < high - i) {
      SortStretch(values, companion, low, j);
      low = i;
    } else {
      SortStretch(values, companion, i, high);
      high = j;
    }
  }
}

}  // namespace

void sortdll(double* values, const int32_t* low, const int32_t* high, int32_t* companion) {
  SortStretch(values, companion, *low, *high);
}

}  // namespace orvane
