/*
 * orvane.h - the public C interface of the Orvane library.
 *
 * Orvane is shipped as Orvane.dll (Windows x86-64) and libOrvane.so (Linux
 * x86-64) with the same fifteen exported functions. Every argument of every
 * export is passed by address, scalars included; the library reads its
 * inputs through the addresses, writes only the outputs named below, keeps
 * no address after it returns and never frees or resizes a host array.
 *
 * Kinds used at the boundary:
 *   integer    int32_t (two's complement)
 *   real       double (IEEE 754 binary64)
 *   byte flag  uint8_t, 0 = false, anything else = true
 *   truth      orv_bool, a one-byte result: 1 = true, 0 = false
 *
 * Results are reproducible to the last bit on both platforms: every sum is
 * formed one term at a time in a fixed order, with no fused multiply-add.
 *
 * Nothing is ever thrown out of an export. Failures are results (false, -1,
 * a status code) as documented for each export; a failing call leaves the
 * host's outputs as they were unless stated otherwise. The only text the
 * library writes is the numerical error report on standard output:
 *   "ERROR: <message>\n     in file <source path> at line <n>\n"
 *
 * Threads: the four generator exports (IniciaMT, RanMT, UnifMT, TriaMT)
 * share one unlocked generator state and must not run at the same time on
 * two threads. Every other export may run concurrently on distinct arrays.
 */
#ifndef ORVANE_H
#define ORVANE_H

#include <stdint.h>

/* Version of the interface this header describes. CMake's project version
 * is read from these lines, so the two cannot disagree. */
#define ORVANE_VERSION_MAJOR 1
#define ORVANE_VERSION_MINOR 0
#define ORVANE_VERSION_PATCH 0
#define ORVANE_VERSION_STRING "1.0.0"

#if defined(_WIN32)
#if defined(ORVANE_BUILDING_LIBRARY)
#define ORV_API __declspec(dllexport)
#else
#define ORV_API __declspec(dllimport)
#endif
#else
#define ORV_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One-byte truth value returned by Dijkstra, Prim, EstSec, atrad, IniciaMT. */
typedef uint8_t orv_bool;

/* The result codes and size limits are macros, so that C hosts can use them
 * as case labels and array bounds. */

/* ---- Size limits: a count outside its range is refused ----------------- */
/* Each export reads its count first and refuses one outside its range with
 * its failure result, writing nothing. */
#define ORV_GRAPH_MAX_NODES 300        /* Dijkstra, Prim, FordFulkerson: n from 1 */
#define ORV_ESTSEC_MAX_JOBS 300        /* EstSec: jobs from 1 */
#define ORV_ATRAD_MAX_JOBS 50          /* atrad: jobs from 0 */
#define ORV_SIMPLEX_MAX_COLUMNS 10000  /* Simplex: structural variables from 0 */

/* ---- Results of FordFulkerson ------------------------------------------ */
/* Refused call: n outside 1..ORV_GRAPH_MAX_NODES, source or sink outside
 * 0..n-1, source equal to sink, offsets negative or decreasing, a head
 * outside 0..n-1. */
#define ORV_FLOW_REFUSED (-1)
/* Working storage (the n x n residual matrix) could not be obtained. */
#define ORV_FLOW_NO_STORAGE (-2)

/* ---- Status codes of Simplex -------------------------------------------- */
#define ORV_SIMPLEX_OPTIMAL 0           /* outputs complete */
#define ORV_SIMPLEX_SINGULAR_STAGE1 1   /* singular basis, stage one or finish */
#define ORV_SIMPLEX_UNBOUNDED 2
#define ORV_SIMPLEX_ARTIFICIAL_BASIC 3  /* artificial basic after stage one */
#define ORV_SIMPLEX_SINGULAR_STAGE2 4
#define ORV_SIMPLEX_ITERATION_LIMIT 5   /* stage two is cycling */
#define ORV_SIMPLEX_REFUSED 6           /* n outside 0..ORV_SIMPLEX_MAX_COLUMNS
                                           or m < 0 */
#define ORV_SIMPLEX_NO_STORAGE 7

