/* Exits 0 when the installed library gives the generator's first value. */
#include <math.h>
#include <stdio.h>

#include <orvane.h>

int main(void) {
  double u;
  IniciaMT();
  u = RanMT();
  printf("RanMT() = %.17g\n", u);
  return u == ldexp(3499211612.0 + 0.5, -32) ? 0 : 1;
}
