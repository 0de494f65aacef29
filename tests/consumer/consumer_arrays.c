/* Exits 0 when the installed companion library fills an array with the values
 * that single calls of the installed generator give, and its devex steps solve
 * a small problem around the installed IterSimplex2. */
#include <stdio.h>

#include <orvane.h>
#include <orvane_arrays.h>
#include <orvane_devex_steps.h>

static int fills(void) {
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

/* max 3 x0 + 2 x1 subject to x0 + x1 <= 4 and x0 + 3 x1 <= 6, from the slacks:
 * x0 = 4 with one change of basis. */
static int steps(void) {
  const int32_t n = 4, m = 2;
  const double c[6] = {3, 2, 0, 0, 0, 0};
  const double A[12] = {1, 1, 1, 3, 1, 0, 0, 1, 1, 0, 0, 1};
  const double b[2] = {4, 6};
  uint8_t base[6] = {0, 0, 1, 1, 0, 0}, phase = 1;
  double tableau[12], reduced[6], values[6] = {0, 0, 4, 6, 0, 0}, z;
  int32_t iterations = 0, detail = 0, result;
  int64_t calls = 0, changes = 0;
  OrvaneDevexSteps* s = OrvaneDevexCreate(IterSimplex2, &n, &m, c, base, A, b, &phase,
                                          tableau, &z, &iterations, reduced, values, 1e-9,
                                          1e-9, 1e-9, 20);
  if (!s) {
    printf("OrvaneDevexCreate returned NULL\n");
    return 1;
  }
  /* The values above are those of the slack basis: the only solve needed. */
  while ((result = OrvaneDevexRun(s, &calls, 100, &changes, &detail)) ==
         ORVA_STEPS_NEED_VALUES) {
  }
  OrvaneDevexFree(s);
  if (result != ORVA_STEPS_PHASE_ENDS || changes != 1 || !base[0] || values[0] != 4.0) {
    printf("devex steps: result %d, %lld changes, x0 basic %d at %g\n", (int)result,
           (long long)changes, (int)base[0], values[0]);
    return 1;
  }
  return 0;
}

int main(void) { return fills() || steps(); }
