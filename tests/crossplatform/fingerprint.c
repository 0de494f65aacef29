/* Prints one 64-bit fingerprint (FNV-1a over the bytes of every output) per
 * export, computed on inputs drawn from the library's own generator. The
 * same sources built for Linux and for Windows must print the same lines:
 * CTest compares the output of each build with fingerprints.txt, so any
 * difference of a single bit between the platforms, or any change of an
 * operation order, fails the test. Plain C through the public header only. */
#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include "orvane.h"

static uint64_t hash;

static void mix(const void* data, size_t size) {
  const unsigned char* p = (const unsigned char*)data;
  size_t i;
  for (i = 0; i < size; ++i) {
    hash ^= p[i];
    hash *= 0x100000001b3ULL;
  }
}

static void begin(void) { hash = 0xcbf29ce484222325ULL; }
/* The fingerprint, then a few integer results (doubles are only hashed: their
 * decimal printing is the one thing the two C libraries may do differently). */
static void report(const char* name, const char* what, int64_t a, int64_t b) {
  printf("%-14s %016" PRIx64, name, hash);
  if (what) printf("  %s %" PRId64 " %" PRId64, what, a, b);
  printf("\n");
}

/* A whole number in 0..limit-1 from the shared generator. */
static int32_t draw(int32_t limit) { return (int32_t)(RanMT() * limit); }

static void fingerprint_random(void) {
  double a = -3.0, b = 7.5, modes[4] = {0.0, 0.3, 1.0, 1.7}, v;
  int k, c;
  IniciaMT();
  begin();
  for (k = 0; k < 10000; ++k) {
    v = RanMT();
    mix(&v, sizeof v);
  }
  report("RanMT", NULL, 0, 0);
  begin();
  for (k = 0; k < 2000; ++k) {
    v = UnifMT(&a, &b);
    mix(&v, sizeof v);
  }
  report("UnifMT", NULL, 0, 0);
  begin();
  for (c = 0; c < 4; ++c) {
    for (k = 0; k < 1000; ++k) {
      v = TriaMT(&a, &b, &modes[c]);
      mix(&v, sizeof v);
    }
  }
  report("TriaMT", NULL, 0, 0);
}

#define NODES 200
#define ARCS_PER_NODE 12
#define ARCS (NODES * ARCS_PER_NODE)

static void fingerprint_graphs(void) {
  static int32_t first[NODES + 1], head[ARCS], value[ARCS], flow[ARCS], label[NODES],
      pred[NODES];
  static uint8_t permanent[NODES];
  int32_t n = NODES, source = 0, sink = NODES - 1, count = 0, i, j, result;
  orv_bool ok;

  for (i = 0; i <= NODES; ++i) first[i] = i * ARCS_PER_NODE;
  for (j = 0; j < ARCS; ++j) {
    head[j] = draw(NODES);
    value[j] = draw(100);
  }

  /* Dijkstra and Prim take the same arguments: run both the same way. */
  for (i = 0; i < 2; ++i) {
    memset(permanent, 0, sizeof permanent);
    ok = (i == 0 ? Dijkstra : Prim)(&n, &source, value, head, first, &count, permanent, label,
                                   pred);
    begin();
    mix(&ok, sizeof ok), mix(&count, sizeof count), mix(permanent, sizeof permanent);
    mix(label, sizeof label), mix(pred, sizeof pred);
    report(i == 0 ? "Dijkstra" : "Prim", "result, nodes finished:", ok, count);
  }

  result = FordFulkerson(&n, value, flow, head, first, &source, &sink);
  begin();
  mix(&result, sizeof result), mix(flow, sizeof flow);
  report("FordFulkerson", "flow value, arcs:", result, ARCS);
}

#define ORDER 120

static void fingerprint_linear_system(void) {
  static double A[ORDER * ORDER], b[ORDER], x[ORDER];
  int32_t n = ORDER, k;
  double det;
  for (k = 0; k < ORDER * ORDER; ++k) A[k] = RanMT() - 0.5;
  for (k = 0; k < ORDER; ++k) b[k] = RanMT() * 10.0;
  det = LESolve(&n, A, b, x);
  begin();
  mix(&det, sizeof det), mix(x, sizeof x);
  report("LESolve", "order, finite determinant:", ORDER, det == det && det - det == 0.0);
}

/* A dense LP: ROWS rows of COLS random structural columns plus one slack
 * column per row, b > 0; stored by columns with ROWS artificial columns. */
#define ROWS 15
#define COLS 30
#define STRUCT (COLS + ROWS)
#define VARS (STRUCT + ROWS)

static double lp_cost[STRUCT], lp_rows[ROWS][STRUCT], lp_rhs[ROWS];

static void make_lp(void) {
  int i, j;
  for (j = 0; j < STRUCT; ++j) lp_cost[j] = j < COLS ? (double)draw(20) - 4.0 : 0.0;
  for (i = 0; i < ROWS; ++i) {
    for (j = 0; j < STRUCT; ++j) {
      lp_rows[i][j] = j < COLS ? (draw(3) == 0 ? 0.0 : RanMT() * 9.0) : (j - COLS == i ? 1.0 : 0.0);
    }
    lp_rhs[i] = 1.0 + draw(50);
  }
}

