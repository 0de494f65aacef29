// ThreadTeam: the worker threads of one export call.
//
// A host may unload the library as soon as an export returns, so no thread
// may outlive the call that started it. A team is therefore an object of the
// call: its workers start on the first parallel run that needs them, wait
// between runs, and are joined by the destructor. The calling thread always
// takes part, so a team of one (or work too small to share) runs entirely on
// the caller's thread and starts nothing.
//
// forEach(tasks, body) calls body(t, member) once for every t in [0, tasks),
// handing tasks out in ascending order to whichever member is free; a worker
// that wakes only after the caller has finished the tasks stays out of the
// run. `member` numbers the thread running the task: 0 is the caller, the
// workers are 1 .. size()-1, and no two tasks running at the same time share
// a number, so a task may use scratch storage indexed by it without any
// other bookkeeping. Which thread runs a task, and when, is not fixed, so
// bodies must write disjoint data (scratch aside); any result that depends
// only on the task's own inputs is then the same at every team size.
//
// Between runs a worker first watches for the next one for a short while
// (kWatchMicroseconds) and only then sleeps: an iterative kernel that runs
// one short parallel step after a serial one, as the simplex does at every
// iteration, would otherwise pay a sleeping thread's wake-up at each step.
// The caller likewise watches for the workers to finish their run before it
// sleeps.
//
// The size is ThreadLimit() unless the caller asks for fewer: the machine's
// hardware threads, capped by the environment variable ORVANE_NUM_THREADS
// (a whole number of 1 or more; anything else is ignored).
#ifndef ORVANE_UTIL_THREAD_TEAM_H
#define ORVANE_UTIL_THREAD_TEAM_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane {

// Threads a parallel kernel may use, the calling thread included: at least 1.
int32_t ThreadLimit();

class ThreadTeam {
 public:
  // A team of at most `threads` members, the caller included (values below 1
  // count as 1). Nothing is started here.
  explicit ThreadTeam(int32_t threads = ThreadLimit());
  ~ThreadTeam();
  ThreadTeam(const ThreadTeam&) = delete;
  ThreadTeam& operator=(const ThreadTeam&) = delete;

  // Members the team may use, the caller included.
  int32_t size() const { return limit; }

  // The body of a run: body(task, member), member in [0, size()).
  using Body = std::function<void(int32_t task, int32_t member)>;

  // Runs body(t, member) for t = 0 .. tasks-1 and returns when all have
  // finished. Uses at most min(tasks, size(), members) members (members < 1:
  // no cap of its own), so that many small tasks can balance the load among
  // the few threads their total work pays for. If a body throws, the
  // remaining tasks are skipped and the first exception is rethrown here,
  // after every member has stopped touching the work.
  void forEach(int32_t tasks, const Body& body, int32_t members = 0);

 private:
  void startWorkers(int32_t wanted);
  void workerLoop(uint64_t seen, int32_t member);
  void runTasks(int32_t member);

  int32_t limit;
  std::vector<std::thread> workers;

  std::mutex lock;
  std::condition_variable wake;  // workers wait for a new run (or the end)
  std::condition_variable done;  // the caller waits for the workers to leave a run
  // Counts runs, so a worker joins each run once; written under the lock,
  // read without it while watching.
  std::atomic<uint64_t> generation{0};
  bool runOpen = false;         // workers may join the current run
  int32_t runWorkersWanted = 0;  // how many workers may join it
  int32_t runWorkersJoined = 0;  // how many have
  // Workers that joined the current run and are in it: they join under the
  // lock while the run is open, and leave without it.
  std::atomic<int32_t> busyWorkers{0};
  std::atomic<bool> stopping{false};

  // The current run.
  const Body* runBody = nullptr;
  int32_t runTasksTotal = 0;
  std::atomic<int32_t> nextTask{0};
  std::atomic<bool> failed{false};
  std::exception_ptr firstError;
};

}  // namespace orvane

#endif
