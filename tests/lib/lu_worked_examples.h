// Small systems worked out by hand, checked both on LUdcmp (pivots, parity,
// factors) and through LESolve (determinant, solution, the host's arrays).
#ifndef ORVANE_TESTS_LIB_LU_WORKED_EXAMPLES_H
#define ORVANE_TESTS_LIB_LU_WORKED_EXAMPLES_H

#include <cmath>
#include <cstdint>
#include <vector>

namespace lutest {

struct WorkedExample {
  const char* name;
  int32_t n;
  std::vector<double> a;  // row-major
  std::vector<int32_t> pivotRows;
  double parity;
  double determinant;
  std::vector<double> b, x;  // x exact
};

inline const std::vector<WorkedExample>& WorkedExamples() {
  // The double two units in the last place below 4.0.
  static const double twoUlpBelow4 = std::nextafter(std::nextafter(4.0, 0.0), 0.0);
  static const std::vector<WorkedExample> cases = {
      {"one by one", 1, {4.0}, {0}, 1.0, 4.0, {2.0}, {0.5}},
      {"exchange", 2, {0, 1, 1, 0}, {1, 1}, -1.0, -1.0, {3, 5}, {5, 3}},
      {"tie keeps row 0", 2, {2, 1, 4, 3}, {0, 1}, 1.0, 2.0, {3, 7}, {1, 1}},
      {"zero pivot becomes 1e-40", 2, {1, 2, 2, 4}, {0, 1}, 1.0, 1.0e-40, {1, 1}, {2e40, -1e40}},
      // -0.0 - 1 * 0.0 leaves a pivot of -0.0, replaced like +0.0.
      {"negative zero pivot", 2, {1, 0, 1, -0.0}, {0, 1}, 1.0, 1.0e-40, {1, 1}, {1, 0}},
      {"three by three",
       3,
       {2, 1, 1, 4, 3, 3, 8, 7, 9},
       {0, 2, 2},
       -1.0,
       twoUlpBelow4,
       {4, 10, 24},
       {1, 1, 1}},
  };
  return cases;
}

}  // namespace lutest

#endif
