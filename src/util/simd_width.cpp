#include "util/simd_width.h"

#include <cstdlib>
#include <cstring>

namespace orvane {

SimdWidth widestSimdWidth() {
  // GCC's checks read CPUID and, for the AVX families, XCR0: a processor
  // whose OS does not save the wide registers reports no AVX.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return SimdWidth::avx512;
  if (__builtin_cpu_supports("avx2")) return SimdWidth::avx2;
  return SimdWidth::sse2;
}

SimdWidth simdWidth() {
  static const SimdWidth widest = widestSimdWidth();
  SimdWidth chosen = widest;
  if (const char* text = std::getenv("ORVANE_SIMD")) {
    const SimdWidth widths[] = {SimdWidth::sse2, SimdWidth::avx2, SimdWidth::avx512};
    for (SimdWidth w : widths) {
      if (std::strcmp(text, simdWidthName(w)) == 0 && w < widest) chosen = w;
    }
  }
  return chosen;
}

const char* simdWidthName(SimdWidth width) {
  switch (width) {
    case SimdWidth::avx512:
      return "avx512";
    case SimdWidth::avx2:
      return "avx2";
    default:
      return "sse2";
  }
}

}  // namespace orvane
