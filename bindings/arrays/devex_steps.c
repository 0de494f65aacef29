/* The steps of the two-phase driver in a loop around IterSimplex2 (see
 * orvane_devex_steps.h). Every choice repeats, operation for operation, what
 * the host's own array code would compute: the same rounded operations in the
 * same order, so that the two make the same choices to the last bit. */
#include "orvane_devex_steps.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

/* The seen bases of a phase: each one's hash, and the change of basis that
 * followed it, so that a repeated hash can be checked exactly by undoing the
 * changes since. */
typedef struct {
  uint64_t hash;
  int32_t entering, leaving;
} Visit;

struct OrvaneDevexSteps {
  orv_IterSimplex2_fn iterate;
  const int32_t* n_ref;
  const int32_t* m_ref;
  const double* cost;
  uint8_t* base;
  const double* A;
  const double* b;
  uint8_t* phase;
  double* tableau;
  double* z;
  int32_t* iterations;
  double* reduced;
  double* values;
  double opt_tol, pivot_tol, feas_tol;
  int32_t resolve_every;
  int32_t n, m;

  double* weights;       /* n + m devex reference weights */
  uint8_t* before;       /* n + m: Base before the export's call */
  uint8_t* replay;       /* n + m: a seen basis rebuilt, to compare */
  int32_t* basic;        /* m basic columns, in basis order */
  int32_t* rows;         /* m rows that can pivot */
  double* basic_values;  /* m */

  Visit* visits;
  int64_t visit_count, visit_capacity;
  int64_t* table; /* open addressing: visit index + 1, 0 empty */
  int64_t table_size;
  uint64_t hash; /* of the basis in Base */

  int32_t since_solve;
  int32_t pending; /* the entering column awaiting its values, or -1 */
};

/* A fixed pseudo-random key per column; a basis hashes to the exclusive or of
 * its columns' keys, so a change of basis updates it in two operations. */
