#include "simplex/basis_cycle.h"

#include <cstring>

namespace orvane {

BasisCycle::BasisCycle(int64_t variableCount) : saved(static_cast<size_t>(variableCount)) {}

void BasisCycle::start(const uint8_t* Base) {
  if (!saved.empty()) std::memcpy(saved.data(), Base, saved.size());
  power = 1;
  sinceSaved = 0;
}

bool BasisCycle::returned(const uint8_t* Base) {
  ++sinceSaved;
  if (saved.empty() || std::memcmp(saved.data(), Base, saved.size()) == 0) return true;
  if (sinceSaved == power) {
    // Brent: the saved basis moves on at powers of two, so that once it lies
    // on the cycle and the power reaches the cycle's length, the sequence
    // meets it again.
    std::memcpy(saved.data(), Base, saved.size());
    power *= 2;
    sinceSaved = 0;
  }
  return false;
}

}  // namespace orvane
