/* The public header as a strict C99 or C11 host uses it, compiled with
 * -pedantic -Werror: the result codes are case labels (two equal labels
 * would not compile), every export converts to its function-pointer type
 * (a mismatch would not compile either), and the version macros work in #if.
 * Run, it feeds refused calls through the switches. Returns 0, or the number
 * of the first check that failed. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "orvane.h"

#if !defined(ORVANE_VERSION_MAJOR) || ORVANE_VERSION_MAJOR < 1 || ORVANE_VERSION_MINOR < 0 || \
    ORVANE_VERSION_PATCH < 0
#error "version macros missing or not usable in #if"
#endif

static const char* simplex_status(int32_t status) {
  switch (status) {
    case ORV_SIMPLEX_OPTIMAL: return "optimal";
    case ORV_SIMPLEX_SINGULAR_STAGE1: return "singular in stage one";
    case ORV_SIMPLEX_UNBOUNDED: return "unbounded";
    case ORV_SIMPLEX_ARTIFICIAL_BASIC: return "artificial basic";
    case ORV_SIMPLEX_SINGULAR_STAGE2: return "singular in stage two";
    case ORV_SIMPLEX_ITERATION_LIMIT: return "iteration limit";
    case ORV_SIMPLEX_REFUSED: return "refused";
    case ORV_SIMPLEX_NO_STORAGE: return "no storage";
    default: return "?";
  }
}

static const char* iter_code(int32_t code) {
  switch (code) {
    case ORV_ITER_OPTIMAL: return "optimal";
    case ORV_ITER_SINGULAR: return "singular";
    case ORV_ITER_INFEASIBLE: return "infeasible";
    case ORV_ITER_PHASE_ONE_DONE: return "phase one done";
    case ORV_ITER_UNBOUNDED: return "unbounded";
    case ORV_ITER_PIVOTED: return "pivoted";
    case ORV_ITER_REFUSED: return "refused";
    case ORV_ITER_NO_STORAGE: return "no storage";
    default: return "?";
  }
}

static const char* flow_result(int32_t value) {
  switch (value) {
    case ORV_FLOW_REFUSED: return "refused";
    case ORV_FLOW_NO_STORAGE: return "no storage";
    default: return value >= 0 ? "flow" : "?";
  }
}

/* Each export through its function-pointer type: the header's two
 * declarations of one export must agree. */
static int every_export_has_its_pointer_type(void) {
  int count = 0;
#define ORV_EXPORT(name, ordinal)              \
  {                                            \
    orv_##name##_fn pointer = &name;           \
    count += pointer != NULL && (ordinal) > 0; \
  }
#include "orvane_exports.inc"
#undef ORV_EXPORT
  return count;
}

int main(void) {
  int32_t n = -1, m = 0, iter = 0, node = 0, flow = 0;
  double none = 0.0;
  uint8_t flag = 0;
  char version[32];

  if (strcmp(simplex_status(Simplex(&n, &m, &none, &flag, &none, &none, &none, &none, &none,
                                    &iter)),
             "refused") != 0)
    return 1;
  if (strcmp(iter_code(IterSimplex2(&n, &m, &none, &flag, &none, &none, &flag, &none, &none,
                                    &iter, &none)),
             "refused") != 0)
    return 2;
  n = 0;
  if (strcmp(flow_result(FordFulkerson(&n, &flow, &flow, &node, &node, &node, &node)),
             "refused") != 0)
    return 3;
  if (every_export_has_its_pointer_type() != ORVANE_EXPORT_COUNT) return 4;
  snprintf(version, sizeof version, "%d.%d.%d", ORVANE_VERSION_MAJOR, ORVANE_VERSION_MINOR,
           ORVANE_VERSION_PATCH);
  if (strcmp(version, ORVANE_VERSION_STRING) != 0) return 5;
  printf("header usable from C (Orvane %s)\n", ORVANE_VERSION_STRING);
  return 0;
}
