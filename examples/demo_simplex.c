#include <stdio.h>

#include "demo.h"
#include "orvane.h"

/* The problem of both demonstrations:
 *   maximise 3x + 5y  subject to  x <= 4,  2y <= 12,  3x + 2y <= 18,  x, y >= 0.
 * As equalities with slacks s1, s2, s3 it has N = 5 structural columns and
 * M = 3 rows (artificial variables a1, a2, a3); A is stored by columns, A[j*M + i] being row i of column j,
 * followed by M artificial columns. The optimum is x = 2, y = 6, value 36. */
#define N 5
#define M 3

static const double kCost[N] = {3, 5, 0, 0, 0};
static const double kRows[M][N] = {{1, 0, 1, 0, 0}, {0, 2, 0, 1, 0}, {3, 2, 0, 0, 1}};
static const double kRhs[M] = {4, 12, 18};

/* Structural columns from kRows; artificial columns `artificial` on the diagonal. */
static void fill_columns(double A[M * (N + M)], double artificial) {
  int i, j;
  for (j = 0; j < N + M; ++j) {
    for (i = 0; i < M; ++i) {
      A[j * M + i] = j < N ? kRows[i][j] : (j - N == i ? artificial : 0.0);
    }
  }
}

static const char* const kNames[N + M] = {"x", "y", "s1", "s2", "s3", "a1", "a2", "a3"};

/* The basic variables in ascending index (basis order), with their values
 * when `values` is given. */
static void print_basis(const uint8_t* Base, const double* values) {
  int j, k = 0;
  for (j = 0; j < N + M; ++j) {
    if (!Base[j]) continue;
    if (values) printf(" %s=%g", kNames[j], values[k]);
    else printf(" %s", kNames[j]);
    ++k;
  }
}

static void demo_whole_solve(void) {
  int32_t n = N, m = M, Iter = 0, status, j;
  double c[N + M], A[M * (N + M)], b[M], Tableau[M * (N + M)], ReducedCost[N + M], SolB[M + 1];
  uint8_t Base[N + M + 1];

  for (j = 0; j < N; ++j) c[j] = kCost[j];
  for (j = 0; j < M; ++j) b[j] = kRhs[j];
  fill_columns(A, 0.0); /* Simplex sets the artificial diagonal itself */

  /* Every argument by address; c and A gain the artificial costs and columns. */
  status = Simplex(&n, &m, c, Base, A, b, Tableau, ReducedCost, SolB, &Iter);
  printf("  Simplex: status %d (0 = optimal), %d changes of basis\n", status, Iter);
  printf("    basis in ascending index:");
  print_basis(Base, SolB);
  printf("\n    objective SolB[m] = %g\n", SolB[M]);
}

static void demo_one_iteration_per_call(void) {
  int32_t n = N, m = M, Iter = 0, code = ORV_ITER_PIVOTED, calls = 0, j;
  double c[N + M], A[M * (N + M)], b[M], Tableau[M * (N + M)], ReducedCost[N + M], Z = 0.0;
  uint8_t Base[N + M], Phase = 0;

  /* The host sets up phase one: unit artificial columns forming the basis,
   * cost -1 for each artificial variable and 0 for the others. */
  fill_columns(A, 1.0);
  for (j = 0; j < M; ++j) b[j] = kRhs[j];
  for (j = 0; j < N + M; ++j) {
    c[j] = j < N ? 0.0 : -1.0;
    Base[j] = j >= N;
  }
  while (calls < 50 && (code == ORV_ITER_PIVOTED || code == ORV_ITER_PHASE_ONE_DONE)) {
    code = IterSimplex2(&n, &m, c, Base, A, b, &Phase, Tableau, &Z, &Iter, ReducedCost);
    ++calls;
    /* Z and Tableau describe the basis the call started from. */
    printf("    call %d: code %d, Z = %g, Phase %d, Iter %d, basis after:", calls, code, Z, Phase,
           Iter);
    print_basis(Base, NULL);
    printf("\n");
    if (code == ORV_ITER_PHASE_ONE_DONE) {
      /* Phase two: the problem's own costs, 0 for the artificial variables. */
      for (j = 0; j < N + M; ++j) c[j] = j < N ? kCost[j] : 0.0;
    }
  }
  printf("    final code %d (0 = optimal), objective Z = %g\n\n", code, Z);
}

void demo_simplex(void) {
  printf("Linear programming: max 3x + 5y, x <= 4, 2y <= 12, 3x + 2y <= 18\n");
  demo_whole_solve();
  printf("  IterSimplex2, one iteration per call (codes: 5 pivot, 3 end of phase one, 0 optimal):\n");
  demo_one_iteration_per_call();
}
