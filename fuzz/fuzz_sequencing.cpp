// The sequencing exports on fuzzed job data: sortdll keeps value and
// companion together, sorts its stretch and touches nothing else; CoCr,
// CoSoHo and atrad return sequences that are permutations (CoSoHo: of the
// arrangement given), or leave them as documented; EstSec's measures follow
// its running sums to the last bit, and refusals write nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "orvane.h"

namespace {

using Ints = std::vector<int32_t>;
using Reals = std::vector<double>;

// Job data: a coarse grid (ties everywhere) or any finite real.
double DrawTime(FuzzedDataProvider& in) {
  // About 220 of 256 picks land on a grid of nine values, (pick % 9) * 0.5 from 0 to 4 (pick 10
  // gives 0.5), so ties between jobs are common; the rest are finite reals within plus or minus
  // 1e6.
  const uint8_t pick = in.ConsumeIntegral<uint8_t>();
  if (pick < 220) return (pick % 9) * 0.5;
  return in.ConsumeFloatingPointInRange<double>(-1e6, 1e6);
}

Reals DrawTimes(FuzzedDataProvider& in, size_t count) {
  Reals v(count);
  for (double& x : v) x = DrawTime(in);
  return v;
}

// low and high are drawn independently, so high can lie below low; the stretch is then empty and
// every index falls in the untouched branch below.
void FuzzSortdll(FuzzedDataProvider& in) {
  const int32_t size = in.ConsumeIntegralInRange<int32_t>(1, 64);
  const int32_t low = in.ConsumeIntegralInRange<int32_t>(0, size - 1);
  const int32_t high = in.ConsumeIntegralInRange<int32_t>(0, size - 1);  // may lie below low
  Reals values(size);
  for (double& v : values) {
    const uint8_t pick = in.ConsumeIntegral<uint8_t>();
    // Integers -3..3 for most picks; otherwise NaN for odd picks and -0.0 for even ones, which
    // ties with 0.0 under <=.
    v = pick < 250 ? (pick % 7) - 3.0 : (pick % 2 ? NAN : -0.0);
  }
  Ints companion(size);
  // The identity fill makes companion[k] name the index each value came from.
  for (int32_t k = 0; k < size; ++k) companion[k] = k;
  const Reals given = values;
  sortdll(values.data(), &low, &high, companion.data());
  bool hasNaN = false;
  for (int32_t k = 0; k < size; ++k) {
    if (k < low || k > high) {
      FUZZ_CHECK(companion[k] == k && orvfuzz::SameBits(values[k], given[k]));
      continue;
    }
    // Each value moved with its companion, from within the stretch.
    FUZZ_CHECK(companion[k] >= low && companion[k] <= high);
    // Bitwise comparison, so a NaN or a signed zero must come from the very slot its companion
    // names.
    FUZZ_CHECK(orvfuzz::SameBits(values[k], given[companion[k]]));
    hasNaN = hasNaN || std::isnan(values[k]);
  }
  // Rules out two positions claiming the same origin, which the per-index checks alone would
  // allow.
  if (low <= high) FUZZ_CHECK(orvfuzz::IsPermutation(&companion[low], high - low + 1, low));
  // Ordering is checked only without NaN, since every comparison with NaN is false.
  for (int32_t k = low; !hasNaN && k < high; ++k) FUZZ_CHECK(values[k] <= values[k + 1]);
}

// n runs from -2 to 40; jobs is 0 for n <= 0, leaving each array empty apart from its guard.
void FuzzCoCrAndCoSoHo(FuzzedDataProvider& in) {
  const int32_t n = in.ConsumeIntegralInRange<int32_t>(-2, 40);
  const size_t jobs = n > 0 ? n : 0;
  const Reals due = DrawTimes(in, jobs), proc = DrawTimes(in, jobs), weight = DrawTimes(in, jobs);

  Ints sequence(jobs + 1, -7);  // one guard element past the end
  CoCr(&n, due.data(), proc.data(), sequence.data());
  FUZZ_CHECK(sequence[jobs] == -7);
  if (n <= 0) {
    FUZZ_CHECK(sequence[0] == -7);
  } else {
    FUZZ_CHECK(orvfuzz::IsPermutation(sequence.data(), n));
  }

  // A starting arrangement: mostly a permutation, now and then with a
  // repeated job or a number outside 0..n-1.
  Ints start(jobs + 1, -7);
  for (size_t k = 0; k < jobs; ++k) start[k] = static_cast<int32_t>(k);
  // Fisher-Yates shuffle driven by fuzz bytes; k - 1 stays below jobs, so the guard at start[jobs]
  // is never swapped.
  for (size_t k = jobs; k > 1; --k) std::swap(start[k - 1], start[in.ConsumeIntegralInRange<size_t>(0, k - 1)]);
  const uint8_t damage = in.ConsumeIntegral<uint8_t>();
  // Damage above 199 rewrites one slot: 200..239 stores damage % jobs / 2, a job kept in range
  // that repeats one elsewhere unless the slot already held it (jobs 5, damage 203: slot 3 gets
  // job 1); 240 and above store n or -1, outside the range.
  if (jobs > 0 && damage >= 200) {
    start[damage % jobs] = damage < 240 ? static_cast<int32_t>(damage % jobs / 2)
                                        : (damage % 2 ? n : -1);
  }
  sequence = start;
  CoSoHo(&n, proc.data(), due.data(), weight.data(), sequence.data());
  FUZZ_CHECK(sequence[jobs] == -7);
  bool inRange = true;
  // Only the range decides whether CoSoHo may rework the sequence; a repeated in-range job still
  // reaches the comparison of sorted contents.
  for (size_t k = 0; k < jobs; ++k) inRange = inRange && start[k] >= 0 && start[k] < n;
  if (n <= 1 || !inRange) {
    FUZZ_CHECK(orvfuzz::SameBytes(sequence, start));
    return;
  }
  Ints sortedBefore(start.begin(), start.end() - 1), sortedAfter(sequence.begin(), sequence.end() - 1);
  std::sort(sortedBefore.begin(), sortedBefore.end());
  std::sort(sortedAfter.begin(), sortedAfter.end());
  FUZZ_CHECK(sortedBefore == sortedAfter);  // the same jobs, rearranged
}

void FuzzEstSec(FuzzedDataProvider& in) {
  const uint8_t pick = in.ConsumeIntegral<uint8_t>();
  // Besides 1..40, the limit 300, the first refused count 301, and 0 or -1 (pick % 4 of 2 is even,
  // giving 0; of 3 is odd, giving -1).
  const int32_t n = pick < 240 ? 1 + pick % 40 : (pick % 4 == 0 ? 300 : (pick % 4 == 1 ? 301 : -(pick % 2)));
  // For a refused n of 0 or -1 the arrays are still sized for one job.
  const size_t jobs = n > 0 ? std::min(n, 301) : 1;
  Ints jobData(jobs + 1);
  jobData[0] = n;
  bool inRange = true;
  for (size_t k = 1; k <= jobs; ++k) {
    const uint8_t j = in.ConsumeIntegral<uint8_t>();
    // Picks below 252 give in-range numbers, repeats allowed; the rest give n or -1.
    jobData[k] = j < 252 ? static_cast<int32_t>(j % jobs) : (j % 2 ? n : -1);
    inRange = inRange && jobData[k] >= 0 && jobData[k] < n;
  }
  const Reals times = DrawTimes(in, 3 * jobs);
  // One guard past the 3n + 7 outputs, at index 3 * jobs + 7.
  Reals out(3 * jobs + 8, -123.25);
  const orv_bool result = EstSec(jobData.data(), times.data(), out.data());
  FUZZ_CHECK(out[3 * jobs + 7] == -123.25);
  if (n < 1 || n > 300 || !inRange) {
    FUZZ_CHECK(result == 0);
    FUZZ_CHECK(orvfuzz::SameBytes(out, Reals(3 * jobs + 8, -123.25)));
    return;
  }
  FUZZ_CHECK(result == 1);
  // The sums are formed one term at a time in position order, so they match the library's
  // fixed-order sums bit for bit.
  double t = 0, sumCompletion = 0, sumLateness = 0, sumTardiness = 0;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t job = jobData[k + 1];
    // Processing times sit in the third block of times, due dates in the first; the middle block
    // is never used.
    t = t + times[2 * n + job];
    sumCompletion = sumCompletion + t;
    const double lateness = t - times[job];
    FUZZ_CHECK(orvfuzz::SameBits(out[2 * n + k], t));
    FUZZ_CHECK(orvfuzz::SameBits(out[k], lateness));
    // Compared with ==, so a zero tardiness may carry either sign.
    FUZZ_CHECK(out[n + k] == (lateness > 0 ? lateness : 0.0));
    sumLateness = sumLateness + out[k];
    sumTardiness = sumTardiness + out[n + k];
  }
  const double* measures = &out[3 * n];
  FUZZ_CHECK(orvfuzz::SameBits(measures[0], sumLateness / n));
  FUZZ_CHECK(orvfuzz::SameBits(measures[1], sumTardiness / n));
  FUZZ_CHECK(measures[2] == *std::max_element(&out[n], &out[2 * n]));
  FUZZ_CHECK(orvfuzz::SameBits(measures[3], sumCompletion / n));
  FUZZ_CHECK(orvfuzz::SameBits(measures[4], sumTardiness));
  FUZZ_CHECK(orvfuzz::SameBits(measures[5], sumLateness));
  FUZZ_CHECK(measures[6] == *std::max_element(&out[0], &out[n]));
}

