// The generator exports in fuzzed order with fuzzed bounds (any bit pattern):
// RanMT stays strictly inside (0, 1) on the 2^-32 grid offset by one half,
// IniciaMT restarts the sequence, and UnifMT and TriaMT each consume one
// word and apply their stated formulas to it, to the last bit.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "orvane.h"

namespace {

double DrawBound(FuzzedDataProvider& in) {
  const uint8_t style = in.ConsumeIntegral<uint8_t>();
  if (style < 200) return in.ConsumeFloatingPointInRange<double>(-1e3, 1e3);
  uint64_t bits = in.ConsumeIntegral<uint64_t>();
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// The word drawn by one RanMT call, from its value (w + 0.5) * 2^-32.
bool OnTheGrid(double u) {
  const double scaled = u * 4294967296.0 - 0.5;
  return scaled >= 0.0 && scaled <= 4294967295.0 && scaled == std::floor(scaled);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  FUZZ_CHECK(IniciaMT() == 1);
  // Words drawn since the last restart: the uniform behind a variate is drawn
  // again from a restarted generator, which leaves it where the variate did.
  int64_t drawn = 0;
  auto uniformAt = [](int64_t position) {
    IniciaMT();
    for (int64_t k = 0; k < position; ++k) RanMT();
    return RanMT();
  };
  for (int op = 0; op < 24 && in.remaining_bytes() > 0; ++op) {
    const uint8_t kind = in.ConsumeIntegral<uint8_t>() % 5;
    if (kind == 0) {
      FUZZ_CHECK(IniciaMT() == 1);
      drawn = 0;
    } else if (kind == 1) {
      const double u = RanMT();
      FUZZ_CHECK(u > 0.0 && u < 1.0 && OnTheGrid(u));
      ++drawn;
    } else if (kind == 2) {
      const double a = DrawBound(in), b = DrawBound(in);
      const double v = UnifMT(&a, &b);
      const double u = uniformAt(drawn++);
      FUZZ_CHECK(orvfuzz::SameResult(v, a + (b - a) * u));
    } else if (kind == 3) {
      const double a = DrawBound(in), b = DrawBound(in);
      const double c = in.ConsumeIntegral<uint8_t>() < 230 ? in.ConsumeProbability<double>()
                                                             : DrawBound(in);
      const double v = TriaMT(&a, &b, &c);
      const double u = uniformAt(drawn++);
      const double t = u < c ? std::sqrt(u * c) : 1.0 - std::sqrt((1.0 - u) * (1.0 - c));
      FUZZ_CHECK(orvfuzz::SameResult(v, a + (b - a) * t));
    } else {
      // A restart gives the same words again.
      const double first = uniformAt(0);
      FUZZ_CHECK(orvfuzz::SameResult(uniformAt(0), first));
      IniciaMT();
      for (int64_t k = 0; k < drawn; ++k) RanMT();
    }
  }
  return 0;
}
