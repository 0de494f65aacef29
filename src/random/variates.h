// Variates on an interval, each drawn with exactly one uniform from the
// shared generator. Operation orders are fixed so results agree to the bit.
#ifndef ORVANE_RANDOM_VARIATES_H
#define ORVANE_RANDOM_VARIATES_H

namespace orvane {

// a + (b - a) * u: first b - a, then the product, then the sum.
double UniformVariate(double a, double b, double u);

// Inverse of the triangular distribution on [0, 1] with mode c, scaled to
// [a, b]. The only branch is u < c; a NaN c takes the second formula.
double TriangularVariate(double a, double b, double c, double u);

}  // namespace orvane

#endif
