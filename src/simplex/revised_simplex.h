// The revised simplex core: maximise c.x subject to A x = b, x >= 0.
//
// Variables 0 .. n-1 are structural, n+i is the artificial variable of row i.
// The basis is held only as flags (Base[j] nonzero: j is basic; the routines
// write 1) and the basis matrix is assembled from the flagged columns and
// factorised afresh at every iteration. Array layout and basis order: see
// simplex/basis.h. Every test below is an exact comparison, without
// tolerance; every sum is formed one term at a time in the order stated.
//
// The routines receive the addresses of the counts, as the export received
// them, and the caller's arrays, which they read and write in place:
//   A            m*(n+m)   constraint matrix by columns, artificial columns last
//   b            m         right-hand sides
//   c            n+m       costs, entries n .. n+m-1 those of the artificials
//   Base         n+m+1     flags; entry n+m is an end mark (255), never read
//   Tableau      m*(n+m)   columns of B^-1 A, laid out like A
//   ReducedCost  n+m       c[j] minus the basic costs times B^-1 a_j
//   SolB         m         basic values B^-1 b in basis order
// Precondition of IterSimplex and FinSimplex: exactly m of Base[0 .. n+m-1]
// are set (IniciaSimplex establishes it and every change of basis keeps it).
//
// A basis matrix with a row that is 0 in every basic column makes LUdcmp
// print "Singular matrix in LUdcmp"; FactoriseBasis (simplex/basis.h) turns
// that into a singular basis like one of determinant 0.0.
#ifndef ORVANE_SIMPLEX_REVISED_SIMPLEX_H
#define ORVANE_SIMPLEX_REVISED_SIMPLEX_H

#include <cstdint>

#include "simplex/simplex_work.h"

namespace orvane {

// Results of IterSimplex.
enum IterSimplexCode : int32_t {
  kIterOptimal = 0,    // no nonbasic structural variable has a positive reduced cost
  kIterSingular = 1,   // singular basis matrix (FactoriseBasis); nothing written
  kIterUnbounded = 2,  // enter is flagged (m+1 flags now), no row limits it
  kIterPivoted = 3,    // one flag set, one cleared
};

// Adds the artificial variables and makes them the basis:
// - cmax = 1000000.0, raised to any structural c[j] strictly above it;
//   Base[0 .. n-1] = 0;
// - for each row i: A[n*m + i*(m+1)] (the diagonal entry of artificial
//   column i) = 1.0, or -1.0 when b[i] < 0; c[n+i] = (double)(-n) * cmax;
//   Base[n+i] = 1;
// - Base[n+m] = 255.
// The other entries of the artificial columns must already be 0, so that
// the starting basis matrix is diag(+-1) and its basic values are |b[i]|.
void IniciaSimplex(const int32_t* n, const int32_t* m, const double* b, double* A, double* c,
                   uint8_t* Base);

// One iteration from the basis in Base:
// 1. assembles and factorises the basis matrix; a singular one returns
//    kIterSingular with every array unchanged;
// 2. prices every nonbasic structural variable j in ascending order: writes
//    ReducedCost[j] and its Tableau column; the entering one is the first
//    with the largest reduced cost strictly above 0.0;
// 3. writes SolB = B^-1 b; with no entering variable returns kIterOptimal;
// 4. sets Base[enter] = 1, runs the ratio test (simplex/basis.h) on the
//    entering column and SolB; no row: kIterUnbounded (the flag stays set);
//    otherwise clears the flag of the leaving variable: kIterPivoted.
// Entries of basic and artificial variables in ReducedCost and Tableau are
// not written. Tableau, ReducedCost and SolB describe the basis on entry.
//
// With work.tableauOnDemand set, a change of basis writes only the entering
// variable's Tableau column (the next iteration rewrites every other one
// anyway) and sets work.tableauBehind; the other results write every
// column. A driver that ends a solve after such a change completes the
// Tableau with WriteTableauOfBase. The bits of every column written are
// the same either way.
int32_t IterSimplex(const int32_t* n, const int32_t* m, const double* c, uint8_t* Base,
                    const double* A, const double* b, double* Tableau, double* ReducedCost,
                    double* SolB, SimplexWork& work);

// The Tableau columns and reduced costs that IterSimplex writes for the
// basis in Base, which must be one it has factorised (the basis on entry of
// an iteration that changed it). Nothing else is written.
void WriteTableauOfBase(const int32_t* n, const int32_t* m, const double* c, const uint8_t* Base,
                        const double* A, const double* b, double* Tableau, double* ReducedCost,
                        SimplexWork& work);

// Completes the outputs at the optimum: ReducedCost[k] = 0.0 for every basic
// k (artificials included); then, unless the basis matrix is singular
// (result 1), writes B^-1 times each artificial column into the
// artificial block of Tableau (column l of B^-1 with the sign of row l) and
// returns 0.
int32_t FinSimplex(const int32_t* n, const int32_t* m, const uint8_t* Base, const double* A,
                   double* Tableau, double* ReducedCost, SimplexWork& work);

// True when one of the artificial variables n .. n+m-1, the last included,
// is basic.
bool ArtifEnBase(const int32_t* n, const int32_t* m, const uint8_t* Base);

}  // namespace orvane

#endif
