// FordFulkerson: maximum flow over the host's forward-star arrays. Its
// storage is obtained before ArcFlow is written, so a failure to obtain it
// (ORV_FLOW_NO_STORAGE) leaves the host's outputs as they were.
#include "exports/boundary.h"
#include "exports/graph_checks.h"
#include "graph/max_flow.h"
#include "orvane.h"

using namespace orvane;

extern "C" ORV_API int32_t FordFulkerson(const int32_t* NodeCount, const int32_t* ArcCapacity,
                                         int32_t* ArcFlow, const int32_t* ArcHead,
                                         const int32_t* FirstArc, const int32_t* Source,
                                         const int32_t* Sink) {
  return GuardExport<int32_t>(ORV_FLOW_NO_STORAGE, ORV_FLOW_NO_STORAGE, [&]() -> int32_t {
    if (!GraphCallAccepted(NodeCount, Source, FirstArc, ArcHead)) return ORV_FLOW_REFUSED;
    // With the source as sink every search would succeed on an empty path.
    if (!NodeInGraph(*Sink, *NodeCount) || *Sink == *Source) return ORV_FLOW_REFUSED;
    return MaxFlow(*NodeCount, ArcCapacity, ArcFlow, ArcHead, FirstArc, *Source, *Sink);
  });
}
