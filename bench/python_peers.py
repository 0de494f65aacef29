#!/usr/bin/env python3
"""The Python package against the tools a user would take instead, in one run.

Jobs: random and triangular arrays (numpy's Generator), shortest paths from one
source, minimum spanning tree and maximum flow on 300 nodes at 3%, 10% and 50%
arcs (scipy.sparse.csgraph, and networkx), solve at n = 100, 500 and 1000
(numpy.linalg.solve) and linprog on the shared Netlib problems (scipy's HiGHS).

Each job is timed as the median of --repeats repetitions, the package and its
peers taking turns within each repetition so that both see the same machine;
a repetition of a fast job runs it as many times as fill about 20 ms.

Each job runs in a fresh process of its own, as a user's script would call
it: glibc raises its thresholds for giving memory back to the system after a
large block is freed, so in one process for all jobs the large arrays of the
random jobs would spare the later jobs the page faults (about 10 µs each here)
that a fresh process pays for its temporaries. Both sides of a job share the
process and so its state; the minor page faults per call are printed. The ratio
is the package's time over the peer's (below 1: the package is faster), by the
wall clock and by the processor time of this process (which a loaded machine
disturbs less: time spent waiting for a core is not counted).

Thread counts are equal on both sides: ORVANE_NUM_THREADS for the library and
threadpoolctl's limit for numpy's and scipy's BLAS (--threads, default 1).
OPENBLAS_CORETYPE (and OPENBLAS_L2_SIZE), where set, pick numpy's OpenBLAS
kernel when it loads, so they cannot be changed here: the kernel that ran is
printed. To run numpy with the kernel it would choose itself:

    env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE python3 bench/python_peers.py

Usage: python3 bench/python_peers.py [--threads N] [--repeats R] [--lp-repeats R]
                                     [--skip-lp] [--markdown] [--only WORDS]
                                     [--input-forms]
"""

import argparse
import json
import os
import pathlib
import resource
import statistics
import subprocess
import sys
import time

REPOSITORY = pathlib.Path(__file__).resolve().parents[1]