/* ---- Codes of IterSimplex2 ---------------------------------------------- */
#define ORV_ITER_OPTIMAL 0         /* phase two, nothing can enter */
#define ORV_ITER_SINGULAR 1        /* singular basis, nothing written */
#define ORV_ITER_INFEASIBLE 2      /* phase one ended, artificial basic */
#define ORV_ITER_PHASE_ONE_DONE 3  /* Phase set to 1, Iter raised */
#define ORV_ITER_UNBOUNDED 4
#define ORV_ITER_PIVOTED 5         /* basis changed, Iter raised */
#define ORV_ITER_REFUSED 6         /* n or m < 0, n + m > INT32_MAX, or
                                      Base without exactly m flags */
#define ORV_ITER_NO_STORAGE 7

/* ======================================================================== */
/* Random numbers: one Mersenne Twister (MT19937, default seed 5489) shared  */
/* by these four exports. It seeds itself on its first draw, so a host that  */
/* never calls IniciaMT sees the same sequence as one that calls it first.   */
/* ======================================================================== */

/* Ordinal 6. Restarts the generator from the seed 5489. Always returns 1. */
ORV_API orv_bool IniciaMT(void);

/* Ordinal 10. One uniform real (w + 0.5) * 2^-32 from the next 32-bit word w:
 * strictly inside (0, 1), from 2^-33 to 1 - 2^-33. Consumes one word. */
ORV_API double RanMT(void);

/* Ordinal 13. a + (b - a) * u with u = RanMT(). One draw per call, any a, b. */
ORV_API double UnifMT(const double* a, const double* b);

/* Ordinal 12. Triangular variate on [a, b] whose mode lies at a + c * (b - a):
 * u = RanMT(); t = sqrt(u * c) if u < c, else 1 - sqrt((1 - u) * (1 - c));
 * returns a + (b - a) * t. One draw per call; c outside [0, 1] is not corrected. */
ORV_API double TriaMT(const double* a, const double* b, const double* c);

/* ======================================================================== */
/* Graphs in forward-star arrays: nodes 0..n-1; the arcs leaving node i are  */
/* FirstArc[i] .. FirstArc[i+1]-1; ArcHead[j] is the head of arc j.          */
/* Labels and predecessors of -1 mean "unreached".                          */
/* ======================================================================== */

/* Ordinal 3. Shortest paths from *Source (nearest node first, ties to the
 * lowest node number, equal lengths keep the first predecessor).
 *   NodeCount      in   n, 1..ORV_GRAPH_MAX_NODES
 *   Source         in   start node, 0..n-1
 *   ArcWeight      in   one weight (>= 0) per arc: FirstArc[n] entries
 *   ArcHead        in   one head (0..n-1) per arc: FirstArc[n] entries
 *   FirstArc       in   n + 1 offsets, >= 0 and non-decreasing
 *   PermanentCount out  number of nodes finished, the source included
 *   Permanent      in/out n flags; read as given (a flagged node other than
 *                       the source is never selected; the source always is),
 *                       only ever set to 1, never cleared
 *   Label          out  n path lengths; a path longer than 2^31-1 is never
 *                       taken (a node reached only by such paths reads -1)
 *   Pred           out  n predecessors; the source's is itself
 * Returns 1, or 0 with nothing written when a check above fails. */
ORV_API orv_bool Dijkstra(const int32_t* NodeCount, const int32_t* Source,
                          const int32_t* ArcWeight, const int32_t* ArcHead,
                          const int32_t* FirstArc, int32_t* PermanentCount,
                          uint8_t* Permanent, int32_t* Label, int32_t* Pred);

/* Ordinal 9. Minimum spanning tree grown from the root *Source; arguments,
 * Permanent and refusals as Dijkstra. Label[v] is the weight of the arc by
 * which v joined, Pred[v] its parent; give each undirected edge as two
 * opposite arcs. A node flagged in Permanent on entry receives at most the
 * root's arc. Returns 1, or 0 with nothing written. */
ORV_API orv_bool Prim(const int32_t* NodeCount, const int32_t* Source,
                      const int32_t* ArcWeight, const int32_t* ArcHead,
                      const int32_t* FirstArc, int32_t* PermanentCount,
                      uint8_t* Permanent, int32_t* Label, int32_t* Pred);

