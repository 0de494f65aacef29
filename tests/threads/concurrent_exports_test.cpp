// Every export that keeps no state (all but the four generator exports),
// called from several threads at once on arrays of their own, must give each
// caller the bits it gives when called alone. Sizes are large enough that an
// export which shares its work among threads of its own does so here
// (LESolve of order 400, a Simplex of 310 columns); run under
// ThreadSanitizer (scripts/test.sh) this catches data races inside an
// export as well as between calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "orvane.h"
#include "support/seed.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Ints = std::vector<int32_t>;
using Reals = std::vector<double>;

template <class T>
void AppendOne(Bytes& out, const std::vector<T>& v) {
  const auto* p = reinterpret_cast<const uint8_t*>(v.data());
  out.insert(out.end(), p, p + v.size() * sizeof(T));
}

template <class T>
void AppendOne(Bytes& out, T value) {
  AppendOne(out, std::vector<T>{value});
}

// The bytes of every value and array, one after the other.
template <class... Values>
void Append(Bytes& out, const Values&... values) {
  (AppendOne(out, values), ...);
}

// One call of one export on inputs drawn from its seed; returns the bytes of
// everything the call wrote (and its result).
struct Job {
  std::string name;
  std::function<Bytes(uint64_t seed)> run;
};

// A random graph of 300 nodes, about six arcs leaving each.
struct Graph {
  int32_t n = 300;
  Ints first, head, value;
};

Graph RandomGraph(std::mt19937_64& rng, int32_t maxValue) {
  Graph g;
  g.first.push_back(0);
  for (int32_t u = 0; u < g.n; ++u) {
    const int32_t degree = static_cast<int32_t>(rng() % 12);
    for (int32_t k = 0; k < degree; ++k) {
      g.head.push_back(static_cast<int32_t>(rng() % g.n));
      g.value.push_back(static_cast<int32_t>(rng() % (maxValue + 1)));
    }
    g.first.push_back(static_cast<int32_t>(g.head.size()));
  }
  return g;
}

Reals RandomReals(std::mt19937_64& rng, size_t count, double lo, double hi) {
  std::uniform_real_distribution<double> draw(lo, hi);
  Reals v(count);
  for (double& x : v) x = draw(rng);
  return v;
}

Bytes RunLabels(uint64_t seed, bool dijkstra) {
  std::mt19937_64 rng(seed);
  const Graph g = RandomGraph(rng, 1000);
  const int32_t source = static_cast<int32_t>(rng() % g.n);
  int32_t count = 0;
  std::vector<uint8_t> permanent(g.n, 0);
  Ints label(g.n), pred(g.n);
  Bytes out;
  Append(out, (dijkstra ? Dijkstra : Prim)(&g.n, &source, g.value.data(), g.head.data(),
                                           g.first.data(), &count, permanent.data(),
                                           label.data(), pred.data()));
  Append(out, count, permanent, label, pred);
  return out;
}

Bytes RunFordFulkerson(uint64_t seed) {
  std::mt19937_64 rng(seed);
  const Graph g = RandomGraph(rng, 50);
  const int32_t source = 0, sink = g.n - 1;
  Ints flow(g.head.size());
  Bytes out;
  Append(out, FordFulkerson(&g.n, g.value.data(), flow.data(), g.head.data(), g.first.data(),
                            &source, &sink));
  Append(out, flow);
  return out;
}

Bytes RunLESolve(uint64_t seed) {
  std::mt19937_64 rng(seed);
  const int32_t n = 400;
  const Reals a = RandomReals(rng, static_cast<size_t>(n) * n, -1.0, 1.0);
  const Reals b = RandomReals(rng, n, -1.0, 1.0);
  Reals x(n);
  Bytes out;
  Append(out, LESolve(&n, a.data(), b.data(), x.data()));
  Append(out, x);
  return out;
}

// max c.x subject to A x <= b (as equalities with slacks), A, b and c
// positive: feasible and bounded, m = 10 rows and 300 + 10 columns.
struct Lp {
  int32_t n = 310, m = 10;
  Reals c, A, b;
};

Lp RandomLp(std::mt19937_64& rng) {
  Lp p;
  const int32_t structural = p.n - p.m;
  p.c = RandomReals(rng, p.n + p.m, 1.0, 10.0);
  for (int32_t j = structural; j < p.n + p.m; ++j) p.c[j] = 0.0;
  p.A.assign(static_cast<size_t>(p.m) * (p.n + p.m), 0.0);
  const Reals dense = RandomReals(rng, static_cast<size_t>(p.m) * structural, 0.0, 5.0);
  std::copy(dense.begin(), dense.end(), p.A.begin());
  for (int32_t i = 0; i < p.m; ++i) p.A[(structural + i) * p.m + i] = 1.0;  // slacks
  p.b = RandomReals(rng, p.m, 10.0, 100.0);
  return p;
}

Bytes RunSimplex(uint64_t seed) {
  std::mt19937_64 rng(seed);
  Lp p = RandomLp(rng);
  const size_t variables = p.n + p.m;
  std::vector<uint8_t> base(variables + 1);
  Reals tableau(p.m * variables), reduced(variables), solB(p.m + 1);
  int32_t iter = 0;
  Bytes out;
  Append(out, Simplex(&p.n, &p.m, p.c.data(), base.data(), p.A.data(), p.b.data(),
                      tableau.data(), reduced.data(), solB.data(), &iter));
  Append(out, iter, p.c, p.A, base, tableau, reduced, solB);
  return out;
}

