// NOT YET IMPLEMENTED: placeholders so the export table is complete while the
// linear-programming family is built. Each refuses every call.
#include "orvane.h"

extern "C" {

ORV_API int32_t Simplex(const int32_t*, const int32_t*, double*, uint8_t*, double*,
                        const double*, double*, double*, double*, int32_t*) {
  return ORV_SIMPLEX_REFUSED;
}

ORV_API int32_t IterSimplex2(const int32_t*, const int32_t*, const double*, uint8_t*,
                             const double*, const double*, uint8_t*, double*, double*,
                             int32_t*, double*) {
  return ORV_ITER_REFUSED;
}

}  // extern "C"