/* Ordinal 5. Maximum flow from *Source to *Sink by breadth-first augmenting
 * paths. Note the argument order differs from Dijkstra's.
 *   NodeCount    in   n, 1..ORV_GRAPH_MAX_NODES
 *   ArcCapacity  in   one capacity (>= 0) per arc: FirstArc[n] entries
 *   ArcFlow      out  FirstArc[n] flows, 0 <= flow <= capacity; parallel arcs
 *                     share their flow in arc order, each up to its capacity;
 *                     of opposite arcs only the one in the net direction
 *                     carries flow; loops carry 0
 *   ArcHead      in   one head (0..n-1) per arc: FirstArc[n] entries
 *   FirstArc     in   n + 1 offsets, >= 0 and non-decreasing
 *   Source, Sink in   distinct nodes in 0..n-1
 * Returns the flow value (>= 0), ORV_FLOW_REFUSED (-1) or
 * ORV_FLOW_NO_STORAGE (-2); nothing is written on -1 or -2. */
ORV_API int32_t FordFulkerson(const int32_t* NodeCount, const int32_t* ArcCapacity,
                              int32_t* ArcFlow, const int32_t* ArcHead,
                              const int32_t* FirstArc, const int32_t* Source,
                              const int32_t* Sink);

/* ======================================================================== */
/* Dense linear algebra                                                      */
/* ======================================================================== */

/* Ordinal 8. Solves A x = b by LU decomposition with scaled partial pivoting
 * and returns det(A): the permutation's sign times the pivots, multiplied in
 * row order (an exactly zero pivot counts as 1.0e-40, so other singular
 * matrices give a tiny result and a huge or non-finite x, not a failure).
 *   n  in   order of the system, read once; n <= 0 is the empty system:
 *           returns 1.0, reads nothing from A or b and writes nothing
 *   A  in   n * n coefficients, row-major: A[i*n + j] is row i, column j
 *   b  in   n right-hand sides
 *   x  out  n solutions; all inputs are copied first, so x may be b or A
 * Failures: 0.0 when some row of A has no entry of magnitude above zero (the
 * report "Singular matrix in LUdcmp" is printed on stdout first), NaN when
 * storage cannot be obtained (n too large); x is untouched on both. */
ORV_API double LESolve(const int32_t* n, const double* A, const double* b, double* x);

/* ======================================================================== */
/* Linear programming: maximise c.x subject to A x = b, x >= 0. A is stored  */
/* by columns, m rows by n + m columns: A[j*m + i] is row i of column j; the */
/* last m columns are the artificial ones. Base holds one flag per variable. */
/* ======================================================================== */

/* Ordinal 11. Solves a whole LP with big-M artificial variables: the costs
 * n+i are set to -M, M = n * max(1000000, largest c[j]), and the artificial
 * variables form the starting basis. Stage one makes at most 3m+1
 * iterations. Stage two ends with status 5 when it meets a basis a second
 * time (the method is cycling), at the latest after C(n, m) iterations;
 * Base is then a basis of the cycle, SolB[0..m-1], ReducedCost and Tableau
 * its values, and Iter the changes of basis that led to it.
 *   n           in      structural variables, 0..ORV_SIMPLEX_MAX_COLUMNS
 *                       (else 6)
 *   m           in      constraints, >= 0 (else 6)
 *   c           in/out  n + m costs; entries n..n+m-1 are set to -M
 *   Base        out     n + m + 1 bytes: n + m basis flags (1 basic), then
 *                       Base[n+m] = 255, an end mark nothing reads
 *   A           in/out  m * (n + m), artificial columns 0 on entry; their
 *                       diagonal is set to +-1 (the sign of b[i])
 *   b           in      m right-hand sides, any sign
 *   Tableau     out     m * (n + m), the columns of B^-1 A
 *   ReducedCost out     n + m reduced costs
 *   SolB        out     m basic values in basis order, then the objective;
 *                       SolB[m] is written only at the finish (status 0, or
 *                       1 or 7 met there)
 *   Iter        out     changes of basis made (one less at status 3 and 5)
 * Returns an ORV_SIMPLEX_* status (0..7, see above). On 6 nothing is written;
 * on 7 nothing is written if the storage runs out before the first
 * iteration, else the outputs hold the solve as far as it went. A basis
 * matrix with an all-zero row is singular (1 or 4; LUdcmp's report printed).
 * An infeasible problem usually ends with status 0 and an artificial
 * variable basic at a positive value: check Base[n..n+m-1]. */
