#include "util/simd_width.h"

#include <cstdlib>
#include <cstring>

namespace orvane {

namespace {

SimdWidth DetectWidestSimdWidth() {
#if ORVANE_X86_WIDTHS
  // GCC's checks read CPUID and, for the AVX families, XCR0: a processor
  // whose OS does not save the wide registers reports no AVX.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return SimdWidth::avx512;
  if (__builtin_cpu_supports("avx2")) return SimdWidth::avx2;
#endif
  return SimdWidth::portable;
}

}  // namespace

SimdWidth WidestSimdWidth() {
  // Found once: every kernel lookup narrows its width by it.
  static const SimdWidth widest = DetectWidestSimdWidth();
  return widest;
}

SimdWidth ChosenSimdWidth() {
  const SimdWidth widest = WidestSimdWidth();
  SimdWidth chosen = widest;
  if (const char* text = std::getenv("ORVANE_SIMD")) {
    if (std::strcmp(text, "sse2") == 0) return SimdWidth::portable;
    for (SimdWidth w : kBuiltSimdWidths) {
      if (std::strcmp(text, SimdWidthName(w)) == 0 && w < widest) chosen = w;
    }
  }
  return chosen;
}

const char* SimdWidthName(SimdWidth width) {
  switch (width) {
    case SimdWidth::avx512:
      return "avx512";
    case SimdWidth::avx2:
      return "avx2";
    default:
      return "portable";
  }
}

}  // namespace orvane