void FuzzAtrad(FuzzedDataProvider& in) {
  const uint8_t pick = in.ConsumeIntegral<uint8_t>();
  // Mostly 0..20; otherwise 50, the largest accepted count, 51, the first refused, or -1.
  const int32_t n = pick < 245 ? pick % 21 : (pick % 3 == 0 ? 50 : (pick % 3 == 1 ? 51 : -1));
  const size_t slots = (n > 0 ? n : 0) + 1;
  // Element 0 of every array is unused: a NaN there must not matter.
  Reals due = DrawTimes(in, slots), proc = DrawTimes(in, slots), weight = DrawTimes(in, slots);
  due[0] = proc[0] = weight[0] = NAN;
  // Guards at index 0, which atrad must not touch, and at index slots, one past position n.
  Ints sequence(slots + 1, -5);
  const orv_bool result = atrad(&n, due.data(), proc.data(), weight.data(), sequence.data());
  FUZZ_CHECK(sequence[0] == -5 && sequence[slots] == -5);
  if (n < 0 || n > 50) {
    FUZZ_CHECK(result == 0 && orvfuzz::SameBytes(sequence, Ints(slots + 1, -5)));
    return;
  }
  FUZZ_CHECK(result == 1);
  FUZZ_CHECK(orvfuzz::IsPermutation(&sequence[1], n, 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // The first byte picks a harness; the remaining bytes feed it.
  switch (in.ConsumeIntegral<uint8_t>() % 4) {
    case 0: FuzzSortdll(in); break;
    case 1: FuzzCoCrAndCoSoHo(in); break;
    case 2: FuzzEstSec(in); break;
    default: FuzzAtrad(in); break;
  }
  return 0;
}
