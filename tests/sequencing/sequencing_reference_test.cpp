// Every sequencing export against a plain, literal rendering of its rules
// (written here; atrad's in plain_atrad.h), bit for bit, on random job data
// drawn from small grids so that ties are everywhere; and atrad's interchange
// search at every lane width the processor has. The seed is printed;
// ORVANE_TEST_SEED replays a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "lib/vector.h"
#include "orvane.h"
#include "sequencing/interchange_search.h"
#include "sequencing/plain_atrad.h"
#include "support/widths.h"
#include "support/bits.h"
#include "support/seed.h"

namespace plain = orvane::plain;

namespace {

using Seq = std::vector<int32_t>;
using Reals = std::vector<double>;

// ---- Reference rules, as plain as they come --------------------------------

void RefSort(double* v, int32_t low, int32_t high, int32_t* c) {
  // Hoare-style partition around the value at the middle index; the companion moves with every
  // exchange, so it records the exact unstable order the library must reproduce. A NaN stops both
  // scans, because comparisons with NaN are false. Example {2, 1}: pivot 2, one exchange gives {1,
  // 2}, and neither half recurses.
  int32_t i = low, j = high;
  const double pivot = v[(low + high) / 2];
  do {
    while (pivot > v[i]) i++;
    while (v[j] > pivot) j--;
    if (i <= j) {
      std::swap(v[i], v[j]);
      std::swap(c[i], c[j]);
      i++;
      j--;
    }
  } while (i <= j);
  // Recurses on low..j first and then on i..high, nesting once per level; this is enough here
  // because stretches hold at most 300 values.
  if (low < j) RefSort(v, low, j, c);
  if (i < high) RefSort(v, i, high, c);
}

// Selection by critical ratio (d - t) / p, where t is the completion time so far. Only a strictly
// smaller ratio replaces the best, so ties go to the earlier working position. The exchange then
// reorders the remaining jobs, which changes later ties. The last position needs no choice.
void RefCoCr(int32_t n, const Reals& d, const Reals& p, Seq& s) {
  for (int32_t k = 0; k < n; k++) s[k] = k;
  double t = 0;
  for (int32_t i = 0; i <= n - 2; i++) {
    int32_t best = i;
    double bestRatio = (d[s[i]] - t) / p[s[i]];
    for (int32_t j = i + 1; j <= n - 1; j++) {
      double r = (d[s[j]] - t) / p[s[j]];
      if (bestRatio > r) {
        best = j;
        bestRatio = r;
      }
    }
    std::swap(s[i], s[best]);
    t = t + p[s[i]];
  }
}

// Builds the order from the back: each step ranks the first m working entries, moves the top
// priority into slot k, and adds its time to W, the time already placed. W + p[j] is then job j's
// completion if it were placed next. Late jobs get w / p, jobs due before the total P get the
// middle formula, and all others get 0.
void RefCoSoHo(int32_t n, const Reals& p, const Reals& d, const Reals& w, Seq& s) {
  // Zero or one job is left exactly as given, whatever the job number.
  if (n <= 1) return;
  Reals prio(n);
  Seq pos(n);
  double P = 0;
  for (int32_t j = 0; j < n; j++) P = P + p[j];
  double R = P, W = 0;
  int32_t m = n;
  for (int32_t k = n - 1; k >= 1; k--) {
    for (int32_t i = 0; i < m; i++) {
      int32_t j = s[i];
      if (W + p[j] >= d[j]) prio[i] = w[j] / p[j];
      else if (P > d[j]) prio[i] = (w[j] * (P - d[j])) / ((R - p[j]) * p[j]);
      else prio[i] = 0;
      pos[i] = i;
    }
    // Ascending sort carrying working positions, so pos[m - 1] is where the highest priority sits;
    // equal priorities resolve by RefSort's exchanges.
    RefSort(prio.data(), 0, m - 1, pos.data());
    std::swap(s[pos[m - 1]], s[k]);
    int32_t c = s[k];
    R = R - p[c];
    W = W + p[c];
    m = m - 1;
  }
  // Slot n - 1 was filled first, so the reversal puts the first chosen job at the front.
  for (int32_t i = 0; i < n / 2; i++) std::swap(s[i], s[n - 1 - i]);
}

// EstSec with working copies unpacked from, and packed back into, the arrays.
bool RefEstSec(const Seq& in, const Reals& times, Reals& out) {
  // in holds n and then the jobs in order. times holds due dates in its first n entries and
  // processing times in its last n, and the middle block is never read. n outside 1..300 is
  // refused, as EstSec refuses it.
  int32_t n = in[0];
  if (n < 1 || n > 300) return false;
  Seq s(in.begin() + 1, in.begin() + 1 + n);
  Reals d(times.begin(), times.begin() + n), p(times.begin() + 2 * n, times.begin() + 3 * n);
  Reals late(n), tard(n), comp(n);
  double t = 0, permanProm = 0, atrasoProm = 0, tarProm = 0;
  for (int32_t k = 0; k < n; k++) {
    t = t + p[s[k]];
    comp[k] = t;
    permanProm = permanProm + comp[k];
    late[k] = comp[k] - d[s[k]];
    atrasoProm = atrasoProm + late[k];
    // Tardiness is lateness clipped at zero from below.
    tard[k] = 0 > late[k] ? 0 : late[k];
    tarProm = tarProm + tard[k];
  }
  double tarTot = tarProm, atrasoTot = atrasoProm;
  permanProm = permanProm / n;
  atrasoProm = atrasoProm / n;
  tarProm = tarProm / n;
  // Starting the maxima at position 0 rather than at 0.0 lets an all-early sequence report a
  // negative largest lateness.
  double tarMax = tard[0], atrasoMax = late[0];
  for (int32_t k = 0; k < n; k++) {
    if (tard[k] > tarMax) tarMax = tard[k];
    if (late[k] > atrasoMax) atrasoMax = late[k];
  }
  // Output layout: lateness, tardiness and completion, each n long, then the seven measures from
  // index 3n.
  for (int32_t k = 0; k < n; k++) {
    out[k] = late[k];
    out[n + k] = tard[k];
    out[2 * n + k] = comp[k];
  }
  const double measures[7] = {atrasoProm, tarProm, tarMax, permanProm, tarTot, atrasoTot, atrasoMax};
  for (int k = 0; k < 7; k++) out[3 * n + k] = measures[k];
  return true;
}

// ---- Random data -----------------------------------------------------------

uint64_t TestSeed() {
  // Computed once; every Draw starts from it, so each test's data is independent of which tests
  // ran before.
  static const uint64_t seed = orvtest::TestSeed("sequencing reference tests");
  return seed;
}

class Draw {
 public:
  Draw() : rng_(TestSeed()) {}
  int32_t integer(int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(rng_);
  }
  // True with probability q.
  bool chance(double q) { return std::uniform_real_distribution<double>(0, 1)(rng_) < q; }
  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  // Mostly values from a coarse grid (many exact ties), now and then an
  // arbitrary real so that rounding takes part, rarely zero.
  double value(int32_t gridMax, double scale) {
    // value(4, 1.5), for example, is mostly 1.5, 3, 4.5 or 6, and is 0 about one time in fifty.
    if (chance(0.02)) return 0.0;
    if (chance(0.15)) return std::uniform_real_distribution<double>(0, gridMax * scale)(rng_);
    return integer(1, gridMax) * scale;
  }
  Reals values(size_t count, int32_t gridMax, double scale) {
    Reals v(count);
    for (double& x : v) x = value(gridMax, scale);
    return v;
  }

