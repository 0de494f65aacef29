#!/usr/bin/env python3
"""The Python package against the tools a user would take instead, in one run.

Jobs: random and triangular arrays (numpy's Generator), shortest paths from one
source, minimum spanning tree and maximum flow on 300 nodes at 3%, 10% and 50%
arcs (scipy.sparse.csgraph, and networkx), solve at n = 100, 500 and 1000
(numpy.linalg.solve) and linprog on the shared Netlib problems (scipy's HiGHS).

Each job is timed as the median of --repeats repetitions, the package and its
peers taking turns within each repetition so that both see the same machine;
a repetition of a fast job runs it as many times as fill about 20 ms. The ratio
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
                                     [--skip-lp] [--markdown]
"""

import argparse
import os
import pathlib
import statistics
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
    """How many calls make one repetition of about ``target`` seconds."""
    start = time.perf_counter()
    function()
    once = max(time.perf_counter() - start, 1e-7)
    return max(1, int(target / once))


def race(functions, repeats):
    """Median wall-clock and processor seconds per call of each function, timed in turns."""
    counts = [per_call(f) for f in functions]
    wall = [[] for _ in functions]
    cpu = [[] for _ in functions]
    for _ in range(repeats):
        for f, k, w, c in zip(functions, counts, wall, cpu):
            start, start_cpu = time.perf_counter(), time.process_time()
            for _ in range(k):
                f()
            w.append((time.perf_counter() - start) / k)
            c.append((time.process_time() - start_cpu) / k)
    return [statistics.median(t) for t in wall], [statistics.median(t) for t in cpu]


def random_graph(density, n=300, seed=1):
    rng = np.random.default_rng(seed)
    mask = (rng.random((n, n)) < density) & ~np.eye(n, dtype=bool)
    weights = np.where(mask, rng.integers(1, 100, (n, n)), 0).astype(np.int32)
    return sp.csr_matrix(weights)


def jobs():
    """(job, peer, orvane function, peer function[, second peer name, function])."""
    generator = np.random.default_rng(5)
    size = 10**6
    yield ("random, 10^6 values", "numpy Generator.random",
           lambda: orandom.random(size), lambda: generator.random(size))
    yield ("triangular, 10^6 values", "numpy Generator.triangular",
           lambda: orandom.triangular(0.0, 1.0, 3.0, size=size),
           lambda: generator.triangular(0.0, 1.0, 3.0, size=size))
    for density in (0.03, 0.10, 0.50):
        csr = random_graph(density)
        n = csr.shape[0]
        digraph = nx.from_scipy_sparse_array(csr, create_using=nx.DiGraph)
        nx.set_edge_attributes(digraph, {e: w for e, w in
                                         nx.get_edge_attributes(digraph, "weight").items()},
                               "capacity")
        undirected = digraph.to_undirected()
        label = f"300 nodes, {round(density * 100)}% arcs"
        yield (f"shortest_paths, {label}", "scipy dijkstra",
               lambda c=csr: graph.shortest_paths(c, 0),
               lambda c=csr: csgraph.dijkstra(c, indices=0),
               "networkx", lambda g=digraph: nx.single_source_dijkstra_path_length(g, 0))
        yield (f"minimum_spanning_tree, {label}", "scipy minimum_spanning_tree",
               lambda c=csr: graph.minimum_spanning_tree(c),
               lambda c=csr: csgraph.minimum_spanning_tree(c),
               "networkx", lambda g=undirected: nx.minimum_spanning_tree(g))
        yield (f"maximum_flow, {label}", "scipy maximum_flow",
               lambda c=csr: graph.maximum_flow(c, 0, n - 1),
               lambda c=csr: csgraph.maximum_flow(c, 0, n - 1),
               "networkx", lambda g=digraph: nx.maximum_flow_value(g, 0, n - 1))
    for n in (100, 500, 1000):
        rng = np.random.default_rng(n)
        A = rng.standard_normal((n, n)) + n * np.eye(n)
        b = rng.standard_normal(n)
        yield (f"solve, n = {n}", "numpy.linalg.solve",
               lambda A=A, b=b: linalg.solve(A, b), lambda A=A, b=b: np.linalg.solve(A, b))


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
    statuses = set()
    for _ in range(repeats):
        for side, solver in enumerate((
                lambda a: orvane.linprog(**a),
                lambda a: scipy.optimize.linprog(**a, method="highs"))):
            start, start_cpu = time.perf_counter(), time.process_time()
            for _, arguments in problems:
                statuses.add((side, solver(arguments).status))
            totals[side].append(time.perf_counter() - start)
            cpu[side].append(time.process_time() - start_cpu)
    name = f"linprog, {len(problems)} Netlib problems in all"
    return (name, "scipy linprog (HiGHS)", statistics.median(totals[0]),
            statistics.median(totals[1]), statistics.median(cpu[0]),
            statistics.median(cpu[1])), sorted(statuses)


