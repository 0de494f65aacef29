#include "sequencing/interchange_search.h"

#include <utility>

#include "sequencing/weighted_tardiness.h"

namespace orvane {
namespace {

// The running sums of TarPond over one sequence, position by position:
// doneAt[i] is the completion time and costTo[i] the weighted tardiness of
// positions 1..i, both formed in exactly TarPond's order.
struct AcceptedSums {
  Vector<double> doneAt;
  Vector<double> costTo;

  explicit AcceptedSums(int32_t count) : doneAt(count + 1), costTo(count + 1) {}

  void Refresh(int32_t count, const Vector<int64_t>& sequence, const double* DueDate,
               const double* ProcTime, const double* Weight) {
    double t = 0.0;
    double total = 0.0;
    doneAt[0] = t;
    costTo[0] = total;
    for (int32_t i = 1; i <= count; ++i) {
      const int64_t job = sequence[i];
      AddWeightedTardiness(t, total, ProcTime[job], DueDate[job], Weight[job]);
      doneAt[i] = t;
      costTo[i] = total;
    }
  }
};

}  // namespace

void InterchangeSearch(const int32_t* n, Vector<int64_t>& sec1, const double* DueDate,
                       const double* ProcTime, const double* Weight) {
  const int32_t count = *n;
  AcceptedSums accepted(count);
  bool totalsOnlyGrow = true;
  for (int32_t j = 1; j <= count; ++j) {
    if (Weight[j] < 0.0) totalsOnlyGrow = false;
  }
  accepted.Refresh(count, sec1, DueDate, ProcTime, Weight);
  double best = TarPond(n, sec1, ProcTime, Weight, DueDate);

  int32_t a = count - 1;
  int32_t b = count;
  while (a > 0) {
    const int32_t c = b - a;
    std::swap(sec1[c], sec1[b]);
    double t = accepted.doneAt[c - 1];
    double total = accepted.costTo[c - 1];
    bool givenUp = false;
    for (int32_t i = c; i <= count; ++i) {
      const int64_t job = sec1[i];
      AddWeightedTardiness(t, total, ProcTime[job], DueDate[job], Weight[job]);
      if (totalsOnlyGrow && total >= best) {
        givenUp = true;
        break;
      }
    }
    if (!givenUp && best > total) {
      best = total;
      accepted.Refresh(count, sec1, DueDate, ProcTime, Weight);
      a = count - 1;
      b = count;
    } else {
      std::swap(sec1[c], sec1[b]);
      ++b;
      if (b > count) {
        --a;
        b = a + 1;
      }
    }
  }
}

}  // namespace orvane
