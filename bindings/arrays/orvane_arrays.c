/* The fills call the exports themselves, not the generator beneath them: the
 * values are then those of single calls by construction, and the companion
 * needs nothing of the library but its public interface. */
#include "orvane_arrays.h"

#include "orvane.h"

void FillRanMT(int64_t count, double* out) {
  for (int64_t k = 0; k < count; ++k) out[k] = RanMT();
}

void FillUnifMT(int64_t count, const double* a, int64_t a_step, const double* b,
                int64_t b_step, double* out) {
  for (int64_t k = 0; k < count; ++k) out[k] = UnifMT(a + k * a_step, b + k * b_step);
}

void FillTriaMT(int64_t count, const double* a, int64_t a_step, const double* b,
                int64_t b_step, const double* c, int64_t c_step, double* out) {
  for (int64_t k = 0; k < count; ++k) {
    out[k] = TriaMT(a + k * a_step, b + k * b_step, c + k * c_step);
  }
}
