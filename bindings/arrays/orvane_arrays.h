/*
 * orvane_arrays.h - arrays of random values from the Orvane generator.
 *
 * A small companion of the Orvane library (libOrvaneArrays.so,
 * OrvaneArrays.dll) for hosts that want many values at once. Each function
 * calls the generator export (RanMT, UnifMT or TriaMT) once per element, in
 * index order, so an array holds exactly the values that as many single calls
 * would have returned, and the shared stream advances by one word per value.
 * Draws before and after a fill interleave with it as with single calls.
 *
 * The rule of the generator exports holds here too: no two threads may draw
 * (or fill) at the same time.
 *
 * Parameter arrays are read with a step: element k uses a[k * a_step], so a
 * step of 0 repeats one value and a step of 1 walks a full array.
 * A count of 0 or less writes nothing.
 */
#ifndef ORVANE_ARRAYS_H
#define ORVANE_ARRAYS_H

#include <stdint.h>

#if defined(_WIN32)
#if defined(ORVANE_ARRAYS_BUILDING)
#define ORVA_API __declspec(dllexport)
#else
#define ORVA_API __declspec(dllimport)
#endif
#else
#define ORVA_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* out[k] = RanMT() for k = 0 .. count-1. */
ORVA_API void FillRanMT(int64_t count, double* out);

/* out[k] = UnifMT(&a[k * a_step], &b[k * b_step]). */
ORVA_API void FillUnifMT(int64_t count, const double* a, int64_t a_step, const double* b,
                         int64_t b_step, double* out);

/* out[k] = TriaMT(&a[k * a_step], &b[k * b_step], &c[k * c_step]); c is the
 * mode's fraction of [a, b], as TriaMT takes it. */
ORVA_API void FillTriaMT(int64_t count, const double* a, int64_t a_step, const double* b,
                         int64_t b_step, const double* c, int64_t c_step, double* out);

#ifdef __cplusplus
}
#endif

#endif