static void fill_lp_columns(double* A, double artificial) {
  int i, j;
  for (j = 0; j < VARS; ++j) {
    for (i = 0; i < ROWS; ++i) {
      A[j * ROWS + i] = j < STRUCT ? lp_rows[i][j] : (j - STRUCT == i ? artificial : 0.0);
    }
  }
}

static void fingerprint_simplex(void) {
  static double c[VARS], A[ROWS * VARS], Tableau[ROWS * VARS], ReducedCost[VARS], SolB[ROWS + 1];
  static uint8_t Base[VARS + 1];
  int32_t n = STRUCT, m = ROWS, Iter = 0, status, j;
  for (j = 0; j < STRUCT; ++j) c[j] = lp_cost[j];
  fill_lp_columns(A, 0.0);
  memset(Tableau, 0, sizeof Tableau);
  memset(ReducedCost, 0, sizeof ReducedCost);
  status = Simplex(&n, &m, c, Base, A, lp_rhs, Tableau, ReducedCost, SolB, &Iter);
  begin();
  mix(&status, sizeof status), mix(&Iter, sizeof Iter), mix(c, sizeof c), mix(Base, sizeof Base);
  mix(A, sizeof A), mix(Tableau, sizeof Tableau), mix(ReducedCost, sizeof ReducedCost);
  mix(SolB, sizeof SolB);
  report("Simplex", "status, iterations:", status, Iter);
}

static void fingerprint_iterations(void) {
  static double c[VARS], A[ROWS * VARS], Tableau[ROWS * VARS], ReducedCost[VARS];
  static uint8_t Base[VARS];
  int32_t n = STRUCT, m = ROWS, Iter = 0, code = ORV_ITER_PIVOTED, calls, j;
  uint8_t Phase = 0;
  double Z = 0.0;
  /* Phase one: cost -1 on each artificial variable, starting from their basis. */
  for (j = 0; j < VARS; ++j) {
    c[j] = j < STRUCT ? 0.0 : -1.0;
    Base[j] = j >= STRUCT;
  }
  fill_lp_columns(A, 1.0);
  begin();
  for (calls = 0; calls < 1000; ++calls) {
    code = IterSimplex2(&n, &m, c, Base, A, lp_rhs, &Phase, Tableau, &Z, &Iter, ReducedCost);
    mix(&code, sizeof code), mix(&Phase, sizeof Phase), mix(&Iter, sizeof Iter);
    mix(&Z, sizeof Z), mix(Base, sizeof Base);
    mix(Tableau, sizeof Tableau), mix(ReducedCost, sizeof ReducedCost);
    if (code == ORV_ITER_PHASE_ONE_DONE) {
      for (j = 0; j < VARS; ++j) c[j] = j < STRUCT ? lp_cost[j] : 0.0;
    } else if (code != ORV_ITER_PIVOTED) {
      break;
    }
  }
  report("IterSimplex2", "last code, calls:", code, calls + 1);
}

#define JOBS 60
#define VALUES 5000

static void fingerprint_sequencing(void) {
  static double values[VALUES], due[JOBS + 1], proc[JOBS + 1], weight[JOBS + 1], times[3 * JOBS],
      out[3 * JOBS + 7];
  static int32_t companion[VALUES], sequence[JOBS + 1], jobData[JOBS + 1];
  int32_t low = 0, high = VALUES - 1, n = JOBS, small = 50, k;
  orv_bool ok;

  for (k = 0; k < VALUES; ++k) {
    values[k] = draw(400) / 4.0; /* many ties */
    companion[k] = k;
  }
  sortdll(values, &low, &high, companion);
  begin();
  mix(values, sizeof values), mix(companion, sizeof companion);
  report("sortdll", NULL, 0, 0);

  for (k = 0; k <= JOBS; ++k) {
    proc[k] = 1.0 + draw(10);
    due[k] = draw(200);
    weight[k] = 1.0 + draw(5);
  }

  CoCr(&n, due, proc, sequence);
  begin();
  mix(sequence, JOBS * sizeof sequence[0]);
  report("CoCr", NULL, 0, 0);

  /* EstSec on that sequence: packed job data and times. */
  jobData[0] = JOBS;
  for (k = 0; k < JOBS; ++k) {
    jobData[k + 1] = sequence[k];
    times[k] = due[k];
    times[JOBS + k] = 0.0;
    times[2 * JOBS + k] = proc[k];
  }
  ok = EstSec(jobData, times, out);
  begin();
  mix(&ok, sizeof ok), mix(out, sizeof out);
  report("EstSec", "result, jobs:", ok, JOBS);

  for (k = 0; k < JOBS; ++k) sequence[k] = k;
  CoSoHo(&n, proc, due, weight, sequence);
  begin();
  mix(sequence, JOBS * sizeof sequence[0]);
  report("CoSoHo", NULL, 0, 0);

  /* atrad counts from 1: the arrays' element 0 is not used. */
  sequence[0] = -7;
  ok = atrad(&small, due, proc, weight, sequence);
  begin();
  mix(&ok, sizeof ok), mix(sequence, (size_t)(small + 1) * sizeof sequence[0]);
  report("atrad", "result, jobs:", ok, small);
}

int main(void) {
  fingerprint_random();
  fingerprint_graphs();
  fingerprint_linear_system();
  make_lp();
  fingerprint_simplex();
  fingerprint_iterations();
  fingerprint_sequencing();
  return 0;
}