def seconds(t):
    if t >= 1.0:
        return f"{t:.2f} s"
    if t >= 1e-3:
        return f"{t * 1e3:.2f} ms"
    return f"{t * 1e6:.0f} µs"


def main():
    load = os.getloadavg()
    with threadpool_limits(limits=ARGS.threads):
        blas = [f"{i.get('internal_api')} {i.get('version')} kernel {i.get('architecture')}, "
                f"{i.get('num_threads')} thread(s)" for i in threadpool_info()
                if i.get("user_api") == "blas"]
    print(f"# {os.cpu_count()} cores, load average {load[0]:.1f} / {load[1]:.1f} / {load[2]:.1f}; "
          f"{ARGS.threads} thread(s) a side; medians of {ARGS.repeats} repetitions "
          f"({ARGS.lp_repeats} for the LP set)")
    print(f"# OPENBLAS_CORETYPE={os.environ.get('OPENBLAS_CORETYPE', '(unset)')}, "
          f"OPENBLAS_L2_SIZE={os.environ.get('OPENBLAS_L2_SIZE', '(unset)')}")
    print(f"# numpy {np.__version__}, scipy {scipy.__version__}, networkx {nx.__version__}; "
          f"BLAS: {'; '.join(blas) or 'none found'}")
    print(f"# companion array library: {'loaded' if orandom._companion() else 'absent'}")
    rows = []
    with threadpool_limits(limits=ARGS.threads):
        for job in jobs():
            name, peer, mine, theirs = job[:4]
            extra = job[4:]
            wall, cpu = race([mine, theirs] + list(extra[1:2]), ARGS.repeats)
            rows.append((name, peer, wall[0], wall[1], cpu[0], cpu[1]))
            if extra:
                rows.append((name, extra[0], wall[0], wall[2], cpu[0], cpu[2]))
            print(f"  {name} vs {peer}: {seconds(wall[0])} / {seconds(wall[1])}",
                  file=sys.stderr)
        if not ARGS.skip_lp:
            lp = linprog_job(ARGS.lp_repeats)
            if lp is None:
                print(f"# no Netlib problems under {SHARED}: the LP set is left out")
            else:
                rows.append(lp[0])
                print(f"# linprog statuses (0 = package, 1 = HiGHS): {lp[1]}")
    width = max(len(r[0]) for r in rows)
    if ARGS.markdown:
        print("\n| job | Orvane | peer | peer's time | ratio | ratio, processor time |")
        print("|---|---|---|---|---|---|")
        for name, peer, mine, theirs, mine_cpu, theirs_cpu in rows:
            print(f"| {name} | {seconds(mine)} | {peer} | {seconds(theirs)} | "
                  f"{mine / theirs:.2f} | {mine_cpu / theirs_cpu:.2f} |")
    else:
        for name, peer, mine, theirs, mine_cpu, theirs_cpu in rows:
            print(f"{name:<{width}}  {seconds(mine):>10}  {peer:<28} {seconds(theirs):>10}  "
                  f"ratio {mine / theirs:6.2f}  (processor time {mine_cpu / theirs_cpu:6.2f})")


if __name__ == "__main__":
    main()
