// SimdWidth: the register width the vectorised kernels run at, the one
// vocabulary of widths in the library.
//
// `portable` is the baseline every processor runs: plain loops and GCC vector
// extensions, compiled for the target's default instruction set (SSE2 on
// x86-64) and nothing more. The wider widths exist only where the build has
// x86-64 width-specific files (ORVANE_X86_WIDTHS): AVX2 and AVX-512F.
//
// The widest width the processor and the operating system both support is
// found once (the OS must save the wide registers: AVX needs the YMM state
// enabled in XCR0, AVX-512 the opmask and ZMM states too). The environment
// variable ORVANE_SIMD = portable | avx2 | avx512 narrows it, for tests and
// for comparisons (`sse2` also names the baseline, its instruction set on
// x86-64); a width the machine lacks, or any other value, is ignored. The
// kernels give the same bits at every width, so the choice only moves the
// speed.
//
// Each family of kernels keeps one table (util/kernel_table.h): the portable
// entries first, each wider width overriding what it does faster.
#ifndef ORVANE_UTIL_SIMD_WIDTH_H
#define ORVANE_UTIL_SIMD_WIDTH_H

#include <cstdint>

// 1 when the width-specific x86-64 files are built (CMake decides: an x86-64
// target without ORVANE_PORTABLE_ONLY), else 0.
#if defined(ORVANE_WITH_X86_WIDTHS) && defined(__x86_64__)
#define ORVANE_X86_WIDTHS 1
#else
#define ORVANE_X86_WIDTHS 0
#endif

namespace orvane {

// Ordered by width: a narrower width compares less.
enum class SimdWidth : int32_t { portable = 0, avx2 = 1, avx512 = 2 };

constexpr int32_t kSimdWidthCount = 3;

// The widths this build has, narrowest first: the portable one, then the
// x86-64 ones where they are built (whether the processor has them or not).
constexpr SimdWidth kBuiltSimdWidths[] = {
    SimdWidth::portable,
#if ORVANE_X86_WIDTHS
    SimdWidth::avx2,
    SimdWidth::avx512,
#endif
};

// The widest width both this build and this machine support: the portable
// one at least.
SimdWidth WidestSimdWidth();

// WidestSimdWidth(), narrowed by ORVANE_SIMD (read at every call).
SimdWidth ChosenSimdWidth();

// "portable", "avx2" or "avx512".
const char* SimdWidthName(SimdWidth width);

}  // namespace orvane

#endif
