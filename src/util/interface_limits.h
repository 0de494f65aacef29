// The size limits of the exported interface, in one place. Each export that
// has one reads its count first and refuses a count outside its range with
// its failure result, writing nothing. They are rules of the interface: only
// EstSec sizes storage by its limit (fixed local arrays), the others size
// everything from the actual count. The header and the README state them to
// hosts.
#ifndef ORVANE_UTIL_INTERFACE_LIMITS_H
#define ORVANE_UTIL_INTERFACE_LIMITS_H

#include <cstdint>

namespace orvane {

// Dijkstra, Prim and FordFulkerson: node count in 1..300.
constexpr int32_t kMaxGraphNodes = 300;

// EstSec: job count in 1..300.
constexpr int32_t kMaxEstSecJobs = 300;

// atrad: job count in 0..50.
constexpr int32_t kMaxAtradJobs = 50;

// Simplex: structural column count in 0..10000.
constexpr int32_t kMaxSimplexColumns = 10000;

}  // namespace orvane

#endif