 private:
  std::mt19937_64 rng_;
};

const int kTrials = 400;

TEST(SequencingReference, Sortdll) {
  Draw draw;
  for (int trial = 0; trial < kTrials; ++trial) {
    // Values are half steps within plus or minus distinct / 2; with distinct 1 only -0.5, 0 and
    // 0.5 occur, so ties are constant. SameBits is needed because NaN never compares equal.
    const int32_t size = draw.integer(1, 300);
    Reals values(size);
    const int32_t distinct = draw.integer(1, 8);
    for (double& v : values) {
      v = draw.chance(0.01) ? std::numeric_limits<double>::quiet_NaN()
                            : draw.integer(-distinct, distinct) * 0.5;
    }
    Seq companion(size);
    for (int32_t k = 0; k < size; ++k) companion[k] = k;
    // A random inner stretch, so the bounds are tested along with the order.
    const int32_t low = draw.integer(0, size - 1);
    const int32_t high = draw.integer(low, size - 1);
    Reals refValues = values;
    Seq refCompanion = companion;
    RefSort(refValues.data(), low, high, refCompanion.data());
    sortdll(values.data(), &low, &high, companion.data());
    ASSERT_TRUE(orvtest::SameBits(values, refValues)) << "trial " << trial;
    ASSERT_EQ(companion, refCompanion) << "trial " << trial;
  }
}

TEST(SequencingReference, CoCrCoSoHoEstSec) {
  Draw draw;
  for (int trial = 0; trial < kTrials; ++trial) {
    // Processing times come from {1.5, 3, 4.5, 6}, due dates from integers 1..3n and weights from
    // 1..3, each occasionally zero or an arbitrary real.
    const int32_t n = draw.integer(1, 14);
    const Reals p = draw.values(n, 4, 1.5);
    const Reals d = draw.values(n, 3 * n, 1.0);
    const Reals w = draw.values(n, 3, 1.0);

    // The -1 fill would show any slot CoCr left unwritten.
    Seq cocr(n, -1), refCocr(n, -1);
    CoCr(&n, d.data(), p.data(), cocr.data());
    RefCoCr(n, d, p, refCocr);
    ASSERT_EQ(cocr, refCocr) << "CoCr, trial " << trial;

    // A random starting permutation, now and then with repeated jobs.
    Seq start(n);
    for (int32_t k = 0; k < n; ++k) start[k] = k;
    // Seeded from draw, so the shuffle replays with the test seed.
    std::shuffle(start.begin(), start.end(), std::mt19937(draw.integer(0, 1 << 30)));
    // In a fifth of the trials one slot gets a random job number, usually a repeat.
    if (draw.chance(0.2)) start[draw.integer(0, n - 1)] = draw.integer(0, n - 1);
    Seq cosoho = start, refCosoho = start;
    CoSoHo(&n, p.data(), d.data(), w.data(), cosoho.data());
    RefCoSoHo(n, p, d, w, refCosoho);
    ASSERT_EQ(cosoho, refCosoho) << "CoSoHo, trial " << trial;

    Seq jobData(n + 1);
    jobData[0] = n;
    std::copy(start.begin(), start.end(), jobData.begin() + 1);
    // The middle block stays 0; EstSec must ignore it.
    Reals times(3 * n);
    std::copy(d.begin(), d.end(), times.begin());
    std::copy(p.begin(), p.end(), times.begin() + 2 * n);
    // Both are prefilled alike, so the comparison also covers any untouched slot.
    Reals out(3 * n + 7, -1.0), refOut(3 * n + 7, -1.0);
    ASSERT_EQ(EstSec(jobData.data(), times.data(), out.data()), 1);
    ASSERT_TRUE(RefEstSec(jobData, times, refOut));
    ASSERT_TRUE(orvtest::SameBits(out, refOut)) << "EstSec, trial " << trial;
  }
}

TEST(SequencingReference, Atrad) {
  Draw draw;
  for (int trial = 0; trial < kTrials / 4; ++trial) {
    // 50 is the largest n atrad accepts.
    const int32_t n = draw.chance(0.1) ? 50 : draw.integer(1, 20);
    // Element 0 of every job array is never read: fill it with a NaN.
    const double unused = std::numeric_limits<double>::quiet_NaN();
    // Job arrays are numbered from 1, hence n + 1 entries.
    Reals p = draw.values(n + 1, 5, 1.0), d = draw.values(n + 1, 3 * n, 1.0);
    Reals w = draw.values(n + 1, 3, 0.5);
    // Now and then negative weights, under which a partial total can fall.
    if (trial % 4 == 3) {
      for (double& x : w) x = draw.chance(0.3) ? -x : x;
    }
    p[0] = d[0] = w[0] = unused;
    // Element 0 is prefilled too, so it is compared as well.
    Seq sequence(n + 1, -9), refSequence(n + 1, -9);
    ASSERT_EQ(atrad(&n, d.data(), p.data(), w.data(), sequence.data()), 1);
    ASSERT_TRUE(plain::Atrad(n, d, p, w, refSequence));
    ASSERT_EQ(sequence, refSequence) << "trial " << trial;
  }
}

// Job data for the lane-width test, by kind; element 0 is left at NaN.
enum class JobData { kGrid, kReals, kNegativeWeights, kEqualDueDates, kWideMagnitudes, kSpecial };
const JobData kJobData[] = {JobData::kGrid,          JobData::kReals,
                            JobData::kNegativeWeights, JobData::kEqualDueDates,
                            JobData::kWideMagnitudes,  JobData::kSpecial};

// Fills entries 1..n by kind and sets element 0 of each array to NaN.
void DrawJobs(Draw& draw, JobData kind, int32_t n, Reals& d, Reals& p, Reals& w) {
  const double unused = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  d.assign(n + 1, unused);
  p.assign(n + 1, unused);
  w.assign(n + 1, unused);
  for (int32_t j = 1; j <= n; ++j) {
    switch (kind) {
      case JobData::kGrid:  // integers: every sum exact, ties everywhere
        p[j] = draw.integer(1, 5);
        d[j] = draw.integer(0, 3 * n);
        w[j] = draw.integer(0, 3);
        break;
      case JobData::kReals:  // completion times rarely agree after an exchange
        p[j] = draw.real(0.1, 5);
        d[j] = draw.real(0, 3 * n);
        w[j] = draw.real(0, 3);
        break;
      case JobData::kNegativeWeights:  // partial totals can fall
        p[j] = draw.value(5, 1.0);
        d[j] = draw.value(3 * n, 1.0);
        w[j] = draw.integer(-3, 3) * 0.5;
        break;
      case JobData::kEqualDueDates:
        p[j] = draw.value(5, 1.0);
        d[j] = n;
        w[j] = draw.value(3, 1.0);
        break;
      case JobData::kWideMagnitudes:  // sums that round, and absorb small jobs
        // Near 1e16 adjacent doubles are 2 apart, so adding a 0.75 job to such a sum leaves it
        // unchanged.
        p[j] = draw.chance(0.3) ? draw.integer(1, 9) * 1e16 : draw.integer(1, 5) * 0.75;
        d[j] = draw.chance(0.5) ? draw.integer(0, n) * 1e16 : draw.integer(0, 3 * n);
        w[j] = draw.chance(0.2) ? 1e-3 : draw.integer(1, 3);
        break;
      case JobData::kSpecial: {  // not validated: infinities, NaN, -0, negative times
        const double odd[] = {inf, -inf, unused, -0.0, -2.0, 1e308};
        // odd[3] and odd[4] are -0.0 and -2.0, so processing times never become infinite or NaN;
        // due dates and weights may take any of the six.
        p[j] = draw.chance(0.1) ? odd[draw.integer(3, 4)] : draw.integer(1, 5);
        d[j] = draw.chance(0.1) ? odd[draw.integer(0, 5)] : draw.integer(0, 3 * n);
        w[j] = draw.chance(0.1) ? odd[draw.integer(0, 5)] : draw.integer(0, 3);
        break;
      }
    }
  }
}

// From random starting sequences and from the backward rule's, n around the
// lane widths and at atrad's limit.
TEST(SequencingReference, InterchangeAtEveryLaneWidth) {
  const std::vector<orvane::SimdWidth> widths = orvtest::WidthsTested("interchange search");

  Draw draw;
  // Sizes straddle 4, 8 and 16 and end at 50.
  const int32_t sizes[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 15, 16, 17, 24, 33, 49, 50};
  int trial = 0;
  for (JobData kind : kJobData) {
    for (int32_t n : sizes) {
      for (int repeat = 0; repeat < 3; ++repeat, ++trial) {
        Reals d, p, w;
        DrawJobs(draw, kind, n, d, p, w);
        Seq start(n + 1, 0);
        // The first repeat starts from the backward rule's order, the others from shuffles of
        // 1..n.
        if (repeat == 0) {
          plain::SecRegresiva(n, d, p, w, start);
        } else {
          for (int32_t i = 1; i <= n; ++i) start[i] = i;
          std::shuffle(start.begin() + 1, start.end(), std::mt19937(draw.integer(0, 1 << 30)));
        }
        // The plain interchange from the same start gives the single answer that every width must
        // match exactly.
        Seq expected = start;
        plain::Interchange(n, d, p, w, expected);
        for (orvane::SimdWidth width : widths) {
          // Indexed from 1, like the job arrays; element 0 is not filled.
          orvane::Vector<int64_t> sec1(n + 1);
          for (int32_t i = 1; i <= n; ++i) sec1[i] = start[i];
          orvane::InterchangeSearchAtWidth(width, &n, sec1, d.data(), p.data(), w.data());
          Seq got(n + 1, 0);
          for (int32_t i = 1; i <= n; ++i) got[i] = static_cast<int32_t>(sec1[i]);
          ASSERT_EQ(got, expected)
              << "trial " << trial << ", n " << n << ", kind " << static_cast<int>(kind) << ", "
              << orvane::SimdWidthName(width);
        }
      }
    }
  }
}

}  // namespace
