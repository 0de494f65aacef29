// The elimination of LUdcmp, blocked for the cache, vectorised and shared
// among threads, with the results of the plain right-looking elimination:
//   for k = 0 .. n-1: the pivot search in column k on implicitly scaled rows,
//   the exchange of rows k and imax, tinyPivot for an exactly zero pivot,
//   then for i > k: f[i][k] /= f[k][k] and, for j > k,
//   f[i][j] = f[i][j] - f[i][k] * f[k][j],
// every element receiving its updates one product at a time in ascending k.
//
// The matrix is eliminated in panels of columns. A panel is copied into a
// buffer stored by columns and eliminated there recursively (half of its
// columns, then their steps applied to the other half as a block, then the
// other half); back in place, its row exchanges are applied to the rest of
// the rows, its pivot rows are solved right of it, and its steps are applied
// to the trailing block, in register tiles and in column blocks shared by
// the threads. Exchanging two whole rows commutes with the pending updates,
// as each row carries its own multipliers, so exchanges may be applied to
// different columns at different times.
#ifndef ORVANE_LIB_BLOCKED_ELIMINATION_H
#define ORVANE_LIB_BLOCKED_ELIMINATION_H

#include <cstdint>

#include "lib/matrix.h"
#include "lib/vector.h"
#include "util/simd_width.h"
#include "util/thread_team.h"

namespace orvane {

// How the elimination is carried out; every schedule gives the same bits.
struct EliminationSchedule {
  SimdWidth width;            // narrowed to what the machine has
  int32_t threads;            // the calling thread included
  int32_t parallelFromOrder;  // smaller matrices stay on the calling thread
};

// ChosenSimdWidth(), ThreadLimit() and the order from which threads pay off.
EliminationSchedule DefaultEliminationSchedule();
// The same for matrices of one order: below the order from which threads pay
// off, one thread, without consulting ThreadLimit().
EliminationSchedule DefaultEliminationSchedule(int32_t order);

// The largest |values[j]| for j < count (0.0 when none is above zero; a NaN
// never counts), found with vectors of the given width.
double LargestMagnitude(const double* values, int32_t count, SimdWidth width);

// Threads that EliminateBlocked shares the work of order n among: 1 below
// schedule.parallelFromOrder or at one thread, else the team's size (or
// schedule.threads without a team).
int32_t EliminationMembers(int32_t n, const EliminationSchedule& schedule, const ThreadTeam* team);

// Working storage EliminateBlocked needs at order n with that many members,
// in doubles.
int64_t EliminationWorkDoubles(int32_t n, const EliminationSchedule& schedule, int32_t members);

// Eliminates f (n x n, n = f.rows()) in place. scale holds 1 / the largest
// magnitude of each row, as the scaling pass found it, and is used up;
// pivotRows[k] gets the row exchanged with row k at step k, and parity
// changes sign at every exchange.
//
// Threads: none below schedule.parallelFromOrder or when schedule.threads is
// 1. Otherwise the members of team, the export call's team, share the work
// (its size decides how many); without a team, one of schedule.threads
// members is started here and joined before the return.
//
// work: EliminationWorkDoubles(n, schedule, EliminationMembers(...)) doubles
// of the caller's, or null to have them obtained here.
void EliminateBlocked(Matrix<double>& f, Vector<double>& scale, Vector<int32_t>& pivotRows,
                      double& parity, const EliminationSchedule& schedule,
                      ThreadTeam* team = nullptr, double* work = nullptr);

}  // namespace orvane

#endif
