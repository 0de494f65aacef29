// The interchange search two exchanges at a time, in GCC vectors of two
// doubles: SSE2 registers on x86-64, whatever the target has elsewhere.
#include "sequencing/interchange_lanes.h"

namespace orvane {
namespace {

struct PortableLanes {
  static constexpr int32_t kCount = 2;
  typedef double Reg __attribute__((vector_size(16)));
  typedef int64_t Mask __attribute__((vector_size(16)));

  static unsigned Bits(Mask m) {
    return static_cast<unsigned>(m[0] & 1) | static_cast<unsigned>(m[1] & 1) << 1;
  }
  static Reg Load(const double* x) {
    Reg v;
    __builtin_memcpy(&v, x, sizeof v);
    return v;
  }
  static void Step(Reg& t, Reg& total, const double* p, const double* d, const double* w) {
    t = t + Load(p);
    const Reg late = t - Load(d);
    const Reg product = late * Load(w);
    // A lane that is not late adds +0.0: the product's bits cleared.
    const Mask positive = late > Reg{};
    total = total + reinterpret_cast<Reg>(reinterpret_cast<Mask>(product) & positive);
  }
  static void AddTerms(Reg& total, const double* term) { total = total + Load(term); }
  static unsigned Equal(Reg x, const double* y) { return Bits(x == Load(y)); }
  static unsigned NotBelow(Reg x, const double* y) { return Bits(x >= Load(y)); }
  static unsigned NotBelow(Reg x, double s) { return Bits(x >= (Reg{} + s)); }
  static unsigned Below(Reg x, double s) { return Bits((Reg{} + s) > x); }
};

void Search(const InterchangeWorkspace& ws) { SearchByLanes<PortableLanes>(ws); }

}  // namespace

void registerInterchangePortable(InterchangeKernels& table) {
  table = InterchangeKernels{PortableLanes::kCount, Search};
}

}  // namespace orvane
