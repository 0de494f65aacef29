"""How much of linprog's time is its own: the Python side of each IterSimplex2 call, and
the total time on the shared Netlib problems.

Usage: python3 bench/linprog_driver.py [--calls 50] [--problem capri.mps] [--netlib]
                                       [--repeat 5] [--pricing devex|steepest-edge]

The share: the first CALLS IterSimplex2 calls that linprog makes on PROBLEM, timed from
the start of the first to the start of the call after the last; the export's own time
is taken around the ctypes call itself, everything else (argument passing, pricing,
ratio test, bookkeeping) is the driver's. The share is measured in the thread's CPU
time, which a busy machine does not inflate (run with ORVANE_NUM_THREADS=1 and
OPENBLAS_NUM_THREADS=1, so that all the work is on this thread); the seconds per call
are wall time. Medians of REPEAT runs. Run it with the package and library to be
measured (PYTHONPATH, ORVANE_LIBRARY).
"""

import argparse
import os
import pathlib
import statistics
import time

from orvane import linprog, raw
from orvane.io import read_mps

DATA = pathlib.Path(os.environ.get("ORVANE_SHARED_DATA",
                                   pathlib.Path(__file__).resolve().parents[2] / "shared" / "data"))


OPTIONS = {}


class _Enough(Exception):
    pass


def driver_share(path, calls):
    """(share of the time outside the export, export seconds per call, calls timed)."""
    export = raw.IterSimplex2  # resolved once; linprog finds the wrapper below instead
    starts, inside, wall = [], [], []

    def timed(*arguments):
        start = time.thread_time()
        starts.append(start)
        if len(starts) > calls:
            raise _Enough
        begun = time.perf_counter()
        code = export(*arguments)
        wall.append(time.perf_counter() - begun)
        inside.append(time.thread_time() - start)
        return code

    raw._bound["IterSimplex2"] = timed
    try:
        linprog(**read_mps(path).linprog_args(), options=OPTIONS)
    except _Enough:
        pass
    finally:
        raw._bound["IterSimplex2"] = export
    if len(starts) <= calls:
        raise SystemExit(f"{path.name} took only {len(starts)} calls; ask for fewer")
    span = starts[calls] - starts[0]
    return 1.0 - sum(inside) / span, sum(wall) / calls


def netlib_total():
    table = DATA / "netlib" / "optima.tsv"
    rows = [line.split("\t") for line in table.read_text().splitlines()
            if line and not line.startswith("#")]
    total, cpu, solved = 0.0, 0.0, 0
    for row in rows:
        arguments = read_mps(DATA / "netlib" / row[1]).linprog_args()
        start, start_cpu = time.perf_counter(), time.thread_time()
        res = linprog(**arguments, options=OPTIONS)
        total += time.perf_counter() - start
        cpu += time.thread_time() - start_cpu
        optimum = float(row[6])
        solved += res.status == 0 and abs(res.fun - optimum) <= 1e-6 * max(1.0, abs(optimum))
    return total, cpu, solved, len(rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--calls", type=int, default=50)
    parser.add_argument("--problem", default="capri.mps")
    parser.add_argument("--netlib", action="store_true", help="also the 23 problems' total")
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--pricing", help="linprog's pricing option (default: its own)")
    args = parser.parse_args()
    if args.pricing:
        OPTIONS["pricing"] = args.pricing
    print(f"{os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f}")
    runs = [driver_share(DATA / "netlib" / args.problem, args.calls) for _ in range(args.repeat)]
    share = statistics.median(r[0] for r in runs)
    per_call = statistics.median(r[1] for r in runs)
    print(f"{args.problem}, first {args.calls} IterSimplex2 calls: export {per_call * 1e3:.2f} ms "
          f"a call, Python side {share * 100:.2f}% of the time (median of {args.repeat})")
    if args.netlib:
        totals = [netlib_total() for _ in range(args.repeat)]
        seconds = statistics.median(t[0] for t in totals)
        cpu = statistics.median(t[1] for t in totals)
        print(f"Netlib: {totals[0][2]} of {totals[0][3]} problems at their optimum, "
              f"{seconds:.2f} s in all, {cpu:.2f} s of the thread's CPU time "
              f"(medians of {args.repeat})")


if __name__ == "__main__":
    main()
