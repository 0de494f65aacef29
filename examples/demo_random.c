#include <stdio.h>

#include "demo.h"
#include "orvane.h"

void demo_random(void) {
  double a = 2.0, b = 5.0, mode = 0.25;
  int k;

  printf("Random numbers (Mersenne Twister, seed 5489)\n");
  /* No arguments: IniciaMT restarts the generator, RanMT draws from (0, 1). */
  IniciaMT();
  printf("  RanMT() x 3:");
  for (k = 0; k < 3; ++k) printf(" %.17g", RanMT());
  printf("\n");

  /* The interval ends are passed by address. */
  IniciaMT();
  printf("  UnifMT(&a, &b) with a = 2, b = 5:          %.17g\n", UnifMT(&a, &b));
  IniciaMT();
  printf("  TriaMT(&a, &b, &c) with a = 2, b = 5, c = 0.25: %.17g\n\n", TriaMT(&a, &b, &mode));
}