// Phase two from the slack basis, as a host drives it: a few calls.
Bytes RunIterSimplex2(uint64_t seed) {
  std::mt19937_64 rng(seed);
  Lp p = RandomLp(rng);
  const size_t variables = p.n + p.m;
  for (int32_t i = 0; i < p.m; ++i) p.A[(p.n + i) * p.m + i] = 1.0;  // artificial columns
  std::vector<uint8_t> base(variables, 0);
  for (int32_t i = 0; i < p.m; ++i) base[p.n - p.m + i] = 1;
  uint8_t phase = 1;
  int32_t iter = 0;
  Reals tableau(p.m * variables), reduced(variables);
  double z = 0.0;
  Bytes out;
  for (int call = 0; call < 5; ++call) {
    Append(out, IterSimplex2(&p.n, &p.m, p.c.data(), base.data(), p.A.data(), p.b.data(),
                             &phase, tableau.data(), &z, &iter, reduced.data()));
  }
  Append(out, base, iter, z, tableau, reduced);
  return out;
}

Bytes RunSequencing(uint64_t seed) {
  std::mt19937_64 rng(seed);
  const int32_t n = 300;
  const Reals due = RandomReals(rng, n, 0.0, 800.0), proc = RandomReals(rng, n, 0.5, 5.0);
  const Reals weight = RandomReals(rng, n, 0.5, 3.0);
  Bytes out;

  Reals values = due;
  Ints companion(n);
  for (int32_t k = 0; k < n; ++k) companion[k] = k;
  const int32_t low = 0, high = n - 1;
  sortdll(values.data(), &low, &high, companion.data());
  Append(out, values, companion);

  Ints cocr(n);
  CoCr(&n, due.data(), proc.data(), cocr.data());
  Append(out, cocr);

  Ints cosoho = cocr;
  CoSoHo(&n, proc.data(), due.data(), weight.data(), cosoho.data());
  Append(out, cosoho);

  Ints jobData = {n};
  jobData.insert(jobData.end(), cosoho.begin(), cosoho.end());
  Reals times = due;
  times.insert(times.end(), n, 0.0);
  times.insert(times.end(), proc.begin(), proc.end());
  Reals measures(3 * n + 7);
  Append(out, EstSec(jobData.data(), times.data(), measures.data()));
  Append(out, measures);

  const int32_t jobs = 50;  // numbered from 1
  Ints sequence(jobs + 1);
  Append(out, atrad(&jobs, due.data(), proc.data(), weight.data(), sequence.data()));
  Append(out, sequence);
  return out;
}

TEST(ConcurrentExports, EachCallerGetsTheBitsOfACallAlone) {
  const std::vector<Job> jobs = {
      {"Dijkstra", [](uint64_t s) { return RunLabels(s, true); }},
      {"Prim", [](uint64_t s) { return RunLabels(s, false); }},
      {"FordFulkerson", RunFordFulkerson},
      {"LESolve", RunLESolve},
      {"Simplex", RunSimplex},
      {"IterSimplex2", RunIterSimplex2},
      {"sortdll, CoCr, CoSoHo, EstSec, atrad", RunSequencing},
  };
  const int threads = 4;
  const uint64_t seed = orvtest::TestSeed("concurrent exports");
  // Alone first: thread t's call of job j uses seed + t, so every thread
  // works on data of its own.
  std::vector<std::vector<Bytes>> alone(threads, std::vector<Bytes>(jobs.size()));
  for (int t = 0; t < threads; ++t) {
    for (size_t j = 0; j < jobs.size(); ++j) alone[t][j] = jobs[j].run(seed + t);
  }
  // The workloads are what they claim: Simplex solves its programme after
  // many changes of basis, IterSimplex2 pivots at every call.
  for (int t = 0; t < threads; ++t) {
    int32_t status, iter, codes[5];
    std::memcpy(&status, alone[t][4].data(), sizeof status);
    std::memcpy(&iter, alone[t][4].data() + sizeof status, sizeof iter);
    EXPECT_EQ(status, ORV_SIMPLEX_OPTIMAL);
    EXPECT_GE(iter, 10);
    std::memcpy(codes, alone[t][5].data(), sizeof codes);
    for (int32_t code : codes) EXPECT_EQ(code, ORV_ITER_PIVOTED);
  }
  // Then all threads at once: first every thread on the same export, then
  // each on a different one.
  std::vector<std::vector<Bytes>> together(threads, std::vector<Bytes>(2 * jobs.size()));
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      for (size_t k = 0; k < 2 * jobs.size(); ++k) {
        const size_t j = k < jobs.size() ? k : (k + t) % jobs.size();
        together[t][k] = jobs[j].run(seed + t);
      }
    });
  }
  for (std::thread& worker : pool) worker.join();
  for (int t = 0; t < threads; ++t) {
    for (size_t k = 0; k < 2 * jobs.size(); ++k) {
      const size_t j = k < jobs.size() ? k : (k + t) % jobs.size();
      EXPECT_TRUE(together[t][k] == alone[t][j]) << jobs[j].name << ", thread " << t;
    }
  }
}

}  // namespace