static uint64_t column_key(int32_t j) {
  uint64_t x = (uint64_t)j + 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

void OrvaneDevexFree(OrvaneDevexSteps* s) {
  if (!s) return;
  free(s->weights);
  free(s->before);
  free(s->replay);
  free(s->basic);
  free(s->rows);
  free(s->basic_values);
  free(s->visits);
  free(s->table);
  free(s);
}

OrvaneDevexSteps* OrvaneDevexCreate(orv_IterSimplex2_fn iterate, const int32_t* n,
                                    const int32_t* m, const double* cost, uint8_t* base,
                                    const double* A, const double* b, uint8_t* phase,
                                    double* tableau, double* z, int32_t* iterations,
                                    double* reduced, double* values, double opt_tol,
                                    double pivot_tol, double feas_tol,
                                    int32_t resolve_every) {
  if (!iterate || !n || !m || !cost || !base || !A || !b || !phase || !tableau || !z ||
      !iterations || !reduced || !values || *n < 0 || *m < 1 ||
      (int64_t)*n + *m > INT32_MAX || resolve_every < 1) {
    return NULL;
  }
  OrvaneDevexSteps* s = calloc(1, sizeof *s);
  if (!s) return NULL;
  s->iterate = iterate;
  s->n_ref = n, s->m_ref = m;
  s->cost = cost, s->base = base, s->A = A, s->b = b, s->phase = phase;
  s->tableau = tableau, s->z = z, s->iterations = iterations, s->reduced = reduced;
  s->values = values;
  s->opt_tol = opt_tol, s->pivot_tol = pivot_tol, s->feas_tol = feas_tol;
  s->resolve_every = resolve_every;
  s->n = *n, s->m = *m;
  size_t columns = (size_t)s->n + (size_t)s->m;
  s->weights = malloc(columns * sizeof(double));
  s->before = malloc(columns);
  s->replay = malloc(columns);
  s->basic = malloc((size_t)s->m * sizeof(int32_t));
  s->rows = malloc((size_t)s->m * sizeof(int32_t));
  s->basic_values = malloc((size_t)s->m * sizeof(double));
  if (!s->weights || !s->before || !s->replay || !s->basic || !s->rows || !s->basic_values) {
    OrvaneDevexFree(s);
    return NULL;
  }
  for (size_t j = 0; j < columns; ++j) {
    s->weights[j] = 1.0;
    if (base[j]) s->hash ^= column_key((int32_t)j);
  }
  s->since_solve = resolve_every; /* the first step solves */
  s->pending = -1;
  return s;
}

/* Doubles the visits and the table when the table would be half full. */
static int make_room(OrvaneDevexSteps* s) {
  if (s->visit_count < s->visit_capacity && 2 * (s->visit_count + 1) <= s->table_size) {
    return 1;
  }
  int64_t capacity = s->visit_capacity ? 2 * s->visit_capacity : 256;
  Visit* visits = realloc(s->visits, (size_t)capacity * sizeof(Visit));
  if (!visits) return 0;
  s->visits = visits;
  s->visit_capacity = capacity;
  int64_t size = 2 * capacity;
  int64_t* table = calloc((size_t)size, sizeof(int64_t));
  if (!table) return 0;
  for (int64_t k = 0; k < s->visit_count; ++k) {
    int64_t slot = (int64_t)(s->visits[k].hash & (uint64_t)(size - 1));
    while (table[slot]) slot = (slot + 1) & (size - 1);
    table[slot] = k + 1;
  }
  free(s->table);
  s->table = table;
  s->table_size = size;
  return 1;
}

/* Whether visit k's basis is the one in Base: undo the changes made since (a
 * visit whose step ended the run, and was run again, made none). */
static int same_basis(OrvaneDevexSteps* s, int64_t k) {
  size_t columns = (size_t)s->n + (size_t)s->m;
  memcpy(s->replay, s->base, columns);
  for (int64_t t = s->visit_count - 1; t >= k; --t) {
    if (s->visits[t].entering < 0) continue;
    s->replay[s->visits[t].entering] = 0;
    s->replay[s->visits[t].leaving] = 1;
  }
  return memcmp(s->replay, s->base, columns) == 0;
}

/* Records the basis in Base; 0 if it was seen before, -1 without storage. */
static int visit(OrvaneDevexSteps* s) {
  if (!make_room(s)) return -1;
  int64_t mask = s->table_size - 1;
  int64_t slot = (int64_t)(s->hash & (uint64_t)mask);
  for (; s->table[slot]; slot = (slot + 1) & mask) {
    int64_t k = s->table[slot] - 1;
    if (s->visits[k].hash == s->hash && same_basis(s, k)) return 0;
  }
  s->table[slot] = s->visit_count + 1;
  s->visits[s->visit_count].hash = s->hash;
  s->visits[s->visit_count].entering = s->visits[s->visit_count].leaving = -1;
  ++s->visit_count;
  return 1;
}

/* The basic columns in index order, which is the order of the basis
 * positions; 0 unless there are exactly m (a pretend export may accept a Base
 * that IterSimplex2 refuses). Most flags are 0: eight are tested at once. */
static int list_basic(OrvaneDevexSteps* s) {
  const size_t columns = (size_t)s->n + (size_t)s->m;
  int32_t count = 0;
  size_t j = 0;
  for (; j + 8 <= columns; j += 8) {
    uint64_t eight;
    memcpy(&eight, s->base + j, sizeof eight);
    if (!eight) continue;
    for (size_t k = j; k < j + 8; ++k) {
      if (!s->base[k]) continue;
      if (count == s->m) return 0;
      s->basic[count++] = (int32_t)k;
    }
  }
  for (; j < columns; ++j) {
    if (!s->base[j]) continue;
    if (count == s->m) return 0;
    s->basic[count++] = (int32_t)j;
  }
  return count == s->m;
}

/* The entering column: the largest r * r / weight over r > opt_tol, or -1. */
static int32_t price(const OrvaneDevexSteps* s) {
  int32_t best = -1;
  double top = 0.0;
  for (int32_t j = 0; j < s->n; ++j) {
    double r = s->reduced[j];
    if (!(r > s->opt_tol)) continue;
    double gain = r * r;
    gain /= s->weights[j];
    if (best < 0 || isnan(gain) || gain > top) {
      best = j, top = gain;
      if (isnan(gain)) return j;
    }
  }
  return best;
}

/* The basis position that leaves when `column` enters (step 5 of the header),
 * or -1. */
static int32_t leaving_position(OrvaneDevexSteps* s, const double* column) {
  const int32_t m = s->m;
  /* The largest magnitude, NaN first, as the host's argmax takes it. */
  double big = fabs(column[0]);
  if (!isnan(big)) {
    for (int32_t i = 1; i < m; ++i) {
      double v = fabs(column[i]);
      if (isnan(v)) {
        big = v;
        break;
      }
      if (v > big) big = v;
    }
  }
  double threshold = s->pivot_tol * (big > 1.0 ? big : 1.0);
  int32_t count = 0;
  for (int32_t i = 0; i < m; ++i) {
    if (column[i] > threshold) s->rows[count++] = i;
  }
  if (count == 0) return -1;
  /* The step: the smallest ratio, NaN first. */
  int32_t least = 0;
  double step = (s->basic_values[s->rows[0]] + s->feas_tol) / column[s->rows[0]];
  if (!isnan(step)) {
    for (int32_t k = 1; k < count; ++k) {
      int32_t i = s->rows[k];
      double ratio = (s->basic_values[i] + s->feas_tol) / column[i];
      if (isnan(ratio)) {
        step = ratio, least = k;
        break;
      }
      if (ratio < step) step = ratio, least = k;
    }
  }
  /* Among the rows that reach the step, the largest pivot. */
  int32_t chosen = -1;
  double top = 0.0;
  for (int32_t k = 0; k < count; ++k) {
    int32_t i = s->rows[k];
    if (!(s->basic_values[i] <= step * column[i])) continue;
    if (chosen < 0 || column[i] > top) chosen = i, top = column[i];
  }
  return chosen >= 0 ? chosen : s->rows[least];
}

/* The change of basis at `position` for column `entering`: flags, values and
 * devex weights. */
static void change_basis(OrvaneDevexSteps* s, int32_t entering, int32_t position) {
  const int32_t n = s->n, m = s->m;
  const double* column = s->tableau + (size_t)entering * (size_t)m;
  const int32_t leaving = s->basic[position];
  s->base[leaving] = 0;
  s->base[entering] = 1;
  s->visits[s->visit_count - 1].entering = entering;
  s->visits[s->visit_count - 1].leaving = leaving;
  s->hash ^= column_key(leaving) ^ column_key(entering);

  const double pivot = column[position];
  const double step = s->basic_values[position] / pivot;
  for (int32_t i = 0; i < m; ++i) {
    double moved = column[i] * step;
    s->values[s->basic[i]] = s->basic_values[i] - moved;
  }
  s->values[leaving] = 0.0;
  s->values[entering] = step;

  /* Devex: each structural weight grows to its pivot-row ratio squared times
   * the entering weight (read once: the loop may change it, a NaN); the
   * leaving column takes the entering weight over the pivot squared, at least
   * 1. Zero entries are not skipped: the test costs more in mispredicted
   * branches than their divisions. */
  const double entering_weight = s->weights[entering];
  const double* row = s->tableau + position;
  double* weights = s->weights;
  for (int32_t j = 0; j < n; ++j) {
    double ratio = row[(size_t)j * (size_t)m] / pivot;
    ratio = ratio * ratio;
    ratio = ratio * entering_weight;
    double w = weights[j];
    /* The maximum, NaN if either is: without branches, so that it vectorises. */
    int take = (ratio > w) | (ratio != ratio);
    take &= w == w;
    weights[j] = take ? ratio : w;
  }
  double leaving_weight = s->weights[entering] / (pivot * pivot);
  s->weights[leaving] = 1.0 > leaving_weight ? 1.0 : leaving_weight;
}

int32_t OrvaneDevexRun(OrvaneDevexSteps* s, int64_t* calls, int64_t max_calls,
                       int64_t* changes, int32_t* detail) {
  if (!s || !calls || !changes || !detail) return ORVA_STEPS_BAD_CALL;
  const int32_t n = s->n, m = s->m;
  const size_t columns = (size_t)n + (size_t)m;
  *detail = 0;
  for (;;) {
    int32_t entering = s->pending;
    s->pending = -1;
    if (entering < 0) {
      if (*calls >= max_calls) return ORVA_STEPS_CALL_LIMIT;
      int seen = visit(s);
      if (seen < 0) return ORVA_STEPS_NO_MEMORY;
      if (seen == 0) return ORVA_STEPS_CYCLING;
      memcpy(s->before, s->base, columns);
      int32_t code = s->iterate(s->n_ref, s->m_ref, s->cost, s->base, s->A, s->b, s->phase,
                                s->tableau, s->z, s->iterations, s->reduced);
      ++*calls;
      *detail = code;
      if (code == ORV_ITER_SINGULAR || code == ORV_ITER_NO_STORAGE ||
          code == ORV_ITER_REFUSED) {
        return ORVA_STEPS_EXPORT_FAILED;
      }
      if (code == ORV_ITER_OPTIMAL || code == ORV_ITER_INFEASIBLE ||
          code == ORV_ITER_PHASE_ONE_DONE) {
        return ORVA_STEPS_PHASE_ENDS;
      }
      entering = price(s);
      if (entering < 0) {
        memcpy(s->base, s->before, columns); /* a step on a reduced cost that is noise */
        return ORVA_STEPS_PHASE_ENDS;
      }
      if (code == ORV_ITER_UNBOUNDED) {
        /* The export's own entering column has no positive entry: a ray. */
        int32_t own = 0;
        for (int32_t j = 0; j < n; ++j) {
          if (s->base[j] && !s->before[j]) {
            own = j;
            break;
          }
        }
        memcpy(s->base, s->before, columns);
        *detail = own;
        return ORVA_STEPS_UNBOUNDED;
      }
      memcpy(s->base, s->before, columns);
      if (s->since_solve >= s->resolve_every) {
        s->pending = entering;
        s->since_solve = 0;
        return ORVA_STEPS_NEED_VALUES;
      }
    }
    if (!list_basic(s)) return ORVA_STEPS_BAD_CALL;
    for (int32_t i = 0; i < m; ++i) s->basic_values[i] = s->values[s->basic[i]];
    const double* column = s->tableau + (size_t)entering * (size_t)m;
    int32_t position = leaving_position(s, column);
    if (position < 0) {
      *detail = entering;
      return ORVA_STEPS_UNBOUNDED;
    }
    change_basis(s, entering, position);
    ++*changes;
    ++s->since_solve;
  }
}
