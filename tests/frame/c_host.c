/* A host written in plain C: every argument passed by address, results
 * checked through the public header only. Returns 0 or the number of the
 * first check that failed. */
#include <math.h>
#include <stdint.h>

#include "orvane.h"

int orvane_c_host_check(void) {
  double lo = 2.0, hi = 5.0, mode = 0.25;
  double u, v;
  if (IniciaMT() != 1) return 1;
  u = RanMT();
  if (u != ldexp(3499211612.0 + 0.5, -32)) return 2;
  IniciaMT();
  v = UnifMT(&lo, &hi);
  if (v != 2.0 + (5.0 - 2.0) * u) return 3;
  IniciaMT();
  v = TriaMT(&lo, &hi, &mode);
  if (!(v > lo && v < hi)) return 4;
  return 0;
}
