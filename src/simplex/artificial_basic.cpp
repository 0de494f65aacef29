/*
 * Reports whether any artificial variable, indices n through n+m-1, is flagged basic in Base.
 */
#include "simplex/revised_simplex.h"

namespace orvane {

bool ArtifEnBase(const int32_t* n, const int32_t* m, const uint8_t* Base) {
  const int64_t first = *n;
  const int64_t end = first + *m;
  for (int64_t k = first; k < end; ++k) {
    if (Base[k] != 0) return true;
  }
  return false;
}

}  // namespace orvane
