// sortdll: quicksort of a stretch of reals that repeats every exchange on a
// companion array of integers.
#ifndef ORVANE_UTIL_SORTDLL_H
#define ORVANE_UTIL_SORTDLL_H

#include <cstdint>

namespace orvane {

// Sorts values[*low .. *high] (both ends included) into non-decreasing order
// and makes every exchange on companion[] as well, so a companion filled with
// 0, 1, 2, ... tells afterwards where each sorted value came from.
//
// In:  low, high: bounds of the stretch, read once, never written. Indices
//      count from the addressed element, so a stretch may start at 0, 1, ...
// In/out: values, companion: only elements *low .. *high are read or written.
//
// The arrangement is fully determined, equal values included (the sort is not
// stable): the pivot is the value at (low + high) / 2 (truncated toward zero),
// copied once; the rising scan stops at the first value not below the pivot,
// the falling scan at the first value not above it; stopped pairs with i <= j
// are exchanged, an element with itself included; then low..j and i..high are
// sorted alike. A NaN stops both scans, like an equal value.
//
// A stretch with low >= high is left alone. The smaller sub-stretch is sorted
// by recursion and the larger by looping, so the stack depth stays below
// log2 of the stretch length even when every pivot is poor; the arrangement
// does not depend on this order, since the two sub-stretches are disjoint.
// Allocates nothing, cannot fail.
void sortdll(double* values, const int32_t* low, const int32_t* high, int32_t* companion);

}  // namespace orvane

#endif
