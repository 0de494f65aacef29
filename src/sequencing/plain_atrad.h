// atrad as plainly as its rules read, numbered from 1: every candidate is
// rebuilt in full from the accepted sequence and summed from position 1 by
// a total that takes its own copy of the sequence. The plain reference of
// the interchange search (sequencing/interchange_search.h) and of the
// backward rule: the oracle of the tests and fuzz targets and the plain peer
// of the benchmark. Not compiled into the library.
#ifndef ORVANE_SEQUENCING_PLAIN_ATRAD_H
#define ORVANE_SEQUENCING_PLAIN_ATRAD_H

#include <cstdint>
#include <vector>

namespace orvane {
namespace plain {

using Reals = std::vector<double>;

inline double TarPond(int32_t n, std::vector<int64_t> s, const Reals& p, const Reals& w,
                      const Reals& d) {
  double t = 0, total = 0;
  for (int32_t i = 1; i <= n; i++) {
    t = t + p[s[i]];
    double late = t - d[s[i]];
    if (late > 0) total = total + late * w[s[i]];
  }
  return total;
}

inline void SecRegresiva(int32_t n, const Reals& d, const Reals& p, const Reals& w,
                         std::vector<int32_t>& s) {
  std::vector<int64_t> list(n + 1);
  Reals cf(n + 1);
  double T = 0;
  for (int32_t i = 1; i <= n; i++) {
    list[i] = i;
    T = T + p[i];
  }
  int32_t m = n;
  while (m > 0) {
    for (int32_t k = 1; k <= m; k++) {
      cf[k] = 0;
      if (T > d[list[k]]) cf[k] = (T - d[list[k]]) * w[list[k]];
    }
    int32_t pick = 1;
    double least = cf[1];
    for (int32_t k = 1; k <= m; k++) {
      if ((cf[k] == least && p[list[k]] > p[list[pick]]) || least > cf[k]) {
        pick = k;
        least = cf[k];
      }
    }
    int64_t c = list[pick];
    s[m] = static_cast<int32_t>(c);
    m = m - 1;
    for (int32_t l = pick; l <= m; l++) list[l] = list[l + 1];
    T = T - p[c];
  }
}

// The interchange search from the sequence s[1..n] as given.
inline void Interchange(int32_t n, const Reals& d, const Reals& p, const Reals& w,
                        std::vector<int32_t>& s) {
  std::vector<int64_t> sec1(n + 1);
  for (int32_t i = 1; i <= n; i++) sec1[i] = s[i];
  double best = TarPond(n, sec1, p, w, d);
  int32_t a = n - 1, b = n;
  while (a > 0) {
    int32_t c = b - a;
    for (int32_t i = 1; i <= n; i++) sec1[i] = s[i];
    sec1[b] = s[c];
    sec1[c] = s[b];
    double v = TarPond(n, sec1, p, w, d);
    if (best > v) {
      best = v;
      for (int32_t i = 1; i <= n; i++) s[i] = static_cast<int32_t>(sec1[i]);
      a = n - 1;
      b = n;
    } else {
      b = b + 1;
      if (b > n) {
        a = a - 1;
        b = a + 1;
      }
    }
  }
}

inline bool Atrad(int32_t n, const Reals& d, const Reals& p, const Reals& w,
                  std::vector<int32_t>& s) {
  if (n > 50 || n < 0) return false;
  SecRegresiva(n, d, p, w, s);
  Interchange(n, d, p, w, s);
  return true;
}

}  // namespace plain
}  // namespace orvane

#endif
