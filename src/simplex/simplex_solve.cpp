#include "simplex/simplex_solve.h"

#include <algorithm>
#include <limits>

#include "simplex/basis_cycle.h"
#include "simplex/revised_simplex.h"

namespace orvane {

int64_t StageTwoBound(int32_t n, int32_t m, int32_t iterAtStart) {
  const int64_t cap = std::numeric_limits<int32_t>::max() - static_cast<int64_t>(iterAtStart);
  if (m < 0 || m > n) return 0;
  // C(n, m) built up as C(n-k+i, i) for i = 1 .. k, each division exact;
  // the value multiplied stays below cap (< 2^31) and the factor is at most
  // n (< 2^31), so the product fits in 64 bits.
  const int64_t k = std::min<int64_t>(m, static_cast<int64_t>(n) - m);
  int64_t ways = 1;
  for (int64_t i = 1; i <= k; ++i) {
    ways = ways * (n - k + i) / i;
    if (ways >= cap) return cap;
  }
  return std::min(ways, cap);
}

namespace {

// SolB[m]: the objective over the basic structural variables, which come
// first in basis order, so the k-th of them has its value in SolB[k].
void SumObjective(int32_t n, int32_t m, const double* c, const uint8_t* Base, double* SolB) {
  SolB[m] = 0.0;
  int32_t k = 0;
  for (int32_t j = 0; j < n; ++j) {
    if (Base[j] == 0) continue;
    SolB[m] = SolB[m] + c[j] * SolB[k];
    ++k;
  }
}

}  // namespace

SolveOutcome ResuelveSimplex(const int32_t* n, const int32_t* m, double* c, uint8_t* Base,
                             double* A, const double* b, double* Tableau, double* ReducedCost,
                             double* SolB, int32_t* Iter, SimplexWork& work, BasisCycle& cycle) {
  *Iter = -1;
  IniciaSimplex(n, m, b, A, c, Base);

  // Each change of basis writes the entering column alone; where the solve
  // ends after one, the Tableau of the basis the outputs describe is
  // written then (the basis the last change left, taken back when
  // `takenBack` is false and put again).
  work.tableauOnDemand = true;
  work.tableauBehind = false;
  auto completeTableau = [&](bool takenBack) {
    if (!work.tableauBehind) return;
    if (!takenBack) {
      Base[work.entered] = 0;
      Base[work.left] = 1;
    }
    WriteTableauOfBase(n, m, c, Base, A, b, Tableau, ReducedCost, work);
    if (!takenBack) {
      Base[work.entered] = 1;
      Base[work.left] = 0;
    }
  };

  // Iter counts the iterations from 0; during the k-th it holds k-1.
  auto iterate = [&]() {
    *Iter = *Iter + 1;
    return IterSimplex(n, m, c, Base, A, b, Tableau, ReducedCost, SolB, work);
  };
  int32_t Codigo = kIterPivoted;
  bool optimal = false;
  const int64_t stageOneLast = 3 * static_cast<int64_t>(*m);
  // A cycle in stage one runs on until the stage ends. Once it has gone round
  // once, every further round writes the same values into the same entries,
  // so whole rounds are counted without being made: the state after them is
  // the state now, and the bits are those of making them.
  cycle.start(Base);
  bool rounding = false;
  while (!optimal && *Iter < stageOneLast) {
    Codigo = iterate();
    if (Codigo == kIterSingular) {
      completeTableau(false);
      return SolveOutcome::singularInStageOne;
    }
    if (Codigo == kIterUnbounded) return SolveOutcome::unbounded;
    optimal = Codigo == kIterOptimal;
    if (!optimal && !rounding && cycle.returned(Base)) {
      rounding = true;
      const int64_t rounds = (stageOneLast - *Iter) / cycle.length();
      *Iter = static_cast<int32_t>(*Iter + rounds * cycle.length());
    }
  }

  if (!optimal) {
    if (ArtifEnBase(n, m, Base)) {
      completeTableau(false);
      return SolveOutcome::artificialBasic;
    }
    const int64_t bound = StageTwoBound(*n, *m, *Iter);
    cycle.start(Base);
    bool cycling = false;
    for (int64_t call = 0; !optimal && !cycling && call < bound; ++call) {
      Codigo = iterate();
      if (Codigo == kIterSingular) {
        completeTableau(false);
        return SolveOutcome::singularInStageTwo;
      }
      if (Codigo == kIterUnbounded) return SolveOutcome::unbounded;
      optimal = Codigo == kIterOptimal;
      cycling = !optimal && cycle.returned(Base);
    }
    if (!optimal) {
      // The last change is taken back, so that Base is the basis the
      // outputs describe; it lies on the cycle, as does the one it led to.
      Base[work.entered] = 0;
      Base[work.left] = 1;
      completeTableau(true);
      return SolveOutcome::cycling;
    }
  }

  SumObjective(*n, *m, c, Base, SolB);
  return FinSimplex(n, m, Base, A, Tableau, ReducedCost, work) == 0
             ? SolveOutcome::optimal
             : SolveOutcome::singularAtTheFinish;
}

}  // namespace orvane
