// One table of kernels per family and width, filled once, the portable
// entries first: a family's portable registration fills every entry, then
// each wider width up to the one asked for overrides the entries it does
// faster (a width that registers nothing, or leaves an entry alone, keeps the
// narrower width's). Adding a kernel to a family means adding an entry and
// its portable version; adding a width means one registration per family
// that has something faster at it.
#ifndef ORVANE_UTIL_KERNEL_TABLE_H
#define ORVANE_UTIL_KERNEL_TABLE_H

#include "util/simd_width.h"

namespace orvane {

// Fills or overrides entries of a family's table.
template <class Table>
using KernelRegistration = void (*)(Table& table);

// The registrations of a family, indexed by SimdWidth; null where a width
// has nothing of its own (always for a width this build lacks).
template <class Table>
struct KernelRegistrations {
  KernelRegistration<Table> byWidth[kSimdWidthCount];
};

template <class Table>
class KernelTables {
 public:
  explicit KernelTables(const KernelRegistrations<Table>& registrations) {
    for (int32_t w = 0; w < kSimdWidthCount; ++w) {
      tables_[w] = Table{};
      for (int32_t v = 0; v <= w; ++v) {
        if (registrations.byWidth[v] != nullptr) registrations.byWidth[v](tables_[w]);
      }
    }
  }

  // The table at `width`, narrowed to what this machine has.
  const Table& at(SimdWidth width) const {
    const SimdWidth widest = WidestSimdWidth();
    return tables_[static_cast<int32_t>(width < widest ? width : widest)];
  }

  // The table at the library's width (ChosenSimdWidth(), ORVANE_SIMD included).
  const Table& chosen() const { return at(ChosenSimdWidth()); }

 private:
  Table tables_[kSimdWidthCount];
};

// A registration that exists only where the x86-64 widths are built.
#if ORVANE_X86_WIDTHS
#define ORVANE_X86_REGISTRATION(function) function
#else
#define ORVANE_X86_REGISTRATION(function) nullptr
#endif

}  // namespace orvane

#endif
