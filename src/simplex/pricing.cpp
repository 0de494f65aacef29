/*
 * Computes B^-1 times the listed columns of A with one prepared LuSolveMany and, when costs are
 * given, the reduced costs of those columns. solveListed prepares the solver from the factors, so
 * solveColumn and solveBasicValues rely on an earlier solveListed against the same basis. Batches
 * run either on the calling thread alone or across the team, and the calling thread's measured
 * wait adjusts memberCap for later calls.
 */
#include "simplex/pricing.h"

#include <algorithm>
#include <chrono>

#include "simplex/basis.h"

namespace orvane {

PricingWork::PricingWork(int64_t variableCount, int32_t m, ThreadTeam* team)
    : variables(static_cast<size_t>(variableCount)),
      team(team),
      width(ChosenSimdWidth()),
      rhs(static_cast<size_t>(variableCount)),
      out(static_cast<size_t>(variableCount)),
      starts(static_cast<size_t>(variableCount)),
      dots(static_cast<size_t>(variableCount)),
      memberCap(team != nullptr ? team->size() : 1),
      steadyRuns(0),
      memberDoubles(static_cast<int64_t>(m > 0 ? m : 0) * LuSolveMany::batchColumns(width)),
      scratch(static_cast<size_t>(memberDoubles)) {}

void PricingWork::solveListed(const LUdcmp& alu, int32_t m, const double* A, double* Tableau,
                              const double* c, const Vector<double>& VecCB,
                              double* ReducedCost) {
  solver.prepare(alu);  // for solveColumn and solveBasicValues too
  // Even an empty list has prepared the solver, so later single-column solves still work.
  if (count <= 0) return;
  for (int32_t k = 0; k < count; ++k) {
    const int64_t j = variables[static_cast<size_t>(k)];
    rhs[static_cast<size_t>(k)] = A + ColumnStart(j, m);
    out[static_cast<size_t>(k)] = Tableau != nullptr ? Tableau + ColumnStart(j, m) : nullptr;
    if (c != nullptr) starts[static_cast<size_t>(k)] = c[j];
  }
  // dots is filled as well, so reducedCost(k) returns the cost when m is 0.
  if (m == 0) {  // nothing to solve: every reduced cost is the cost
    for (int32_t k = 0; k < count && c != nullptr; ++k) {
      dots[static_cast<size_t>(k)] = starts[static_cast<size_t>(k)];
      ReducedCost[variables[static_cast<size_t>(k)]] = starts[static_cast<size_t>(k)];
    }
    return;
  }
  const double* weights = c != nullptr ? &VecCB[0] : nullptr;

  const int32_t batch = LuSolveMany::batchColumns(width);
  // This is ceiling division: 10 columns in batches of 4 give 3 batches.
  const int32_t batches = (count + batch - 1) / batch;
  // The number of sharing threads is the smallest of the work measured in kStepsPerThread units,
  // the current cap and the batch count. For example, 1000 columns at 200 steps each give 4.
  const int64_t sharers =
      team == nullptr ? 1
                      : std::min<int64_t>({count * solver.stepsPerColumn() / kStepsPerThread,
                                           memberCap, batches});
  if (sharers < 2) {
    solver.solve(count, rhs.data(), out.data(), weights, starts.data(), dots.data(), width,
                 scratch.data());
    // A cap brought down to one thread is tried at two again in time.
    if (team != nullptr && memberCap < 2 && team->size() >= 2 && ++steadyRuns >= kSteadyRuns) {
      memberCap = 2;
      steadyRuns = 0;
    }
  } else {
    // One batch a task, among as many members as the work pays for: a
    // member held up (by the system, on a busy machine) delays one batch,
    // while the others take the rest.
    if (!memberScratch.has_value()) {
      // The scratch covers the members other than the caller, with one memberDoubles slice each,
      // and is obtained only once per PricingWork.
      memberScratch.emplace(static_cast<size_t>(memberDoubles * (team->size() - 1)));
    }
    auto scratchOf = [&](int32_t member) {
      // Member 0 is the calling thread and uses scratch; member i uses slice i-1 of memberScratch.
      return member == 0 ? scratch.data() : memberScratch->data() + (member - 1) * memberDoubles;
    };
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point callerDone = start;
    team->forEach(
        batches,
        [&](int32_t t, int32_t member) {
          const int32_t k0 = t * batch;
          const int32_t k1 = std::min(count, k0 + batch);
          solver.solve(k1 - k0, rhs.data() + k0, out.data() + k0, weights, starts.data() + k0,
                       dots.data() + k0, width, scratchOf(member));
          // This records when the calling thread finished its last batch; the time after that
          // point is spent waiting for the others.
          if (member == 0) callerDone = Clock::now();
        },
        static_cast<int32_t>(sharers));
    const Clock::time_point end = Clock::now();
    // A wait longer than twice the caller's work halves the cap. For example, 10 us of work, a 25
    // us wait and 4 sharers give memberCap 2. The cap never drops below 1.
    if (end - callerDone > 2 * (callerDone - start)) {
      memberCap = std::max(1, static_cast<int32_t>(sharers) / 2);
      steadyRuns = 0;
    } else if (++steadyRuns >= kSteadyRuns && memberCap < team->size()) {
      memberCap = std::min(team->size(), 2 * memberCap);
      steadyRuns = 0;
    }
  }
  // Reduced costs are copied out only after every batch is done, in list order.
  if (c != nullptr) {
    for (int32_t k = 0; k < count; ++k) {
      ReducedCost[variables[static_cast<size_t>(k)]] = dots[static_cast<size_t>(k)];
    }
  }
}

void PricingWork::solveColumn(int32_t m, const double* A, double* Tableau, int64_t j) {
  if (m == 0) return;
  const double* column = A + ColumnStart(j, m);
  double* solution = Tableau + ColumnStart(j, m);
  solver.solve(1, &column, &solution, nullptr, nullptr, nullptr, width, scratch.data());
}

void PricingWork::solveBasicValues(int32_t m, const Vector<double>& b, Vector<double>& x) {
  if (m == 0) return;
  const double* in = &b[0];
  double* solution = &x[0];
  solver.solve(1, &in, &solution, nullptr, nullptr, nullptr, width, scratch.data());
}

}  // namespace orvane
