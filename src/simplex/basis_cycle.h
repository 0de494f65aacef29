// BasisCycle: tells when a sequence of bases has met one of its bases again.
//
// In stage two of Simplex the next basis is a function of the current one
// alone (costs, matrix and right-hand sides no longer change), so a basis met
// twice proves that the method goes round the same cycle for ever. Brent's
// cycle finding needs only one stored basis: the one saved at the last power
// of two; it reports the repetition within about two lengths of the path
// and the cycle after the cycle is entered, never falsely.
#ifndef ORVANE_SIMPLEX_BASIS_CYCLE_H
#define ORVANE_SIMPLEX_BASIS_CYCLE_H

#include <cstdint>
#include <vector>

namespace orvane {

class BasisCycle {
 public:
  // Storage for the flags of variableCount variables, obtained here.
  explicit BasisCycle(int64_t variableCount);

  // The sequence starts at the flags Base[0 .. variableCount-1].
  void start(const uint8_t* Base);

  // To be called after every change of basis, with the new flags: true when
  // they equal the stored ones, that is when the sequence has returned to a
  // basis it met before. Flags are compared as bytes (0 or 1 as written by
  // the simplex routines).
  bool returned(const uint8_t* Base);

  // After returned() said true: the changes of basis round the cycle.
  int64_t length() const { return sinceSaved; }

 private:
  std::vector<uint8_t> saved;
  int64_t power = 1;       // changes between two saves
  int64_t sinceSaved = 0;  // changes since the last save
};

}  // namespace orvane

#endif
