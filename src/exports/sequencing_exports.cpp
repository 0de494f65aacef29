// NOT YET IMPLEMENTED: placeholders so the export table is complete while the
// sequencing family is built. Each leaves every array as given.
#include "orvane.h"

extern "C" {

ORV_API void sortdll(double*, const int32_t*, const int32_t*, int32_t*) {}

ORV_API void CoCr(const int32_t*, const double*, const double*, int32_t*) {}

ORV_API void CoSoHo(const int32_t*, const double*, const double*, const double*, int32_t*) {}

ORV_API orv_bool EstSec(const int32_t*, const double*, double*) { return 0; }

ORV_API orv_bool atrad(const int32_t*, const double*, const double*, const double*,
                       int32_t*) {
  return 0;
}

}  // extern "C"
