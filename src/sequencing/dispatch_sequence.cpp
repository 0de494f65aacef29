/*
 * Builds a weighted-tardiness sequence back to front. Each round scores the jobs still in the
 * front part, sorts the scores together with their positions, and moves the top-scoring job to the
 * end of that part. Its work then passes from R to W, and a final reversal turns the order front
 * to back.
 */
#include "sequencing/dispatch_sequence.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "util/sortdll.h"

namespace orvane {

namespace {

// Priority of a job if it went next. Operand order is part of the result's
// bits.
double Priority(double P, double R, double W, double p, double d, double w) {
  if (W + p >= d) return w / p;
  if (P > d) return (w * (P - d)) / ((R - p) * p);
  return 0.0;
}

}  // namespace

void DispatchSequence(int32_t n, const double* ProcTime, const double* DueDate,
                      const double* Weight, int32_t* Sequence) {
  if (n <= 1) return;
  std::vector<double> priority(static_cast<std::size_t>(n));
  std::vector<int32_t> position(static_cast<std::size_t>(n));

  double P = 0.0;
  for (int32_t j = 0; j < n; ++j) P = P + ProcTime[j];
  double R = P;
  double W = 0.0;
  for (int32_t k = n - 1; k >= 1; --k) {
    const int32_t m = k + 1;
    for (int32_t i = 0; i < m; ++i) {
      const int32_t j = Sequence[i];
      priority[i] = Priority(P, R, W, ProcTime[j], DueDate[j], Weight[j]);
      position[i] = i;
    }
    const int32_t i2 = 0;
    const int32_t i3 = m - 1;
    sortdll(priority.data(), &i2, &i3, position.data());
    // position[m - 1] is where the largest priority stood before sorting. For example, n = 3 fills
    // position 2, then position 1, leaving the remaining job at position 0.
    std::swap(Sequence[position[m - 1]], Sequence[k]);
    const int32_t chosen = Sequence[k];
    R = R - ProcTime[chosen];
    W = W + ProcTime[chosen];
  }
  for (int32_t i = 0; i < n / 2; ++i) std::swap(Sequence[i], Sequence[n - 1 - i]);
}

}  // namespace orvane
