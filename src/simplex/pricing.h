// The batched pricing of a simplex iteration: B^-1 times many columns of A,
// and their reduced costs, in one many-right-hand-side solve.
//
// Every column gets exactly the operations that LUdcmp::solve and a plain
// pricing loop give it (lib/lu_solve_many.h): its Tableau column is B^-1 a_j
// as solve() computes it, and its reduced cost c[j] - VecCB[0]*x[0] - ... -
// VecCB[m-1]*x[m-1], subtracted one product at a time in position order. So
// the results are the same to the last bit as pricing one column after the
// other, at every register width and every number of threads.
//
// The batches are shared among the threads of the export call's team, as
// many as have kStepsPerThread steps of the solve each (about 25 us of
// work): less work stays on the calling thread. On a machine busy with
// other work a thread can be held up in the middle of its batch, and every
// iteration then waits for it; so when the calling thread, done with its
// own batches, waits more than twice as long as it worked, the pricing of
// the rest of the call is shared among half as many threads (and among
// twice as many again after kSteadyRuns runs without such a wait). Only
// the time, never a bit, depends on it.
#ifndef ORVANE_SIMPLEX_PRICING_H
#define ORVANE_SIMPLEX_PRICING_H

#include <cstdint>
#include <optional>
#include <vector>

#include "lib/lu_solve_many.h"
#include "lib/ludcmp.h"
#include "lib/vector.h"
#include "util/large_block.h"
#include "util/thread_team.h"

namespace orvane {

// The least work, in steps of one column's solve, that a thread is given.
constexpr int64_t kStepsPerThread = 50000;
// Runs without a long wait after which twice as many threads may share.
constexpr int32_t kSteadyRuns = 8;

// The storage of the batched pricing, obtained once per export call: lists
// as long as the variables, the factors' lists of the batched solve, and a
// solve's scratch for each team member (the other members' once needed).
class PricingWork {
 public:
  PricingWork(int64_t variableCount, int32_t m, ThreadTeam* team);

  // The variables to solve for, in ascending order; set count, then fill
  // variables[0 .. count-1].
  std::vector<int64_t> variables;
  int32_t count = 0;

  // Solves the listed variables against the factorised basis alu (m x m):
  // Tableau column j = B^-1 times column j of A for each listed j, and, when
  // c is not null, ReducedCost[j] = c[j] minus VecCB times that column. A
  // null Tableau (c not null) asks for the reduced costs alone.
  void solveListed(const LUdcmp& alu, int32_t m, const double* A, double* Tableau,
                   const double* c, const Vector<double>& VecCB, double* ReducedCost);

  // Tableau column j = B^-1 times column j of A, the same bits as
  // solveListed gives it, against the basis of the last solveListed (whose
  // list is kept).
  void solveColumn(int32_t m, const double* A, double* Tableau, int64_t j);

  // x = B^-1 b (both of m entries) for the basis of the last solveListed:
  // the bits LUdcmp::solve gives, with the zeros of the factors skipped.
  void solveBasicValues(int32_t m, const Vector<double>& b, Vector<double>& x);

  // The reduced cost of variables[k] as solveListed wrote it.
  double reducedCost(int32_t k) const { return dots[static_cast<size_t>(k)]; }

 private:
  ThreadTeam* team;
  SimdWidth width;
  LuSolveMany solver;
  std::vector<const double*> rhs;
  std::vector<double*> out;
  std::vector<double> starts;
  std::vector<double> dots;
  int32_t memberCap;   // threads the pricing may share among now
  int32_t steadyRuns;  // shared runs since the cap last changed, without a long wait
  int64_t memberDoubles;  // one solve's scratch
  // One solve's scratch for the calling thread, obtained with the rest; the
  // other members' only when the pricing is first shared, so that a call
  // whose pricing never is obtains (and faults in) nothing for them.
  LargeArray<double> scratch;
  std::optional<LargeArray<double>> memberScratch;
};

}  // namespace orvane

#endif
