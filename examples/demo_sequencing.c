#include <stdio.h>

#include "demo.h"
#include "orvane.h"

#define JOBS 4

/* Four jobs on one machine, numbered 0..3 for CoCr, CoSoHo and EstSec. */
static const double due[JOBS] = {4, 6, 12, 9};
static const double proc[JOBS] = {2, 3, 3, 5};
static const double weight[JOBS] = {1, 2, 1, 3};

static void print_sequence(const char* label, const int32_t* seq) {
  int k;
  printf("  %s", label);
  for (k = 0; k < JOBS; ++k) printf(" %d", (int)seq[k]);
  printf("\n");
}

/* Evaluates a sequence of jobs 0..3 with EstSec, which packs its inputs:
 * {n, sequence...} and {due dates, an unused block, processing times}, and
 * writes 3n + 7 reals. Prints everything when verbose, else two measures. */
static void evaluate(const int32_t* seq, int verbose) {
  int32_t job_data[1 + JOBS];
  double times[3 * JOBS];
  double out[3 * JOBS + 7];
  const int n = JOBS;
  int k;

  job_data[0] = JOBS;
  for (k = 0; k < n; ++k) {
    job_data[1 + k] = seq[k];
    times[k] = due[k];
    times[n + k] = 0.0; /* not read */
    times[2 * n + k] = proc[k];
  }
  if (!EstSec(job_data, times, out)) {
    printf("    EstSec refused the sequence\n");
    return;
  }
  if (verbose) {
    printf("    completion:");
    for (k = 0; k < n; ++k) printf(" %g", out[2 * n + k]);
    printf("\n    lateness:  ");
    for (k = 0; k < n; ++k) printf(" %g", out[k]);
    printf("\n    tardiness: ");
    for (k = 0; k < n; ++k) printf(" %g", out[n + k]);
    printf("\n    mean lateness %g, mean tardiness %g, largest tardiness %g,\n"
           "    mean completion %g, total tardiness %g, total lateness %g, largest lateness %g\n",
           out[3 * n], out[3 * n + 1], out[3 * n + 2], out[3 * n + 3], out[3 * n + 4],
           out[3 * n + 5], out[3 * n + 6]);
  } else {
    printf("    total tardiness %g, largest tardiness %g\n", out[3 * n + 4], out[3 * n + 2]);
  }
}

void demo_sequencing(void) {
  int32_t n = JOBS;
  int32_t seq[JOBS];
  /* atrad numbers the same jobs 1..4: element 0 of each array is unused. */
  double due1[1 + JOBS], proc1[1 + JOBS], weight1[1 + JOBS];
  int32_t seq1[1 + JOBS];
  double values[5] = {0.3, 0.1, 0.4, 0.1, 0.5};
  int32_t companion[5] = {0, 1, 2, 3, 4};
  int32_t low = 0, high = 4;
  int k;

  printf("Single-machine sequencing (due dates 4 6 12 9, times 2 3 3 5, weights 1 2 1 3)\n");

  /* sortdll: sorts values[low..high] and makes the same exchanges on companion. */
  sortdll(values, &low, &high, companion);
  printf("  sortdll of 0.3 0.1 0.4 0.1 0.5:");
  for (k = 0; k < 5; ++k) printf(" %g (was %d)", values[k], (int)companion[k]);
  printf("\n");

  /* CoCr writes the sequence; its order is n, due dates, processing times. */
  CoCr(&n, due, proc, seq);
  print_sequence("CoCr (critical ratio), jobs from 0:  ", seq);
  evaluate(seq, 1);

  /* CoSoHo reads the sequence as a starting arrangement (it settles ties) and
   * rewrites it; its order is n, processing times, due dates, weights. */
  for (k = 0; k < JOBS; ++k) seq[k] = k;
  CoSoHo(&n, proc, due, weight, seq);
  print_sequence("CoSoHo (weighted tardiness), from 0:", seq);
  evaluate(seq, 0);

  /* atrad: numbered from 1; returns 1, or 0 if n is outside 0..50. */
  due1[0] = proc1[0] = weight1[0] = 0.0;
  for (k = 0; k < JOBS; ++k) {
    due1[k + 1] = due[k];
    proc1[k + 1] = proc[k];
    weight1[k + 1] = weight[k];
  }
  if (atrad(&n, due1, proc1, weight1, seq1)) {
    print_sequence("atrad (weighted tardiness), from 1: ", seq1 + 1);
    for (k = 0; k < JOBS; ++k) seq[k] = seq1[k + 1] - 1; /* to job numbers from 0 */
    evaluate(seq, 0);
  }
  printf("\n");
}
