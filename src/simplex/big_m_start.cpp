#include "simplex/basis.h"
#include "simplex/revised_simplex.h"

namespace orvane {

void IniciaSimplex(const int32_t* n, const int32_t* m, const double* b, double* A, double* c,
                   uint8_t* Base) {
  const int32_t nv = *n;
  const int32_t mv = *m;

  // Big-M: n times the largest of 1000000 and the structural costs, so that
  // no structural gain can pay for keeping an artificial variable.
  double cmax = 1000000.0;
  for (int32_t j = 0; j < nv; ++j) {
    if (c[j] > cmax) cmax = c[j];
    Base[j] = 0;
  }
  const double artificialCost = static_cast<double>(-nv) * cmax;

  double* artificialBlock = A + ColumnStart(nv, mv);
  for (int32_t i = 0; i < mv; ++i) {
    // The sign of the row's right-hand side keeps the starting value |b[i]|.
    artificialBlock[ColumnStart(i, mv) + i] = b[i] < 0 ? -1.0 : 1.0;
    c[nv + i] = artificialCost;
    Base[nv + i] = 1;
  }
  Base[static_cast<int64_t>(nv) + mv] = 255;
}

}  // namespace orvane
