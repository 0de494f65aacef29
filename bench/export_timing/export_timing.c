/* Times four exports on fixed pseudo-random inputs and prints, for each, the
 * median and the fastest of its runs in milliseconds with a hash of its
 * outputs (the same hash on every platform that gives the same bits).
 *   LESolve       n = 500, dense
 *   Dijkstra      n = 300, complete graph (299 arcs a node)
 *   Simplex       m = 100 rows, n = 600 columns (500 random, 100 slacks), b > 0;
 *                 the random columns' sums stay below 1, so that the big-M start
 *                 takes the slacks first and the solve ends at the optimum
 *   atrad         n = 50 jobs
 * Usage: orvane_export_timing [runs]   (default 7). Plain C, public header only. */
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "orvane.h"

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static uint64_t fnv(uint64_t h, const void* data, size_t size) {
  const unsigned char* p = (const unsigned char*)data;
  size_t i;
  for (i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 0x100000001b3ULL;
  }
  return h;
}
#define FNV0 0xcbf29ce484222325ULL

static int32_t draw(int32_t limit) { return (int32_t)(RanMT() * limit); }

static int compare(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static void report(const char* name, double* times, int runs, uint64_t hash) {
  qsort(times, (size_t)runs, sizeof times[0], compare);
  printf("%-10s median %9.3f ms  fastest %9.3f ms  outputs %016" PRIx64 "\n", name,
         times[runs / 2], times[0], hash);
}

#define N_LU 500
static void time_lesolve(int runs, double* times) {
  static double A[N_LU * N_LU], b[N_LU], x[N_LU];
  int32_t n = N_LU;
  double det = 0.0;
  int k, r;
  for (k = 0; k < N_LU * N_LU; ++k) A[k] = RanMT() - 0.5;
  for (k = 0; k < N_LU; ++k) b[k] = RanMT() * 10.0;
  for (r = 0; r < runs; ++r) {
    const double start = now_ms();
    det = LESolve(&n, A, b, x);
    times[r] = now_ms() - start;
  }
  report("LESolve", times, runs, fnv(fnv(FNV0, &det, sizeof det), x, sizeof x));
}

#define N_G 300
static void time_dijkstra(int runs, double* times) {
  static int32_t first[N_G + 1], head[N_G * (N_G - 1)], weight[N_G * (N_G - 1)], label[N_G],
      pred[N_G];
  static uint8_t permanent[N_G];
  int32_t n = N_G, source = 0, count = 0, arcs = 0, i, j;
  int r;
  uint64_t h;
  for (i = 0; i < N_G; ++i) {
    first[i] = arcs;
    for (j = 0; j < N_G; ++j) {
      if (j == i) continue;
      head[arcs] = j;
      weight[arcs] = 1 + draw(1000);
      ++arcs;
    }
  }
  first[N_G] = arcs;
  for (r = 0; r < runs; ++r) {
    double start;
    memset(permanent, 0, sizeof permanent);
    start = now_ms();
    Dijkstra(&n, &source, weight, head, first, &count, permanent, label, pred);
    times[r] = now_ms() - start;
  }
  h = fnv(fnv(FNV0, label, sizeof label), pred, sizeof pred);
  report("Dijkstra", times, runs, fnv(h, &count, sizeof count));
}

#define ROWS 100
#define RANDOM_COLS 500
#define COLS (RANDOM_COLS + ROWS)
#define VARS (COLS + ROWS)
static void time_simplex(int runs, double* times) {
  static double cost[COLS], rows[ROWS][COLS], rhs[ROWS];
  static double c[VARS], A[ROWS * VARS], Tableau[ROWS * VARS], ReducedCost[VARS], SolB[ROWS + 1];
  static uint8_t Base[VARS + 1];
  int32_t n = COLS, m = ROWS, Iter = 0, status = 0;
  int i, j, r;
  uint64_t h;
  for (j = 0; j < COLS; ++j) cost[j] = j < RANDOM_COLS ? (double)draw(20) - 4.0 : 0.0;
  for (i = 0; i < ROWS; ++i) {
    for (j = 0; j < COLS; ++j) {
      rows[i][j] = j < RANDOM_COLS ? (draw(3) == 0 ? 0.0 : RanMT() * 0.015)
                                   : (j - RANDOM_COLS == i ? 1.0 : 0.0);
    }
    rhs[i] = 1.0 + draw(50);
  }
  for (r = 0; r < runs; ++r) {
    double start;
    /* Simplex writes c and A: every run starts from the same arrays. */
    for (j = 0; j < VARS; ++j) c[j] = j < COLS ? cost[j] : 0.0;
    for (j = 0; j < VARS; ++j) {
      for (i = 0; i < ROWS; ++i) A[j * ROWS + i] = j < COLS ? rows[i][j] : 0.0;
    }
    start = now_ms();
    status = Simplex(&n, &m, c, Base, A, rhs, Tableau, ReducedCost, SolB, &Iter);
    times[r] = now_ms() - start;
  }
  h = fnv(fnv(FNV0, &status, sizeof status), &Iter, sizeof Iter);
  h = fnv(fnv(h, Base, sizeof Base), SolB, sizeof SolB);
  report("Simplex", times, runs, fnv(h, ReducedCost, sizeof ReducedCost));
  printf("           (status %d after %d iterations, objective %.6f)\n", (int)status, (int)Iter,
         SolB[ROWS]);
}

#define JOBS 50
static void time_atrad(int runs, double* times) {
  static double due[JOBS + 1], proc[JOBS + 1], weight[JOBS + 1];
  static int32_t sequence[JOBS + 1];
  int32_t n = JOBS;
  int k, r;
  orv_bool ok = 0;
  for (k = 1; k <= JOBS; ++k) {
    proc[k] = 1.0 + draw(20);
    due[k] = draw(400);
    weight[k] = 1.0 + draw(9);
  }
  for (r = 0; r < runs; ++r) {
    const double start = now_ms();
    ok = atrad(&n, due, proc, weight, sequence);
    times[r] = now_ms() - start;
  }
  report("atrad", times, runs, fnv(fnv(FNV0, &ok, sizeof ok), sequence, sizeof sequence));
}

int main(int argc, char** argv) {
  int runs = argc > 1 ? atoi(argv[1]) : 7;
  double* times;
  if (runs < 1) runs = 1;
  times = (double*)malloc((size_t)runs * sizeof *times);
  if (!times) return 1;
  IniciaMT();
  time_lesolve(runs, times);
  time_dijkstra(runs, times);
  time_simplex(runs, times);
  time_atrad(runs, times);
  free(times);
  return 0;
}
