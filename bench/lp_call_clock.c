/* IterSimplex2 with a clock read before and after each call, for
 * bench/linprog_driver.py: the driver's compiled steps call it in place of the
 * export, so the time between calls is measured without a Python frame
 * between them. Two clock reads cost tens of nanoseconds. */
#include <stdint.h>
#include <time.h>

#include "orvane.h"

static double* starts_;
static double* ends_;
static int64_t capacity_;
static int64_t count_;

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

/* Records the next calls' start and end times (seconds) into the arrays, up to
 * capacity calls. */
__attribute__((visibility("default"))) void ClockCalls(double* starts, double* ends,
                                                        int64_t capacity) {
  starts_ = starts, ends_ = ends, capacity_ = capacity, count_ = 0;
}

/* The calls made since ClockCalls (all of them, recorded or not). */
__attribute__((visibility("default"))) int64_t ClockedCount(void) { return count_; }

__attribute__((visibility("default"))) int32_t ClockedIterSimplex2(
    const int32_t* n, const int32_t* m, const double* c, uint8_t* Base, const double* A,
    const double* b, uint8_t* Phase, double* Tableau, double* Z, int32_t* Iter,
    double* ReducedCost) {
  double start = now();
  int32_t code = IterSimplex2(n, m, c, Base, A, b, Phase, Tableau, Z, Iter, ReducedCost);
  double end = now();
  if (count_ < capacity_) starts_[count_] = start, ends_[count_] = end;
  ++count_;
  return code;
}