ORV_API int32_t Simplex(const int32_t* n, const int32_t* m, double* c, uint8_t* Base,
                        double* A, const double* b, double* Tableau, double* ReducedCost,
                        double* SolB, int32_t* Iter);

/* Ordinal 7. One iteration of a two-phase revised simplex per call; the host
 * keeps Base, Phase and Iter between calls.
 *   n, m        in      structural variables and constraints, >= 0,
 *                       n + m <= INT32_MAX (else 6)
 *   c           in      n + m costs of the current phase
 *   Base        in/out  n + m flags (no end mark), exactly m nonzero (else 6)
 *   A           in      m * (n + m), artificial columns included
 *   b           in      m right-hand sides
 *   Phase       in/out  0 in phase one, nonzero in phase two; set to 1 on 3
 *   Tableau     out     m * (n + m), B^-1 times every column of A
 *   Z           out     objective value of the current basis
 *   Iter        in/out  raised by one on codes 3 and 5 (wrapping as int32)
 *   ReducedCost out     n + m reduced costs, 0.0 for basic variables
 * Tableau, ReducedCost and Z describe the basis Base held on entry.
 * Returns an ORV_ITER_* code (0..7, see above); on 1, 6 and 7 nothing is
 * written. A basis matrix with an all-zero row gives 1 (LUdcmp's report
 * printed). */
ORV_API int32_t IterSimplex2(const int32_t* n, const int32_t* m, const double* c,
                             uint8_t* Base, const double* A, const double* b,
                             uint8_t* Phase, double* Tableau, double* Z, int32_t* Iter,
                             double* ReducedCost);

/* ======================================================================== */
/* Single-machine sequencing. Argument order and numbering base differ per   */
/* export and are stated with each.                                          */
/* ======================================================================== */

/* Ordinal 15. Quicksort of a stretch of reals that repeats every exchange on
 * a companion array (fill it with 0, 1, 2, ... to learn where each value
 * came from). Not stable; the arrangement of equal values is fixed.
 *   values     in/out  reals; values[low..high] sorted ascending
 *   low        in      first index of the stretch, counted from values[0]
 *   high       in      last index of the stretch (included)
 *   companion  in/out  integers; companion[low..high] exchanged with values
 * Nothing outside the stretch is read or written; low >= high does nothing.
 * Cannot fail. */
ORV_API void sortdll(double* values, const int32_t* low, const int32_t* high,
                     int32_t* companion);

/* Ordinal 1. Critical-ratio sequence, jobs numbered from 0: at each position
 * the job with the smallest (due date - t) / processing time goes next, t
 * being the time so far; equal ratios go to the job standing first in the
 * working sequence.
 *   n         in   job count; n <= 0 writes nothing
 *   DueDate   in   n due dates, by job number
 *   ProcTime  in   n processing times, by job number
 *   Sequence  out  n job numbers (0..n-1) in processing order
 * Cannot fail. */
ORV_API void CoCr(const int32_t* n, const double* DueDate, const double* ProcTime,
                  int32_t* Sequence);

/* Ordinal 2. Weighted-tardiness dispatch heuristic, jobs numbered from 0.
 *   n         in      job count
 *   ProcTime  in      n processing times, by job number
 *   DueDate   in      n due dates, by job number
 *   Weight    in      n weights, by job number
 *   Sequence  in/out  n job numbers: a starting arrangement of 0..n-1 (it
 *                     settles ties), rewritten with the sequence built
 * Sequence is left as given when n <= 1, when it holds a job number outside
 * 0..n-1, or when working storage cannot be obtained. */
ORV_API void CoSoHo(const int32_t* n, const double* ProcTime, const double* DueDate,
                    const double* Weight, int32_t* Sequence);

/* Ordinal 4. Statistics of a sequence, jobs numbered from 0.
 *   JobData  in   n + 1 integers: n (1..ORV_ESTSEC_MAX_JOBS), then the job
 *                 numbers (0..n-1) in processing order
 *   Times    in   3n reals: due dates by job, a block of n that is not read,
 *                 processing times by job
 *   Out      out  3n + 7 reals: lateness, tardiness and completion time by
 *                 position, then mean lateness, mean tardiness, largest
 *                 tardiness, mean completion time, total tardiness, total
 *                 lateness, largest lateness
 * Returns 1, or 0 with nothing written (n outside 1..ORV_ESTSEC_MAX_JOBS, or a
 * job number outside 0..n-1; repeated job numbers are allowed and counted
 * twice). */
