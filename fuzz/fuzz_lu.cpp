// LESolve on fuzzed systems of order up to 40: any bit pattern in A and b
// (NaNs, infinities, signed zeros, subnormals) or values from a small grid
// (exact ties and zero pivots). The result and the solution must equal the
// plain reference to the last bit; the empty system and a row without
// magnitude write nothing; the solution may overwrite b.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz_check.h"
#include "lib/lu_reference.h"
#include "orvane.h"

namespace {

double DrawValue(FuzzedDataProvider& in, uint8_t style) {
  if (style < 64) return in.ConsumeFloatingPoint<double>();  // any finite magnitude
  if (style < 96) {
    uint64_t bits = in.ConsumeIntegral<uint64_t>();  // any pattern at all
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  const double grid[] = {0.0, 1.0, -1.0, 2.0, 0.5, -0.0, 3.0, -4.0};
  return grid[in.ConsumeIntegral<uint8_t>() % 8];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvfuzz::SilenceStandardOutput();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const uint8_t pick = in.ConsumeIntegral<uint8_t>();
  const int32_t n = pick < 250 ? pick % 41 : -static_cast<int32_t>(pick % 3);
  const uint8_t style = in.ConsumeIntegral<uint8_t>();
  const size_t order = n > 0 ? static_cast<size_t>(n) : 0;
  std::vector<double> a(order * order), b(order);
  for (double& v : a) v = DrawValue(in, style);
  for (double& v : b) v = DrawValue(in, style);
  const std::vector<double> aGiven = a, bGiven = b;

  std::vector<double> x(order + 1, 42.0);
  const double result = LESolve(&n, a.data(), b.data(), x.data());
  FUZZ_CHECK(orvfuzz::SameBytes(a, aGiven) && orvfuzz::SameBytes(b, bGiven));
  FUZZ_CHECK(x[order] == 42.0);  // nothing past n
  if (n <= 0) {
    FUZZ_CHECK(result == 1.0 && x[0] == 42.0);
    return 0;
  }
  const orvane::plain::ReferenceLU ref = orvane::plain::ReferenceFactor(n, a);
  if (ref.singular) {
    FUZZ_CHECK(orvfuzz::SameBits(result, 0.0));
    FUZZ_CHECK(orvfuzz::SameBytes(x, std::vector<double>(order + 1, 42.0)));
    return 0;
  }
  FUZZ_CHECK(orvfuzz::SameResult(result, orvane::plain::ReferenceDeterminant(ref)));
  const std::vector<double> expected = orvane::plain::ReferenceSolve(ref, b);
  FUZZ_CHECK(orvfuzz::SameResults(std::vector<double>(x.begin(), x.end() - 1), expected));

  // The solution written over the right-hand side: the same bits.
  std::vector<double> bx = b;
  FUZZ_CHECK(orvfuzz::SameResult(LESolve(&n, a.data(), bx.data(), bx.data()), result));
  FUZZ_CHECK(orvfuzz::SameResults(bx, expected));
  return 0;
}
