/* Orvane demonstration: a small host program in plain C.
 *
 * Every export takes the ADDRESS of each argument, scalars included: the host
 * keeps its values in variables and arrays of its own and passes &variable or
 * the array. Results come back as return values; outputs are written into the
 * host's arrays. Build and run it with scripts/demo.sh. */
#include <stdio.h>

#include "demo.h"

int main(void) {
  printf("Orvane demonstration\n====================\n\n");
  demo_random();
  demo_graph();
  demo_lu();
  demo_simplex();
  demo_sequencing();
  printf("Done.\n");
  return 0;
}
