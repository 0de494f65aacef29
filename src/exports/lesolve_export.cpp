// LESolve: the dense linear system A x = b of the host, solved by LUdcmp.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "exports/boundary.h"
#include "lib/ludcmp.h"
#include "lib/matrix.h"
#include "lib/vector.h"
#include "orvane.h"

using namespace orvane;

extern "C" ORV_API double LESolve(const int32_t* n, const double* A, const double* b, double* x) {
  const double singular = 0.0;
  const double noStorage = std::numeric_limits<double>::quiet_NaN();
  return GuardExport(singular, noStorage, [&]() -> double {
    const int32_t order = *n;    // read once
    if (order <= 0) return 1.0;  // the empty system: nothing read or written

    // Every input is copied before x is written, so x may be A or b. The
    // copy of A is the one working matrix of the call, factorised in place,
    // and its block carries the elimination's working storage: one large
    // block per call. A block obtained fresh from the system costs a page
    // fault per page; one block that the allocator can keep between calls
    // costs none (several, freed together, exceed what it keeps).
    const EliminationSchedule schedule = DefaultEliminationSchedule(order);
    Matrix<double> a(order, order, LUdcmp::workDoubles(order, schedule, nullptr));
    Vector<double> vb(order);
    Vector<double> vx(order);
    for (int32_t i = 0; i < order; ++i) {
      vb[i] = b[i];
      // 64-bit offset: i * order exceeds 32 bits long before memory runs out.
      const double* rowOfA = A + static_cast<std::ptrdiff_t>(i) * order;
      double* row = a[i];
      for (int32_t j = 0; j < order; ++j) row[j] = rowOfA[j];
    }

    LUdcmp alu(std::move(a), schedule);
    alu.solve(vb, vx);
    const double determinant = alu.determinant();
    for (int32_t i = 0; i < order; ++i) x[i] = vx[i];
    return determinant;
  });
}
