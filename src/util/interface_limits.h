// The size limits of the exported interface as typed constants. The values
// are the ORV_*_MAX_* macros of orvane.h, where hosts read them too. Each
// export that has one reads its count first and refuses a count outside its
// range with its failure result, writing nothing. They are rules of the
// interface: only EstSec sizes storage by its limit (fixed local arrays), the
// others size everything from the actual count.
#ifndef ORVANE_UTIL_INTERFACE_LIMITS_H
#define ORVANE_UTIL_INTERFACE_LIMITS_H

#include <cstdint>

#include "orvane.h"

namespace orvane {

// Dijkstra, Prim and FordFulkerson: node count in 1..kMaxGraphNodes.
constexpr int32_t kMaxGraphNodes = ORV_GRAPH_MAX_NODES;

// EstSec: job count in 1..kMaxEstSecJobs.
constexpr int32_t kMaxEstSecJobs = ORV_ESTSEC_MAX_JOBS;

// atrad: job count in 0..kMaxAtradJobs.
constexpr int32_t kMaxAtradJobs = ORV_ATRAD_MAX_JOBS;

// Simplex: structural column count in 0..kMaxSimplexColumns.
constexpr int32_t kMaxSimplexColumns = ORV_SIMPLEX_MAX_COLUMNS;

}  // namespace orvane

#endif