def parse():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--threads", type=int, default=1, help="threads for both sides")
    parser.add_argument("--repeats", type=int, default=7, help="repetitions per job (>= 5)")
    parser.add_argument("--lp-repeats", type=int, default=5, help="repetitions of the LP set")
    parser.add_argument("--skip-lp", action="store_true", help="leave out the Netlib set")
    parser.add_argument("--markdown", action="store_true", help="print a Markdown table")
    parser.add_argument("--only", help="run only the jobs whose name contains WORDS")
    parser.add_argument("--input-forms", action="store_true",
                        help="also the graph jobs at 50%% arcs from a dense matrix and an "
                             "edge list")
    # One job against one peer, in a child process.
    parser.add_argument("--job", type=int, help=argparse.SUPPRESS)
    parser.add_argument("--peer", type=int, default=0, help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.repeats < 5 or args.lp_repeats < 5:
        parser.error("medians need at least 5 repetitions")
    return args


ARGS = parse()
# Before the library and numpy load: both read their thread settings then.
os.environ["ORVANE_NUM_THREADS"] = str(ARGS.threads)
built = REPOSITORY / "build" / "native" / "lib" / "libOrvane.so.1"
if "ORVANE_LIBRARY" not in os.environ and built.exists():
    os.environ["ORVANE_LIBRARY"] = str(built)
sys.path.insert(0, str(REPOSITORY / "python"))

import networkx as nx  # noqa: E402
import numpy as np  # noqa: E402
import scipy.optimize  # noqa: E402
import scipy.sparse as sp  # noqa: E402
from scipy.sparse import csgraph  # noqa: E402
from threadpoolctl import threadpool_info, threadpool_limits  # noqa: E402

import orvane  # noqa: E402
from orvane import graph, linalg  # noqa: E402
from orvane import random as orandom  # noqa: E402

SHARED = pathlib.Path(os.environ.get("ORVANE_SHARED_DATA", REPOSITORY.parent / "shared" / "data"))


def per_call(function, target=0.02):
    """How many calls make one repetition of about ``target`` seconds.

    Judged on warm calls: a first call (imports, first allocations) can take ten
    times longer, which made the repetitions of fast jobs a tenth as long as meant.
    """
    function()
    calls, start = 0, time.perf_counter()
    while calls < 3 or time.perf_counter() - start < 1e-3:
        function()
        calls += 1
    once = max((time.perf_counter() - start) / calls, 1e-7)
    return max(1, int(target / once))


def faults():
    return resource.getrusage(resource.RUSAGE_SELF).ru_minflt


def race(functions, repeats):
    """Median wall-clock seconds, processor seconds and minor page faults per call of
    each function, timed in turns."""
    counts = [per_call(f) for f in functions]
    wall = [[] for _ in functions]
    cpu = [[] for _ in functions]
    flt = [[] for _ in functions]
    for _ in range(repeats):
        for f, k, w, c, p in zip(functions, counts, wall, cpu, flt):
            start, start_cpu, start_faults = time.perf_counter(), time.process_time(), faults()
            for _ in range(k):
                f()
            w.append((time.perf_counter() - start) / k)
            c.append((time.process_time() - start_cpu) / k)
            p.append((faults() - start_faults) / k)
    return [[statistics.median(t) for t in series] for series in (wall, cpu, flt)]


def random_graph(density, n=300, seed=1):
    rng = np.random.default_rng(seed)
    mask = (rng.random((n, n)) < density) & ~np.eye(n, dtype=bool)
    weights = np.where(mask, rng.integers(1, 100, (n, n)), 0).astype(np.int32)
    return sp.csr_matrix(weights)


def random_jobs():
    generator = np.random.default_rng(5)
    size = 10**6
    return [("random, 10^6 values",
             lambda peer: ("numpy Generator.random", lambda: orandom.random(size),
                           lambda: generator.random(size))),
            ("triangular, 10^6 values",
             lambda peer: ("numpy Generator.triangular",
                           lambda: orandom.triangular(0.0, 1.0, 3.0, size=size),
                           lambda: generator.triangular(0.0, 1.0, 3.0, size=size)))]


def graph_jobs(density):
    """The three graph jobs on one graph, each against scipy (peer 0) or networkx (peer 1).

    Only the inputs of the peer that runs are made: building a networkx graph frees
    large blocks too, which would spare the package page faults in the scipy race.
    """
    def networkx_graph(csr, directed):
        digraph = nx.from_scipy_sparse_array(csr, create_using=nx.DiGraph)
        nx.set_edge_attributes(digraph, nx.get_edge_attributes(digraph, "weight"), "capacity")
        return digraph if directed else digraph.to_undirected()

    def shortest(peer):
        csr = random_graph(density)
        mine = lambda: graph.shortest_paths(csr, 0)  # noqa: E731
        if peer == 0:
            return "scipy dijkstra", mine, lambda: csgraph.dijkstra(csr, indices=0)
        digraph = networkx_graph(csr, True)
        return "networkx", mine, lambda: nx.single_source_dijkstra_path_length(digraph, 0)

    def spanning(peer):
        csr = random_graph(density)
        mine = lambda: graph.minimum_spanning_tree(csr)  # noqa: E731
        if peer == 0:
            return ("scipy minimum_spanning_tree", mine,
                    lambda: csgraph.minimum_spanning_tree(csr))
        undirected = networkx_graph(csr, False)
        return "networkx", mine, lambda: nx.minimum_spanning_tree(undirected)

    def flow(peer):
        csr = random_graph(density)
        last = csr.shape[0] - 1
        mine = lambda: graph.maximum_flow(csr, 0, last)  # noqa: E731
        if peer == 0:
            return "scipy maximum_flow", mine, lambda: csgraph.maximum_flow(csr, 0, last)
        digraph = networkx_graph(csr, True)
        return "networkx", mine, lambda: nx.maximum_flow_value(digraph, 0, last)

    for build in (shortest, spanning, flow):
        build.peers = 2
    label = f"300 nodes, {round(density * 100)}% arcs"
    return [(f"shortest_paths, {label}", shortest),
            (f"minimum_spanning_tree, {label}", spanning),
            (f"maximum_flow, {label}", flow)]


def input_form_jobs(density=0.50):
    """The graph jobs from the other input forms, against what a user would do with the
    same data in scipy: the dense matrix given to scipy as it is; the edge list (arcs in
    random order, float weights as numpy gives them) made into a CSR matrix first."""
    def dense_graph():
        return random_graph(density).toarray().astype(np.float64)

    def edges():
        dense = dense_graph()
        tails, heads = np.nonzero(dense)
        shuffle = np.random.default_rng(2).permutation(tails.size)
        tails, heads = tails[shuffle], heads[shuffle]
        return tails, heads, dense[tails, heads], dense.shape[0]

    def scipy_csr(tails, heads, weights, n):
        return sp.csr_matrix((weights, (tails, heads)), shape=(n, n))

    def dense_job(mine, theirs):
        def build(peer):
            dense = dense_graph()
            last = dense.shape[0] - 1
            return "scipy, same dense matrix", lambda: mine(dense, last), lambda: theirs(dense,
                                                                                        last)
        return build

    def edge_job(mine, theirs):
        def build(peer):
            tails, heads, weights, n = edges()
            arcs = graph.EdgeList(tails, heads, weights, n_nodes=n)
            return ("scipy, CSR made from the list", lambda: mine(arcs, n - 1),
                    lambda: theirs(scipy_csr(tails, heads, weights, n), n - 1))
        return build

    calls = [("shortest_paths", lambda g, last: graph.shortest_paths(g, 0),
              lambda g, last: csgraph.dijkstra(g, indices=0)),
             ("minimum_spanning_tree", lambda g, last: graph.minimum_spanning_tree(g),
              lambda g, last: csgraph.minimum_spanning_tree(g)),
             ("maximum_flow", lambda g, last: graph.maximum_flow(g, 0, last),
              lambda g, last: csgraph.maximum_flow(
                  sp.csr_matrix(g, dtype=np.int32) if not sp.issparse(g)
                  else g.astype(np.int32), 0, last))]
    label = f"300 nodes, {round(density * 100)}% arcs"
    return ([(f"{name}, {label}, dense matrix", dense_job(mine, theirs))
             for name, mine, theirs in calls]
            + [(f"{name}, {label}, edge list", edge_job(mine, theirs))
               for name, mine, theirs in calls])


def solve_job(n):
    def build(peer):
        rng = np.random.default_rng(n)
        A = rng.standard_normal((n, n)) + n * np.eye(n)
        b = rng.standard_normal(n)
        return "numpy.linalg.solve", lambda: linalg.solve(A, b), lambda: np.linalg.solve(A, b)
    return (f"solve, n = {n}", build)


def jobs():
    """(job, builder): ``builder(peer)`` returns (peer's name, orvane function, peer
    function), made only in the process that runs the job (None: the LP set)."""
    table = random_jobs()
    for density in (0.03, 0.10, 0.50):
        table += graph_jobs(density)
    if ARGS.input_forms:
        table += input_form_jobs()
    table += [solve_job(n) for n in (100, 500, 1000)]
    if not ARGS.skip_lp:
        table.append(("linprog, Netlib problems in all", None))
    return table


def netlib_problems():
    from orvane.io import read_mps
    table = SHARED / "netlib" / "optima.tsv"
    if not table.exists():
        return []
    problems = []
    for line in table.read_text().splitlines():
        if line.startswith("#") or not line.strip():
            continue
        cells = line.split("\t")
        problems.append((cells[0], read_mps(SHARED / "netlib" / cells[1]).linprog_args()))
    return problems


def linprog_job(repeats):
    problems = netlib_problems()
    if not problems:
        return None
    totals = [[], []]
    cpu = [[], []]
    flt = [[], []]
    statuses = set()
    for _ in range(repeats):
        for side, solver in enumerate((
                lambda a: orvane.linprog(**a),
                lambda a: scipy.optimize.linprog(**a, method="highs"))):
            start, start_cpu, start_faults = time.perf_counter(), time.process_time(), faults()
            for _, arguments in problems:
                statuses.add((side, solver(arguments).status))
            totals[side].append(time.perf_counter() - start)
            cpu[side].append(time.process_time() - start_cpu)
            flt[side].append((faults() - start_faults) / len(problems))  # per linprog call
    name = f"linprog, {len(problems)} Netlib problems in all"
    return ([name, "scipy linprog (HiGHS)"]
            + [statistics.median(t) for series in (totals, cpu, flt) for t in series],
            sorted(statuses))


def seconds(t):
    if t >= 1.0:
        return f"{t:.2f} s"
    if t >= 1e-3:
        return f"{t * 1e3:.2f} ms"
    return f"{t * 1e6:.0f} µs"


def run_job(index, peer):
    """Run one job against one of its peers in this process; print its row (and notes)
    as one JSON line."""
    name, build = jobs()[index]
    rows, notes = [], []
    with threadpool_limits(limits=ARGS.threads):
        if build is None:
            lp = linprog_job(ARGS.lp_repeats)
            if lp is None:
                notes.append(f"# no Netlib problems under {SHARED}: the LP set is left out")
            else:
                rows.append(lp[0])
                notes.append(f"# linprog statuses (0 = package, 1 = HiGHS): {lp[1]}")
        else:
            who, mine, theirs = build(peer)
            wall, cpu, flt = race([mine, theirs], ARGS.repeats)
            rows.append([name, who, wall[0], wall[1], cpu[0], cpu[1], flt[0], flt[1]])
    print(json.dumps({"rows": rows, "notes": notes}))


def main():
    if ARGS.job is not None:
        run_job(ARGS.job, ARGS.peer)
        return
    load = os.getloadavg()
    with threadpool_limits(limits=ARGS.threads):
        blas = [f"{i.get('internal_api')} {i.get('version')} kernel {i.get('architecture')}, "
                f"{i.get('num_threads')} thread(s)" for i in threadpool_info()
                if i.get("user_api") == "blas"]
    print(f"# {os.cpu_count()} cores, load average {load[0]:.1f} / {load[1]:.1f} / {load[2]:.1f}; "
          f"{ARGS.threads} thread(s) a side; medians of {ARGS.repeats} repetitions "
          f"({ARGS.lp_repeats} for the LP set); each job in a fresh process")
    print(f"# OPENBLAS_CORETYPE={os.environ.get('OPENBLAS_CORETYPE', '(unset)')}, "
          f"OPENBLAS_L2_SIZE={os.environ.get('OPENBLAS_L2_SIZE', '(unset)')}")
    print(f"# numpy {np.__version__}, scipy {scipy.__version__}, networkx {nx.__version__}; "
          f"BLAS: {'; '.join(blas) or 'none found'}")
    print(f"# companion array library: {'loaded' if orandom._companion() else 'absent'}")
    rows = []
    for index, (name, build) in enumerate(jobs()):
        if ARGS.only and ARGS.only not in name:
            continue
        # The graph jobs have a second peer, networkx, in a process of its own: its
        # large frees would change the state the package meets.
        for peer in range(getattr(build, "peers", 1)):
            child = subprocess.run([sys.executable, __file__, *sys.argv[1:], "--job", str(index),
                                    "--peer", str(peer)],
                                   check=True, stdout=subprocess.PIPE, text=True)
            result = json.loads(child.stdout.splitlines()[-1])
            rows += result["rows"]
            for note in result["notes"]:
                print(note)
            for row in result["rows"]:
                print(f"  {row[0]} vs {row[1]}: {seconds(row[2])} / {seconds(row[3])}",
                      file=sys.stderr)
    if not rows:
        return
    width = max(len(r[0]) for r in rows)
    if ARGS.markdown:
        print("\n| job | Orvane | peer | peer's time | ratio | ratio, processor time | "
              "page faults per call |")
        print("|---|---|---|---|---|---|---|")
        for name, peer, mine, theirs, mine_cpu, theirs_cpu, mine_flt, theirs_flt in rows:
            print(f"| {name} | {seconds(mine)} | {peer} | {seconds(theirs)} | "
                  f"{mine / theirs:.2f} | {mine_cpu / theirs_cpu:.2f} | "
                  f"{faults_text(mine_flt)} / {faults_text(theirs_flt)} |")
    else:
        for name, peer, mine, theirs, mine_cpu, theirs_cpu, mine_flt, theirs_flt in rows:
            print(f"{name:<{width}}  {seconds(mine):>10}  {peer:<28} {seconds(theirs):>10}  "
                  f"ratio {mine / theirs:6.2f}  (processor time {mine_cpu / theirs_cpu:6.2f}; "
                  f"faults per call {faults_text(mine_flt)} / {faults_text(theirs_flt)})")


def faults_text(count):
    return f"{count:.0f}" if count >= 10 else f"{count:.1f}"


if __name__ == "__main__":
    main()
