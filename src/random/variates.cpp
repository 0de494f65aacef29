/*
 * Maps one uniform u to a variate on [a, b]; the triangular case inverts on [0, 1], then scales
 * through UniformVariate.
 */
#include "random/variates.h"

#include <cmath>

namespace orvane {

double UniformVariate(double a, double b, double u) {
  const double width = b - a;
  const double offset = width * u;
  return a + offset;
}

double TriangularVariate(double a, double b, double c, double u) {
  double t;
  // For example, c = 0.5 and u = 0.18 give t = sqrt(0.09) = 0.3.
  if (c > u)
    t = std::sqrt(u * c);
  else
    t = 1.0 - std::sqrt((1.0 - u) * (1.0 - c));
  return UniformVariate(a, b, t);
}

}  // namespace orvane
