// NOT YET IMPLEMENTED: placeholder so the export table is complete while the
// linear-algebra family is built. Reports failure (NaN) and writes nothing.
#include <limits>

#include "orvane.h"

extern "C" ORV_API double LESolve(const int32_t*, const double*, const double*, double*) {
  return std::numeric_limits<double>::quiet_NaN();
}
