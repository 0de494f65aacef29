/*
 * orvane_devex_steps.h - the steps of a two-phase simplex driver with devex
 * pricing, each around one IterSimplex2 call, run in compiled code.
 *
 * Part of the companion library (libOrvaneArrays.so, OrvaneArrays.dll). A
 * host that drives IterSimplex2 one iteration per call spends, on a small
 * problem, as long choosing the next basis as the export takes to price and
 * factorise it. These functions make those choices in a loop around the
 * export, with tolerances, so that the host is called back only every few
 * steps, to solve for the basic values afresh.
 *
 * One step, on the arrays the host passed at creation (those of IterSimplex2):
 *   1. stop if the calls made reach the limit, or if the basis was seen
 *      before in this phase (cycling);
 *   2. call IterSimplex2; any code but "pivoted" or "unbounded" ends the run;
 *   3. undo the export's own change of basis and choose the entering column
 *      among the structural ones whose reduced cost r exceeds opt_tol: the
 *      largest r * r / w, the first on ties, w being its devex reference
 *      weight (1 at creation); none ends the phase. When the export found the
 *      problem unbounded, its own entering column is reported instead;
 *   4. every resolve_every steps (and at the first), return so that the host
 *      sets values to the basic values for the current b;
 *   5. the ratio test over the entries of the entering column above
 *      pivot_tol * max(1, max |entry|): the smallest (value + feas_tol) / entry
 *      gives the step, and among the rows whose value <= step * entry the
 *      largest entry leaves (if rounding leaves no such row, the row that gave
 *      the step); no entry above the threshold means unbounded;
 *   6. swap the two flags in Base, update the values by the step and the
 *      weights by the pivot row.
 * Comparisons of NaN follow the host's array library: a NaN wins an argmax
 * or argmin, the first one on ties, and a maximum with a NaN is NaN.
 *
 * The functions keep no state but in the object created; it is used by one
 * thread at a time, and freed by the host. Once it is created the host writes
 * values only: the seen bases are followed through the steps' own changes of
 * Base. A run after one that ended finds its basis seen (cycling).
 */
#ifndef ORVANE_DEVEX_STEPS_H
#define ORVANE_DEVEX_STEPS_H

#include <stdint.h>

#include "orvane.h"
#include "orvane_arrays.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What OrvaneDevexRun returns. */
#define ORVA_STEPS_PHASE_ENDS 0   /* no column can enter; *detail: the export's last code */
#define ORVA_STEPS_NEED_VALUES 1  /* set values, then call OrvaneDevexRun again */
#define ORVA_STEPS_UNBOUNDED 2    /* *detail: the entering column, Base as before the step */
#define ORVA_STEPS_CALL_LIMIT 3   /* *calls reached max_calls */
#define ORVA_STEPS_CYCLING 4      /* the basis in Base was seen before in this phase */
#define ORVA_STEPS_EXPORT_FAILED 5 /* *detail: the export's code (singular, refused, storage) */
#define ORVA_STEPS_NO_MEMORY 6    /* the steps' own bookkeeping could not grow */
#define ORVA_STEPS_BAD_CALL 7     /* a null object or argument, or a Base without
                                     exactly m flags that the export accepted */

typedef struct OrvaneDevexSteps OrvaneDevexSteps;

/* A driver for one phase over the arrays of one problem, with n structural and
 * m further columns (IterSimplex2's layout); values (n + m reals, by column)
 * holds the basic values the steps update. The arrays must outlive the object.
 * Returns NULL when the storage cannot be had, an argument is null, n is
 * negative, m is not positive, n + m exceeds INT32_MAX or resolve_every is not
 * positive. */
ORVA_API OrvaneDevexSteps* OrvaneDevexCreate(
    orv_IterSimplex2_fn iterate, const int32_t* n, const int32_t* m, const double* cost,
    uint8_t* base, const double* A, const double* b, uint8_t* phase, double* tableau,
    double* z, int32_t* iterations, double* reduced, double* values, double opt_tol,
    double pivot_tol, double feas_tol, int32_t resolve_every);

/* Runs steps until one of the ORVA_STEPS_ results. *calls counts the export's
 * calls (the host's count goes in, the new one comes out), *changes the
 * changes of basis made; *detail as stated with each result. */
ORVA_API int32_t OrvaneDevexRun(OrvaneDevexSteps* steps, int64_t* calls, int64_t max_calls,
                                int64_t* changes, int32_t* detail);

/* Frees the object; NULL does nothing. */
ORVA_API void OrvaneDevexFree(OrvaneDevexSteps* steps);

#ifdef __cplusplus
}
#endif

#endif
