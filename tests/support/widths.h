// The kernel widths a test runs at: every width this build has that this
// machine runs, the portable one first (util/simd_width.h).
#ifndef ORVANE_TESTS_SUPPORT_WIDTHS_H
#define ORVANE_TESTS_SUPPORT_WIDTHS_H

#include <cstdio>
#include <vector>

#include "util/simd_width.h"

namespace orvtest {

inline std::vector<orvane::SimdWidth> WidthsOfThisMachine() {
  std::vector<orvane::SimdWidth> widths;
  for (orvane::SimdWidth w : orvane::kBuiltSimdWidths) {
    if (w <= orvane::WidestSimdWidth()) widths.push_back(w);
  }
  return widths;
}

// Prints the widths once per program, so that a log shows what ran.
inline std::vector<orvane::SimdWidth> WidthsTested(const char* what) {
  const std::vector<orvane::SimdWidth> widths = WidthsOfThisMachine();
  std::printf("%s: widths", what);
  for (orvane::SimdWidth w : widths) std::printf(" %s", orvane::SimdWidthName(w));
  std::printf("\n");
  return widths;
}

}  // namespace orvtest

#endif
