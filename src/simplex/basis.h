// The steps that every simplex iteration shares: the array layout, the
// assembly of the basis matrix from the flags, its factorisation and the
// ratio test (the pricing is in simplex/pricing.h).
//
// Layout of A and Tableau: stored by columns, m rows by n + m columns; row i
// of the column of variable j is entry j*m + i. Offsets are formed in 64 bits
// (ColumnStart), since m*(n+m) may exceed 32 bits.
//
// Basis order: the m basic variables occupy positions 0 .. m-1 in ascending
// variable index. Everything indexed by basis position (IndexB, VecCB, the
// basic values, the entries of each Tableau column) follows this order.
#ifndef ORVANE_SIMPLEX_BASIS_H
#define ORVANE_SIMPLEX_BASIS_H

#include <cstddef>
#include <cstdint>

#include "lib/ludcmp.h"
#include "simplex/simplex_work.h"

namespace orvane {

// Offset of the first entry of the column of variable j.
inline std::ptrdiff_t ColumnStart(int64_t j, int32_t m) {
  return static_cast<std::ptrdiff_t>(j * m);
}

// Scans the flags Base[0 .. variableCount-1] in ascending index and puts the
// k-th basic variable found at position k: its column of A becomes column k
// of work.MatB and its index IndexB[k]. Stops once m are placed. The storage
// of the last factorisation (work.factors) is taken back for MatB, which
// ends that factorisation.
// Precondition: at least m flags are set among the entries scanned (the
// scan never reads past variableCount, whatever the flags).
void AssembleBasis(int64_t variableCount, int32_t m, const uint8_t* Base, const double* A,
                   SimplexWork& work);

// Everything an iteration needs before it factorises: work.VecB = b, the
// basis assembled as above, and VecCB[p] = c[IndexB[p]] for every position.
void PrepareIteration(int64_t variableCount, int32_t m, const double* c, const uint8_t* Base,
                      const double* A, const double* b, SimplexWork& work);

// Factorises the basis matrix work.MatB, assembled from A, in place, into
// work.factors. Mostly-slack bases are mostly zeros, so the elimination
// that leaves out zero steps is tried first; where it cannot vouch for the
// bits (lib/zero_skipping_elimination.h) the basis is eliminated in full,
// with the call's team, after assembling it again from A if need be. The
// factors are the same to the bit either way. False when the basis is
// singular: its determinant is exactly 0.0 (a NaN counts as nonzero), or
// one of its rows is 0 in every basic column, which LUdcmp reports (printed
// on standard output) by throwing the int 1, caught here and nowhere else.
bool FactoriseBasis(const double* A, SimplexWork& work);

// Ratio test for an entering column alpha (B^-1 times its column, m entries)
// and the basic values: among the positions with alpha[t] > 0.0, the one with
// the smallest values[t] / alpha[t]; on equal ratios the lowest position
// wins, and a ratio of 0 is taken like any other. Returns -1 when no entry of
// alpha is above 0.0 (the entering variable is not limited).
int32_t RatioTest(int32_t m, const double* alpha, const Vector<double>& values);

// The change of basis once `enter` is chosen: sets Base[enter] = 1, then runs
// the ratio test on its column in Tableau (B^-1 times that column, written by
// the pricing) against the basic values in work.SolLU. Clears the flag of the
// leaving variable, records both in work.entered and work.left and returns
// true; returns false when no row limits the entering variable, whose flag
// then stays set (m+1 flags).
bool ChangeBasis(int64_t enter, int32_t m, const double* Tableau, uint8_t* Base,
                 SimplexWork& work);

}  // namespace orvane

#endif
