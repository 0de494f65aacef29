#include "sequencing/backward_sequence.h"

#include "lib/vector.h"

namespace orvane {

void SecRegresiva(const int32_t* n, const double* DueDate, const double* ProcTime,
                  const double* Weight, int32_t* sequence) {
  const int32_t count = *n;
  // Positions 1..m of sec1 hold the jobs not yet placed, in ascending order;
  // cf[k] is the cost of placing the job at sec1[k] at position m.
  Vector<int64_t> sec1(count + 1);
  Vector<double> cf(count + 1);
  double T = 0.0;
  for (int32_t i = 1; i <= count; ++i) {
    sec1[i] = i;
    T = T + ProcTime[i];
  }
  for (int32_t m = count; m > 0;) {
    for (int32_t k = 1; k <= m; ++k) {
      const int64_t j = sec1[k];
      cf[k] = 0.0;
      if (T > DueDate[j]) cf[k] = (T - DueDate[j]) * Weight[j];
    }
    int32_t pick = 1;
    double least = cf[1];
    for (int32_t k = 1; k <= m; ++k) {
      if ((cf[k] == least && ProcTime[sec1[k]] > ProcTime[sec1[pick]]) || least > cf[k]) {
        pick = k;
        least = cf[k];
      }
    }
    const int64_t chosen = sec1[pick];
    sequence[m] = static_cast<int32_t>(chosen);
    --m;
    for (int32_t l = pick; l <= m; ++l) sec1[l] = sec1[l + 1];
    T = T - ProcTime[chosen];
  }
}

}  // namespace orvane
