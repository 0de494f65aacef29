// CoCr, CoSoHo, EstSec and atrad on their worked examples, their refusals
// and the arguments they must leave alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lib/vector.h"
#include "orvane.h"
#include "sequencing/backward_sequence.h"
#include "sequencing/weighted_tardiness.h"
#include "support/bits.h"

namespace {

using Seq = std::vector<int32_t>;

// ---- CoCr ------------------------------------------------------------------

struct CoCrCase {
  const char* name;
  std::vector<double> due, proc;
  Seq expected;
};

TEST(CoCr, CriticalRatioOrder) {
  const std::vector<CoCrCase> cases = {
      // Ratios 4, 3.33, 5, 2.4 at t = 0; then 1.5 against 1.67 and 3.33.
      {"ratios", {8, 10, 15, 12}, {2, 3, 3, 5}, {3, 0, 1, 2}},
      // After job 3 the working order is 3, 1, 2, 0: jobs 2 and 0 tie at 4
      // and job 2 wins because it stands earlier, not by its number.
      {"tie by working position", {5, 6, 5, 2}, {1, 1, 1, 1}, {3, 2, 0, 1}},
      {"one job", {3}, {1}, {0}},
      {"two equal ratios", {4, 8}, {1, 2}, {0, 1}},
  };
  for (const CoCrCase& c : cases) {
    const int32_t n = static_cast<int32_t>(c.due.size());
    Seq sequence(c.due.size() + 1, -7);  // one guard element past the end
    CoCr(&n, c.due.data(), c.proc.data(), sequence.data());
    Seq expected = c.expected;
    expected.push_back(-7);
    EXPECT_EQ(sequence, expected) << c.name;
  }
}

TEST(CoCr, NoJobsWritesNothing) {
  const double due[1] = {1.0};
  const double proc[1] = {1.0};
  for (int32_t n : {0, -1}) {
    int32_t sequence[1] = {-7};
    CoCr(&n, due, proc, sequence);
    EXPECT_EQ(sequence[0], -7) << n;
  }
}

// ---- CoSoHo ----------------------------------------------------------------

struct CoSoHoCase {
  const char* name;
  std::vector<double> proc, due, weight;
  Seq start, expected;
};

TEST(CoSoHo, DispatchOrder) {
  const std::vector<double> p3 = {3, 2, 4}, d3 = {4, 10, 5}, w3 = {2, 1, 3};
  const std::vector<CoSoHoCase> cases = {
      // Step one: 10/18 (middle case), 0 (due beyond P), 0.6: job 2 first.
      // Step two: job 0 would finish at 7 >= 4 and gets 2/3: job 0 next.
      {"three jobs", p3, d3, w3, {0, 1, 2}, {2, 0, 1}},
      {"three jobs, reversed start", p3, d3, w3, {2, 1, 0}, {2, 0, 1}},
      // Identical jobs: the unstable sort settles the ties.
      {"two identical", {2, 2}, {1, 1}, {1, 1}, {0, 1}, {0, 1}},
      {"two identical, reversed", {2, 2}, {1, 1}, {1, 1}, {1, 0}, {1, 0}},
      {"three identical", {2, 2, 2}, {1, 1, 1}, {1, 1, 1}, {0, 1, 2}, {0, 2, 1}},
      // Job 2 first; then job 1 would end at 0.1 + 0.7, its due date to the
      // bit: equality counts as late (2 / 0.7), and against job 0's middle
      // case priority that decides the order.
      {"due exactly at completion", {0.6, 0.7, 0.1}, {1, 0.1 + 0.7, 0}, {3, 2, 1}, {0, 1, 2},
       {2, 0, 1}},
      // Two middle-case priorities within rounding of each other: only the
      // stated operand order, w (P - d) / ((R - p) p), gives this order.
      {"middle formula operand order", {0.7, 0.7, 0.2}, {0.7, 0, 1}, {3, 3, 1}, {0, 1, 2},
       {0, 2, 1}},
      {"one job, not even a valid number", {2}, {1}, {1}, {5}, {5}},
      // Job numbers that would index outside the job arrays: left as given.
      {"job number n", p3, d3, w3, {0, 3, 1}, {0, 3, 1}},
      {"negative job number", p3, d3, w3, {0, 1, -1}, {0, 1, -1}},
  };
  for (const CoSoHoCase& c : cases) {
    const int32_t n = static_cast<int32_t>(c.proc.size());
    Seq sequence = c.start;
    CoSoHo(&n, c.proc.data(), c.due.data(), c.weight.data(), sequence.data());
    EXPECT_EQ(sequence, c.expected) << c.name;
  }
}

// ---- EstSec ----------------------------------------------------------------

std::vector<double> Guarded(size_t count) { return std::vector<double>(count, -123.25); }

struct EstSecCase {
  const char* name;
  std::vector<int32_t> jobData;  // n, then the jobs in order
  std::vector<double> due, proc;
  // Lateness, tardiness and completion by position; mean lateness, mean
  // tardiness, largest tardiness, mean completion, total tardiness, total
  // lateness, largest lateness.
  std::vector<double> expected;
};

TEST(EstSec, MeasuresOfWorkedSequences) {
  const std::vector<EstSecCase> cases = {
      {"one job", {1, 0}, {3}, {4}, {1, 1, 4, 1, 1, 1, 4, 1, 1, 1}},
      {"three jobs",
       {3, 2, 0, 1},
       {4, 12, 1},
       {3, 4, 2},
       {1, 1, -3, 1, 1, 0, 2, 5, 9, -1.0 / 3.0, 2.0 / 3.0, 1, 16.0 / 3.0, 2, -1, 1}},
      // Job 1 done at 2 (due 20), job 0 at 3 (due 10): the largest lateness
      // is the one closest to zero.
      {"all early", {2, 1, 0}, {10, 20}, {1, 2}, {-18, -7, 0, 0, 2, 3, -12.5, 0, 0, 2.5, 0, -25, -7}},
      // A repeated job is simply counted twice (job 0 never runs).
      {"repeated job", {2, 1, 1}, {0, 5}, {9, 2}, {-3, -1, 0, 0, 2, 4, -2, 0, 0, 3, 0, -4, -1}},
  };
  for (const EstSecCase& c : cases) {
    const size_t n = c.due.size();
    // The middle block of Times is never read, whatever it holds.
    for (double unused : {0.0, -1e300, 42.0}) {
      SCOPED_TRACE(std::string(c.name) + ", unused block " + std::to_string(unused));
      std::vector<double> times = c.due;
      times.insert(times.end(), n, unused);
      times.insert(times.end(), c.proc.begin(), c.proc.end());
      std::vector<double> out = Guarded(3 * n + 8);  // one guard element past the end
      ASSERT_EQ(EstSec(c.jobData.data(), times.data(), out.data()), 1);
      std::vector<double> expected = c.expected;
      expected.push_back(-123.25);
      EXPECT_TRUE(orvtest::SameBits(out, expected));
    }
  }
}

TEST(EstSec, RefusalsWriteNothing) {
  std::vector<int32_t> jobData(302, 0);
  std::vector<double> times(3 * 301, 1.0);
  for (int32_t n : {0, -1, 301}) {
    jobData[0] = n;
    std::vector<double> out = Guarded(3 * 301 + 7);
    EXPECT_EQ(EstSec(jobData.data(), times.data(), out.data()), 0) << n;
    EXPECT_EQ(out, Guarded(3 * 301 + 7)) << n;
  }
  // A job number outside 0..n-1 would index outside the job arrays.
  for (int32_t bad : {3, -1}) {
    const int32_t badData[4] = {3, 0, bad, 1};
    std::vector<double> out = Guarded(16);
    EXPECT_EQ(EstSec(badData, times.data(), out.data()), 0) << bad;
    EXPECT_EQ(out, Guarded(16)) << bad;
  }
}

TEST(EstSec, ThreeHundredJobs) {
  std::vector<int32_t> jobData(301);
  jobData[0] = 300;
  for (int32_t k = 0; k < 300; ++k) jobData[k + 1] = 299 - k;
  const std::vector<double> times(900, 1.0);  // due 1, processing time 1
  std::vector<double> out = Guarded(907);
  ASSERT_EQ(EstSec(jobData.data(), times.data(), out.data()), 1);
  EXPECT_EQ(out[3 * 300 - 1], 300.0);           // last completion
  EXPECT_EQ(out[3 * 300 + 2], 299.0);           // largest tardiness
  EXPECT_EQ(out[3 * 300 + 4], 299.0 * 300 / 2); // total tardiness
}

// ---- atrad -----------------------------------------------------------------

// Four jobs, numbered from 1; element 0 holds values that must not matter.
const double kDue4[5] = {-1e9, 6, 3, 7, 1};
const double kProc4[5] = {1e9, 1, 5, 1, 3};
const double kWeight4[5] = {1e9, 1, 2, 1, 1};

double Total(std::vector<int64_t> jobs) {
  const int32_t n = static_cast<int32_t>(jobs.size());
  orvane::Vector<int64_t> sequence(n + 1);
  for (int32_t i = 0; i < n; ++i) sequence[i + 1] = jobs[i];
  return orvane::TarPond(&n, sequence, kProc4, kWeight4, kDue4);
}

TEST(Atrad, BackwardRuleAndTotals) {
  const int32_t n = 4;
  Seq sequence = {-5, 0, 0, 0, 0};
  orvane::SecRegresiva(&n, kDue4, kProc4, kWeight4, sequence.data());
  EXPECT_EQ(sequence, (Seq{-5, 2, 4, 1, 3}));
  // The totals along the search: start 17; (1, 4) gives 17 and (1, 3) 18,
  // neither better; (2, 4) gives 14 and is taken, then (2, 3) gives 13.
  EXPECT_EQ(Total({2, 4, 1, 3}), 17);
  EXPECT_EQ(Total({3, 4, 1, 2}), 17);
  EXPECT_EQ(Total({1, 4, 2, 3}), 18);
  EXPECT_EQ(Total({2, 3, 1, 4}), 14);
  EXPECT_EQ(Total({2, 1, 3, 4}), 13);
}

TEST(Atrad, FourJobsAndEqualDueDates) {
  const int32_t n4 = 4;
  Seq sequence = {-5, 0, 0, 0, 0, -6};
  ASSERT_EQ(atrad(&n4, kDue4, kProc4, kWeight4, sequence.data()), 1);
  EXPECT_EQ(sequence, (Seq{-5, 2, 1, 3, 4, -6}));

  // Every cost 0: the longest job goes last, of equal lengths the first in
  // the list (job 2 before job 3); no exchange lowers a total of 0.
  const int32_t n3 = 3;
  const double due[4] = {0, 100, 100, 100};
  const double proc[4] = {0, 2, 5, 5};
  const double weight[4] = {0, 1, 1, 1};
  Seq three = {-5, 0, 0, 0};
  ASSERT_EQ(atrad(&n3, due, proc, weight, three.data()), 1);
  EXPECT_EQ(three, (Seq{-5, 1, 3, 2}));

  const int32_t n1 = 1;
  Seq one = {-5, 0};
  ASSERT_EQ(atrad(&n1, due, proc, weight, one.data()), 1);
  EXPECT_EQ(one, (Seq{-5, 1}));
}

TEST(Atrad, SizeRefusalsAndNoJobs) {
  std::vector<double> data(60, 1.0);
  for (int32_t n : {51, -1, 0}) {
    Seq sequence(60, -3);
    EXPECT_EQ(atrad(&n, data.data(), data.data(), data.data(), sequence.data()), n == 0 ? 1 : 0)
        << n;
    EXPECT_EQ(sequence, Seq(60, -3)) << n;
  }
  const int32_t n50 = 50;
  Seq sequence(51, -3);
  EXPECT_EQ(atrad(&n50, data.data(), data.data(), data.data(), sequence.data()), 1);
  EXPECT_EQ(sequence[0], -3);
}

}  // namespace
