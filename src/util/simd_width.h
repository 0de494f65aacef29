// SimdWidth: which register width the vectorised kernels run at.
//
// The widest width the processor and the operating system both support is
// found once (the OS must save the wide registers: AVX needs the YMM state
// enabled in XCR0, AVX-512 the opmask and ZMM states too). The environment
// variable ORVANE_SIMD = sse2 | avx2 | avx512 narrows it, for tests and for
// comparisons; a width the machine lacks, or any other value, is ignored.
// The kernels give the same bits at every width, so the choice only moves
// the speed.
#ifndef ORVANE_UTIL_SIMD_WIDTH_H
#define ORVANE_UTIL_SIMD_WIDTH_H

#include <cstdint>

namespace orvane {

// Ordered by width: a narrower width compares less.
enum class SimdWidth : int32_t { sse2 = 0, avx2 = 1, avx512 = 2 };

// The widest width this machine supports: SSE2 at least (every x86-64).
SimdWidth widestSimdWidth();

// widestSimdWidth(), narrowed by ORVANE_SIMD (read at every call).
SimdWidth simdWidth();

// "sse2", "avx2" or "avx512".
const char* simdWidthName(SimdWidth width);

}  // namespace orvane

#endif
