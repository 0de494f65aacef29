// IniciaMT, RanMT, UnifMT, TriaMT: the generator's exports. None of them can
// fail or throw, so they need no guard.
#include "orvane.h"
#include "random/mersenne_twister.h"
#include "random/variates.h"

using namespace orvane;

extern "C" {

ORV_API orv_bool IniciaMT(void) {
  SeedMT(kDefaultSeedMT);
  return 1;
}

ORV_API double RanMT(void) { return DrawUniformMT(); }

ORV_API double UnifMT(const double* a, const double* b) {
  const double u = DrawUniformMT();
  return UniformVariate(*a, *b, u);
}

ORV_API double TriaMT(const double* a, const double* b, const double* c) {
  const double u = DrawUniformMT();
  return TriangularVariate(*a, *b, *c, u);
}

}  // extern "C"
