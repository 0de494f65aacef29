// NOT YET IMPLEMENTED: placeholders so the export table is complete while the
// graph family is built. Each refuses every call with its failure result.
#include "orvane.h"

extern "C" {

ORV_API orv_bool Dijkstra(const int32_t*, const int32_t*, const int32_t*, const int32_t*,
                          const int32_t*, int32_t*, uint8_t*, int32_t*, int32_t*) {
  return 0;
}

ORV_API orv_bool Prim(const int32_t*, const int32_t*, const int32_t*, const int32_t*,
                      const int32_t*, int32_t*, uint8_t*, int32_t*, int32_t*) {
  return 0;
}

ORV_API int32_t FordFulkerson(const int32_t*, const int32_t*, int32_t*, const int32_t*,
                              const int32_t*, const int32_t*, const int32_t*) {
  return ORV_FLOW_REFUSED;
}

}  // extern "C"