ORV_API orv_bool EstSec(const int32_t* JobData, const double* Times, double* Out);

/* Ordinal 14. Weighted-tardiness sequence by a backward rule and pairwise
 * interchange, jobs and positions numbered from 1: element 0 of every array
 * is neither read nor written.
 *   n         in   job count, 0..ORV_ATRAD_MAX_JOBS
 *   DueDate   in   n + 1 reals, due dates of jobs 1..n
 *   ProcTime  in   n + 1 reals, processing times of jobs 1..n
 *   Weight    in   n + 1 reals, weights of jobs 1..n
 *   Sequence  out  n + 1 integers: jobs 1..n at positions 1..n (n = 0
 *                  writes nothing)
 * Returns 1, or 0 with nothing written (n outside 0..ORV_ATRAD_MAX_JOBS or no
 * storage). */
ORV_API orv_bool atrad(const int32_t* n, const double* DueDate, const double* ProcTime,
                       const double* Weight, int32_t* Sequence);

/* ======================================================================== */
/* Function-pointer types, for hosts that load the library at run time      */
/* (dlopen/dlsym, LoadLibrary/GetProcAddress) instead of linking it.         */
/* ======================================================================== */

typedef orv_bool (*orv_IniciaMT_fn)(void);
typedef double (*orv_RanMT_fn)(void);
typedef double (*orv_UnifMT_fn)(const double* a, const double* b);
typedef double (*orv_TriaMT_fn)(const double* a, const double* b, const double* c);
typedef orv_bool (*orv_Dijkstra_fn)(const int32_t* NodeCount, const int32_t* Source,
                                    const int32_t* ArcWeight, const int32_t* ArcHead,
                                    const int32_t* FirstArc, int32_t* PermanentCount,
                                    uint8_t* Permanent, int32_t* Label, int32_t* Pred);
typedef orv_bool (*orv_Prim_fn)(const int32_t* NodeCount, const int32_t* Source,
                                const int32_t* ArcWeight, const int32_t* ArcHead,
                                const int32_t* FirstArc, int32_t* PermanentCount,
                                uint8_t* Permanent, int32_t* Label, int32_t* Pred);
typedef int32_t (*orv_FordFulkerson_fn)(const int32_t* NodeCount, const int32_t* ArcCapacity,
                                        int32_t* ArcFlow, const int32_t* ArcHead,
                                        const int32_t* FirstArc, const int32_t* Source,
                                        const int32_t* Sink);
typedef double (*orv_LESolve_fn)(const int32_t* n, const double* A, const double* b, double* x);
typedef int32_t (*orv_Simplex_fn)(const int32_t* n, const int32_t* m, double* c, uint8_t* Base,
                                  double* A, const double* b, double* Tableau,
                                  double* ReducedCost, double* SolB, int32_t* Iter);
typedef int32_t (*orv_IterSimplex2_fn)(const int32_t* n, const int32_t* m, const double* c,
                                       uint8_t* Base, const double* A, const double* b,
                                       uint8_t* Phase, double* Tableau, double* Z,
                                       int32_t* Iter, double* ReducedCost);
typedef void (*orv_sortdll_fn)(double* values, const int32_t* low, const int32_t* high,
                               int32_t* companion);
typedef void (*orv_CoCr_fn)(const int32_t* n, const double* DueDate, const double* ProcTime,
                            int32_t* Sequence);
typedef void (*orv_CoSoHo_fn)(const int32_t* n, const double* ProcTime, const double* DueDate,
                              const double* Weight, int32_t* Sequence);
typedef orv_bool (*orv_EstSec_fn)(const int32_t* JobData, const double* Times, double* Out);
typedef orv_bool (*orv_atrad_fn)(const int32_t* n, const double* DueDate,
                                 const double* ProcTime, const double* Weight,
                                 int32_t* Sequence);

#ifdef __cplusplus
}
#endif

#endif /* ORVANE_H */
