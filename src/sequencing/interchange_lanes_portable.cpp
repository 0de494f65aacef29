// The interchange search two exchanges at a time, in GCC vectors of two
// doubles: SSE2 registers on x86-64, whatever the target has elsewhere.
#include "sequencing/interchange_lanes.h"

namespace orvane {
namespace {

struct PortableLanes {
  static constexpr int32_t kCount = 2;
  typedef double Reg __attribute__((vector_size(16)));
  typedef int64_t Mask __attribute__((vector_size(16)));

  static unsigned bits(Mask m) {
    return static_cast<unsigned>(m[0] & 1) | static_cast<unsigned>(m[1] & 1) << 1;
  }
  static Reg load(const double* x) {
    Reg v;
    __builtin_memcpy(&v, x, sizeof v);
    return v;
  }
  static void step(Reg& t, Reg& total, const double* p, const double* d, const double* w) {
    t = t + load(p);
    const Reg late = t - load(d);
    const Reg product = late * load(w);
    // A lane that is not late adds +0.0: the product's bits cleared.
    const Mask positive = late > Reg{};
    total = total + reinterpret_cast<Reg>(reinterpret_cast<Mask>(product) & positive);
  }
  static void addTerms(Reg& total, const double* term) { total = total + load(term); }
  static unsigned equal(Reg x, const double* y) { return bits(x == load(y)); }
  static unsigned notBelow(Reg x, const double* y) { return bits(x >= load(y)); }
  static unsigned notBelow(Reg x, double s) { return bits(x >= (Reg{} + s)); }
  static unsigned below(Reg x, double s) { return bits((Reg{} + s) > x); }
};

void Search(const InterchangeWorkspace& ws) { SearchByLanes<PortableLanes>(ws); }

}  // namespace

void RegisterInterchangePortable(InterchangeKernels& table) {
  table = InterchangeKernels{PortableLanes::kCount, Search};
}

}  // namespace orvane
