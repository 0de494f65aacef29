#include "util/thread_team.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace orvane {
namespace {

// Every task runs exactly once, at every team size, over several runs of one
// team (the workers wait between runs and must join each run once).
TEST(ThreadTeam, RunsEveryTaskOnceAtEverySize) {
  for (int32_t size : {1, 2, 3, 8}) {
    ThreadTeam team(size);
    for (int32_t tasks : {0, 1, 2, 7, 100}) {
      std::vector<std::atomic<int>> runs(tasks > 0 ? tasks : 1);
      team.forEach(tasks, [&](int32_t t, int32_t) { runs[t].fetch_add(1); });
      for (int32_t t = 0; t < tasks; ++t) {
        EXPECT_EQ(runs[t].load(), 1) << "size " << size << ", tasks " << tasks << ", task " << t;
      }
    }
  }
}

TEST(ThreadTeam, SmallWorkStaysOnTheCallingThread) {
  ThreadTeam team(1);
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::thread::id> ran(5);
  std::vector<int32_t> members(5, -1);
  team.forEach(5, [&](int32_t t, int32_t member) {
    ran[t] = std::this_thread::get_id();
    members[t] = member;
  });
  for (const std::thread::id& id : ran) EXPECT_EQ(id, caller);
  for (int32_t member : members) EXPECT_EQ(member, 0);
}

// A member number is below the team's size, belongs to one thread, and is
// never held by two tasks at once, so tasks can use scratch indexed by it
// (each task holds its number's slot while it sleeps, so an overlap would be
// seen by the other task).
TEST(ThreadTeam, MemberNumbersAreExclusive) {
  for (int32_t size : {2, 3, 8}) {
    ThreadTeam team(size);
    std::vector<std::atomic<int>> holding(static_cast<size_t>(size));
    std::vector<std::atomic<std::thread::id>> owner(static_cast<size_t>(size));
    std::atomic<int> overlaps{0}, outOfRange{0}, sharedNumbers{0};
    for (int run = 0; run < 3; ++run) {
      team.forEach(64, [&](int32_t, int32_t member) {
        if (member < 0 || member >= size) {
          ++outOfRange;
          return;
        }
        if (holding[member].fetch_add(1) != 0) ++overlaps;
        std::thread::id none;
        const std::thread::id self = std::this_thread::get_id();
        if (!owner[member].compare_exchange_strong(none, self) && none != self) ++sharedNumbers;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        holding[member].fetch_sub(1);
      });
    }
    EXPECT_EQ(outOfRange.load(), 0) << "size " << size;
    EXPECT_EQ(overlaps.load(), 0) << "size " << size;
    EXPECT_EQ(sharedNumbers.load(), 0) << "size " << size;
    EXPECT_EQ(owner[0].load(), std::this_thread::get_id());
  }
}

// A run capped at fewer members than the team has never has more of them at
// work at once, nor more distinct ones, even when the team's other workers
// are awake from an earlier, wider run and watching for the next.
TEST(ThreadTeam, AMemberCapHoldsAgainstWorkersAwakeFromWiderRuns) {
  ThreadTeam team(8);
  for (int32_t cap : {1, 2, 3, 8}) {
    team.forEach(64, [](int32_t, int32_t) {
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    });
    std::atomic<int> running{0}, mostRunning{0};
    std::vector<std::atomic<int>> used(8);
    team.forEach(
        48,
        [&](int32_t, int32_t member) {
          used[static_cast<size_t>(member)].store(1);
          const int now = running.fetch_add(1) + 1;
          int most = mostRunning.load();
          while (now > most && !mostRunning.compare_exchange_weak(most, now)) {
          }
          std::this_thread::sleep_for(std::chrono::microseconds(100));
          running.fetch_sub(1);
        },
        cap);
    int distinct = 0;
    for (const auto& flag : used) distinct += flag.load();
    EXPECT_LE(mostRunning.load(), cap) << "cap " << cap;
    EXPECT_LE(distinct, cap) << "cap " << cap;
    if (cap == 1) {
      EXPECT_EQ(used[0].load(), 1);
    }
  }
}

// The first exception reaches the caller once every member has left the run,
// and the team stays usable.
TEST(ThreadTeam, RethrowsAfterTheRunAndStaysUsable) {
  ThreadTeam team(4);
  EXPECT_THROW(team.forEach(64,
                            [](int32_t t, int32_t) {
                              if (t == 10) throw std::runtime_error("task 10");
                            }),
               std::runtime_error);
  std::atomic<int> total{0};
  team.forEach(64, [&](int32_t t, int32_t) { total += t; });
  EXPECT_EQ(total.load(), 63 * 64 / 2);
}

void SetThreadVariable(const char* value) {
#ifdef _WIN32
  _putenv_s("ORVANE_NUM_THREADS", value == nullptr ? "" : value);
#else
  if (value == nullptr) {
    unsetenv("ORVANE_NUM_THREADS");
  } else {
    setenv("ORVANE_NUM_THREADS", value, 1);
  }
#endif
}

TEST(ThreadLimit, TheVariableCapsTheMachinesThreads) {
  const int32_t machine = (SetThreadVariable(nullptr), ThreadLimit());
  EXPECT_GE(machine, 1);
  struct Case {
    const char* value;
    int32_t expected;
  };
  const Case cases[] = {
      {"1", 1},       {"100000", machine}, {"0", machine},  {"-3", machine},
      {"2x", machine}, {"", machine},      {"abc", machine},
  };
  for (const Case& c : cases) {
    SetThreadVariable(c.value);
    EXPECT_EQ(ThreadLimit(), c.expected) << "ORVANE_NUM_THREADS=\"" << c.value << "\"";
  }
  SetThreadVariable("2");
  EXPECT_EQ(ThreadLimit(), machine < 2 ? machine : 2);
  SetThreadVariable(nullptr);
}

}  // namespace
}  // namespace orvane
