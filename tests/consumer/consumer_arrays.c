/* Exits 0 when the installed companion library fills an array with the values
 * that single calls of the installed generator give. */
#include <stdio.h>

#include <orvane.h>
#include <orvane_arrays.h>

int main(void) {
  double filled[3], single[3];
  int k;
  IniciaMT();
  FillRanMT(3, filled);
  IniciaMT();
  for (k = 0; k < 3; ++k) single[k] = RanMT();
  for (k = 0; k < 3; ++k) {
    if (filled[k] != single[k]) {
      printf("FillRanMT value %d: %.17g, RanMT: %.17g\n", k, filled[k], single[k]);
      return 1;
    }
  }
  return 0;
}
