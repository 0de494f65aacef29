/* A first program against Orvane: shortest paths and a linear program.
 *
 * Every argument goes by address, scalars included. Build it beside the
 * library and its header:
 *   Linux:          gcc orvane_example.c -lOrvane -o orvane_example
 *   Windows, MinGW: gcc orvane_example.c libOrvane.dll.a -o orvane_example.exe
 *   Windows, MSVC:  cl orvane_example.c Orvane.lib
 * and run it with Orvane.dll beside the program (Windows) or the library on
 * the loader's path (Linux). It prints the lengths 0 3 1 8 and x = 2 6,
 * objective 36. */
#include <stdio.h>

#include "orvane.h"

/* Shortest paths from node 0 in a graph of 4 nodes: the arcs leaving node i
 * are FirstArc[i] .. FirstArc[i+1]-1. */
static int shortest_paths(void) {
  int32_t n = 4, source = 0, finished = 0;
  int32_t first_arc[5] = {0, 2, 3, 5, 6};
  int32_t head[6] = {1, 2, 3, 1, 3, 0};
  int32_t length[6] = {4, 1, 5, 2, 8, 3};
  uint8_t permanent[4] = {0, 0, 0, 0};
  int32_t label[4], pred[4];
  int v;
  if (!Dijkstra(&n, &source, length, head, first_arc, &finished, permanent, label, pred)) {
    printf("Dijkstra refused the graph\n");
    return 1;
  }
  printf("shortest lengths from node 0:");
  for (v = 0; v < n; ++v) printf(" %d", (int)label[v]);
  printf("\n");
  return 0;
}

/* Maximise 3 x1 + 5 x2 subject to x1 <= 4, 2 x2 <= 12, 3 x1 + 2 x2 <= 18:
 * with slacks s1..s3 the rows are equalities over n = 5 variables; A holds
 * them by columns, followed by m = 3 artificial columns that Simplex fills. */
static int linear_program(void) {
  enum { N = 5, M = 3 };
  int32_t n = N, m = M, iterations = 0;
  double c[N + M] = {3, 5, 0, 0, 0};
  double A[M * (N + M)] = {
      1, 0, 3, /* x1 */ 0, 2, 2, /* x2 */ 1, 0, 0, /* s1 */
      0, 1, 0, /* s2 */ 0, 0, 1, /* s3 */
  };
  double b[M] = {4, 12, 18};
  uint8_t base[N + M + 1];
  double tableau[M * (N + M)], reduced[N + M], solution[M + 1];
  double x[N] = {0};
  int32_t status = Simplex(&n, &m, c, base, A, b, tableau, reduced, solution, &iterations);
  int j, k = 0;
  if (status != ORV_SIMPLEX_OPTIMAL) {
    printf("Simplex stopped with status %d\n", (int)status);
    return 1;
  }
  /* The basic values come in the order of the variables' numbers. */
  for (j = 0; j < N + M; ++j) {
    if (base[j]) {
      if (j < N) x[j] = solution[k];
      ++k;
    }
  }
  printf("x = %g %g, objective %g, %d changes of basis\n", x[0], x[1], solution[M],
         (int)iterations);
  return 0;
}

int main(void) { return shortest_paths() | linear_program(); }
