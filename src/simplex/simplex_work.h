// SimplexWork: the working objects of the simplex iterations of one export
// call, sized by the number of variables n + m and of constraints m.
//
// One set serves every iteration of a solve: an export obtains it before it
// writes any output, so running out of storage for them leaves the host's
// arrays as they were. Every iteration fills each object before reading it;
// nothing carries over from one iteration to the next.
//
//   MatB   m x m  basis matrix: column p is the column in A of the basic
//                 variable at position p; factorised in place, its storage
//                 (with the factorisation's working storage) passes to
//                 `factors` and back (FactoriseBasis, AssembleBasis)
//   factors       the factorised basis of the iteration, once factorised
//   IndexB m      variable index of the basic variable at each position
//   VecCB  m      cost of the basic variable at each position
//   VecB   m      copy of b
//   VecLU  m      right-hand side handed to solve
//   SolLU  m      result of solve
//   entered, left the variables of the last change of basis, so that a
//                 driver can take it back
//   tableauOnDemand, tableauBehind  set by a driver that needs the Tableau
//                 columns of the last iteration only (revised_simplex.h:
//                 IterSimplex); behind: the last iteration left them unwritten
//   pricing       the lists and storage of the batched pricing
//                 (simplex/pricing.h)
//   team, schedule the threads of the export call and how the basis is
//                 factorised; the team is shared by the factorisation and
//                 the pricing
//
// m = 0 is allowed: the objects sized m are then empty.
#ifndef ORVANE_SIMPLEX_SIMPLEX_WORK_H
#define ORVANE_SIMPLEX_SIMPLEX_WORK_H

#include <cstdint>
#include <optional>

#include "lib/ludcmp.h"
#include "lib/matrix.h"
#include "lib/vector.h"
#include "simplex/pricing.h"

namespace orvane {

struct SimplexWork {
  // team: the threads of the export call, or null for the caller's alone.
  SimplexWork(int64_t variableCount, int32_t m, ThreadTeam* team = nullptr)
      : schedule(DefaultEliminationSchedule()),
        team(team),
        MatB(m, m, LUdcmp::workDoubles(m, schedule, team)),
        IndexB(m),
        VecCB(m),
        VecB(m),
        VecLU(m),
        SolLU(m),
        pricing(variableCount, m, team) {}

  EliminationSchedule schedule;
  ThreadTeam* team;

  Matrix<double> MatB;
  std::optional<LUdcmp> factors;
  Vector<int32_t> IndexB;
  Vector<double> VecCB;
  Vector<double> VecB;
  Vector<double> VecLU;
  Vector<double> SolLU;
  int64_t entered = -1;
  int64_t left = -1;
  bool tableauOnDemand = false;
  bool tableauBehind = false;
  PricingWork pricing;
};

}  // namespace orvane

#endif
