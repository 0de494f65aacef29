// Placeholder until the backward rule is built: refuses every call.
#include "orvane.h"

extern "C" ORV_API orv_bool atrad(const int32_t*, const double*, const double*, const double*,
                                  int32_t*) {
  return 0;
}
