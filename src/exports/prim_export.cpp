// Prim: minimum spanning tree from a root over the host's forward-star arrays.
#include "exports/boundary.h"
#include "exports/graph_checks.h"
#include "graph/spanning_tree.h"
#include "orvane.h"

using namespace orvane;

// Returns 1 once the tree is built and 0 otherwise; a refused call and any exception thrown inside
// both give 0, so the host cannot tell them apart.
extern "C" ORV_API orv_bool Prim(const int32_t* NodeCount, const int32_t* Source,
                                 const int32_t* ArcWeight, const int32_t* ArcHead,
                                 const int32_t* FirstArc, int32_t* PermanentCount,
                                 uint8_t* Permanent, int32_t* Label, int32_t* Pred) {
  return GuardExport<orv_bool>(0, 0, [&]() -> orv_bool {
    // Checked before anything is written, so a refused call leaves PermanentCount, Permanent,
    // Label and Pred as given.
    if (!GraphCallAccepted(NodeCount, Source, FirstArc, ArcHead)) return 0;
    const int32_t n = *NodeCount;
    SpanningTree(n, *Source, ArcWeight, ArcHead, FirstArc, *PermanentCount, Permanent, Label, Pred);
    return 1;
  });
}
