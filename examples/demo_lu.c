#include <math.h>
#include <stdio.h>

#include "demo.h"
#include "orvane.h"

void demo_lu(void) {
  /* A is passed row by row: A[i*n + j] is row i, column j. */
  int32_t n = 3;
  double A[9] = {2.0, 1.0, 1.0,
                 4.0, 3.0, 3.0,
                 8.0, 7.0, 9.0};
  double b[3] = {4.0, 10.0, 24.0};
  double x[3] = {0.0, 0.0, 0.0};
  double det;
  int32_t two = 2;
  double zeroRow[4] = {1.0, 2.0, 0.0, 0.0};
  double rhs[2] = {1.0, 1.0};
  double sol[2] = {-1.0, -1.0};

  printf("Dense linear systems (LESolve)\n");
  /* The order n is passed by address too; the result is det(A). */
  det = LESolve(&n, A, b, x);
  printf("  A = [2 1 1; 4 3 3; 8 7 9], b = (4, 10, 24)\n");
  printf("  x = (%.17g, %.17g, %.17g), det = %.17g\n", x[0], x[1], x[2], det);
  printf("  (det is the product of the rounded pivots, two units in the last place below 4)\n");

  /* b and x may be the same array: the solution replaces the right-hand side. */
  det = LESolve(&n, A, b, b);
  printf("  solved in place: b = (%.17g, %.17g, %.17g)\n", b[0], b[1], b[2]);

  /* A row of zeros: the library prints its report and returns 0.0;
   * the solution array keeps what it held. NaN would mean no memory. */
  printf("  A = [1 2; 0 0] (a row of zeros):\n");
  det = LESolve(&two, zeroRow, rhs, sol);
  if (isnan(det)) {
    printf("  no storage\n\n");
  } else {
    printf("  result %.17g, x still (%g, %g)\n\n", det, sol[0], sol[1]);
  }
}
