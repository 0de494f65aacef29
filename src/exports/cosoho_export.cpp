// CoSoHo: weighted-tardiness dispatch heuristic, jobs and positions numbered
// from 0.
#include <cstddef>
#include <utility>
#include <vector>

#include "exports/boundary.h"
#include "orvane.h"
#include "util/sortdll.h"

namespace {

// Priority of job j if it went next, with W the work already sequenced, R the
// work not yet sequenced (j included) and P all the work. Late jobs (equality
// counts as late) rank by weight per unit of processing time; jobs still on
// time whose due date falls before P get that ratio scaled by (P - d) / (R - p);
// the rest get 0. Operand order is part of the result's bits.
double Priority(double P, double R, double W, double p, double d, double w) {
  if (W + p >= d) return w / p;
  if (P > d) return (w * (P - d)) / ((R - p) * p);
  return 0.0;
}

}  // namespace

// The sequence array is worked in place: with m jobs left, positions 0..m-1
// hold them and m..n-1 the chosen jobs, the first chosen at n-1; a final
// reversal puts that one first. Ties in priority are settled by the sort,
// which is not stable, so the starting arrangement matters.
extern "C" ORV_API void CoSoHo(const int32_t* n, const double* ProcTime, const double* DueDate,
                               const double* Weight, int32_t* Sequence) {
  orvane::guardExport([&] {
    const int32_t count = *n;
    if (count <= 1) return;
    // Job numbers index the job arrays; one outside them leaves the sequence
    // as given. Repeats are no danger to memory and are allowed.
    for (int32_t k = 0; k < count; ++k) {
      if (Sequence[k] < 0 || Sequence[k] >= count) return;
    }
    // Obtained before the sequence is touched: a failure leaves it as given.
    std::vector<double> priority(static_cast<std::size_t>(count));
    std::vector<int32_t> position(static_cast<std::size_t>(count));

    double P = 0.0;
    for (int32_t j = 0; j < count; ++j) P = P + ProcTime[j];
    double R = P;  // work not yet sequenced, reduced by subtraction
    double W = 0.0;  // work already sequenced, increased by addition
    for (int32_t k = count - 1; k >= 1; --k) {
      const int32_t m = k + 1;
      for (int32_t i = 0; i < m; ++i) {
        const int32_t j = Sequence[i];
        priority[i] = Priority(P, R, W, ProcTime[j], DueDate[j], Weight[j]);
        position[i] = i;
      }
      const int32_t i2 = 0;
      const int32_t i3 = m - 1;
      orvane::sortdll(priority.data(), &i2, &i3, position.data());
      std::swap(Sequence[position[m - 1]], Sequence[k]);
      const int32_t chosen = Sequence[k];
      R = R - ProcTime[chosen];
      W = W + ProcTime[chosen];
    }
    for (int32_t i = 0; i < count / 2; ++i) std::swap(Sequence[i], Sequence[count - 1 - i]);
  });
}
