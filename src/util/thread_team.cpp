#include "util/thread_team.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <system_error>

namespace orvane {

namespace {

// How long a worker watches for the next run, and the caller for the end of
// one, before sleeping: longer than the serial step between two parallel
// steps of an iterative kernel, short against any host's patience.
constexpr auto kWatchMicroseconds = std::chrono::microseconds(200);

// Watches until ready() or the watch is over; true when ready.
template <class Ready>
bool Watch(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + kWatchMicroseconds;
  for (;;) {
    for (int32_t spin = 0; spin < 64; ++spin) {
      if (ready()) return true;
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
    if (std::chrono::steady_clock::now() >= until) return ready();
    // On a busy machine the watch gives way to whatever else is ready to
    // run on this core; on a quiet one the yield returns at once.
    std::this_thread::yield();
  }
}

}  // namespace

int32_t ThreadLimit() {
  // The processor count is asked once: the system answers by reading a file,
  // which cost more than a whole small export call when asked at every call.
  static const unsigned hardware = std::thread::hardware_concurrency();
  int64_t threads = hardware == 0 ? 1 : hardware;
  // Read at every call: a host may change the variable between calls.
  if (const char* text = std::getenv("ORVANE_NUM_THREADS")) {
    char* end = nullptr;
    const long cap = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && cap >= 1) threads = std::min<int64_t>(threads, cap);
  }
  return static_cast<int32_t>(std::max<int64_t>(1, std::min<int64_t>(threads, 1024)));
}

ThreadTeam::ThreadTeam(int32_t threads) : limit(std::max(1, threads)) {}

ThreadTeam::~ThreadTeam() {
  {
    std::lock_guard<std::mutex> guard(lock);
    stopping.store(true, std::memory_order_relaxed);
  }
  wake.notify_all();
  for (std::thread& worker : workers) worker.join();
}

void ThreadTeam::startWorkers(int32_t wanted) {
  while (static_cast<int32_t>(workers.size()) < wanted) {
    // A new worker waits for the next run, not the one already finished.
    const uint64_t current = generation.load(std::memory_order_relaxed);
    const int32_t member = static_cast<int32_t>(workers.size()) + 1;
    try {
      workers.emplace_back([this, current, member] { workerLoop(current, member); });
    } catch (const std::system_error&) {
      return;  // the members already there (and the caller) do the work
    }
  }
}

void ThreadTeam::runTasks(int32_t member) {
  for (;;) {
    if (failed.load(std::memory_order_relaxed)) return;
    const int32_t t = nextTask.fetch_add(1, std::memory_order_relaxed);
    if (t >= runTasksTotal) return;
    try {
      (*runBody)(t, member);
    } catch (...) {
      std::lock_guard<std::mutex> guard(lock);
      if (!firstError) firstError = std::current_exception();
      failed.store(true, std::memory_order_relaxed);
    }
  }
}

void ThreadTeam::workerLoop(uint64_t seen, int32_t member) {
  for (;;) {
    Watch([&] {
      return stopping.load(std::memory_order_relaxed) ||
             generation.load(std::memory_order_relaxed) != seen;
    });
    {
      std::unique_lock<std::mutex> guard(lock);
      wake.wait(guard, [&] {
        return stopping.load(std::memory_order_relaxed) ||
               generation.load(std::memory_order_relaxed) != seen;
      });
      if (stopping.load(std::memory_order_relaxed)) return;
      seen = generation.load(std::memory_order_relaxed);
      // A run already closed by the caller is not joined: its tasks are done.
      if (!runOpen || runWorkersJoined == runWorkersWanted) continue;
      ++runWorkersJoined;
      busyWorkers.fetch_add(1, std::memory_order_relaxed);
    }
    runTasks(member);
    // The last worker out tells a caller that may be asleep; under the
    // lock, so that the caller is either still to test or already waiting.
    if (busyWorkers.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      std::lock_guard<std::mutex> guard(lock);
      done.notify_one();
    }
  }
}

void ThreadTeam::forEach(int32_t tasks, const Body& body, int32_t memberCap) {
  if (tasks <= 0) return;
  const int32_t members = std::min({tasks, limit, memberCap >= 1 ? memberCap : limit});
  if (members <= 1) {
    for (int32_t t = 0; t < tasks; ++t) body(t, 0);
    return;
  }
  startWorkers(members - 1);

  runBody = &body;
  runTasksTotal = tasks;
  nextTask.store(0, std::memory_order_relaxed);
  failed.store(false, std::memory_order_relaxed);
  firstError = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock);
    runOpen = true;
    runWorkersWanted = members - 1;
    runWorkersJoined = 0;
    generation.fetch_add(1, std::memory_order_relaxed);
  }
  wake.notify_all();
  runTasks(0);
  {
    // Closing the run: only the workers that joined it are waited for, not
    // those the system has not even woken yet (on a loaded machine that can
    // take longer than the run itself).
    std::lock_guard<std::mutex> guard(lock);
    runOpen = false;
  }
  const auto left = [&] { return busyWorkers.load(std::memory_order_acquire) == 0; };
  if (!Watch(left)) {
    std::unique_lock<std::mutex> guard(lock);
    done.wait(guard, left);
  }
  runBody = nullptr;
  if (firstError) std::rethrow_exception(firstError);
}

}  // namespace orvane
