// A quick test over a block of arcs, several at a time, that finds every arc
// whose offer could change its head's label; the exact rule then runs on
// those arcs alone, one by one in arc order. In a dense graph few arcs change
// anything, so the cost of a relaxation is that of the quick test.
#ifndef ORVANE_GRAPH_ARC_FILTER_H
#define ORVANE_GRAPH_ARC_FILTER_H

#include <cstdint>

namespace orvane {

// The arcs whose offer base + ArcWeight[k] could be taken against
// Target[ArcHead[k]], for k in 0..count-1 (count <= 64): bit k is set when
//   ArcWeight[k] < 0 (always: the quick test does not decide those), or
//   base + ArcWeight[k] fits in 32 bits and is strictly below the target or
//   the target is negative.
// For ArcWeight[k] >= 0 the bit is exactly the taking rule of shortest paths
// (target: the head's label) and of the spanning tree (base 0; target 0 for a
// head that may not take a label). Precondition: base >= 0, heads index
// Target.
using CandidateArcsFn = uint64_t (*)(const int32_t* ArcHead, const int32_t* ArcWeight,
                                     int32_t count, int32_t base, const int32_t* Target);

// The versions, one a width, are in graph/graph_kernels.h; the portable one
// tests one arc at a time and is the plain reference of the others.

// Offers the arcs FirstArc .. EndArc-1 in ascending order: offer(j) applies
// the exact rule to arc j and returns true when it stored a negative label.
// Only the arcs that candidates marks are offered, 64 at a time, each block
// tested against the labels as they are when it starts. Skipping the others
// changes nothing: a label taken meanwhile is 0 or more and below the one it
// replaced (or replaced an unreached one), so an arc that could not be taken
// against the label at the test cannot be taken against the new one either.
// A negative label (from a negative weight) breaks that, and then every
// later arc is offered.
template <class Offer>
void OfferArcs(CandidateArcsFn candidates, int32_t FirstArc, int32_t EndArc, const int32_t* ArcHead,
               const int32_t* ArcWeight, int32_t base, const int32_t* Target, Offer&& offer) {
  for (int32_t block = FirstArc; block < EndArc; block += 64) {
    const int32_t count = EndArc - block < 64 ? EndArc - block : 64;
    uint64_t marked = candidates(ArcHead + block, ArcWeight + block, count, base, Target);
    while (marked != 0) {
      const int32_t j = block + __builtin_ctzll(marked);
      marked &= marked - 1;
      if (offer(j)) {
        for (int32_t k = j + 1; k < EndArc; ++k) offer(k);
        return;
      }
    }
  }
}

}  // namespace orvane

#endif
