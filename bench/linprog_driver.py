"""How much of linprog's time is its own: the driver's part of each IterSimplex2 call,
and the total time on the shared Netlib problems.

Usage: python3 bench/linprog_driver.py [--table] [--netlib] [--calls 50]
                                       [--problem capri.mps] [--repeat 5]
                                       [--pricing devex|steepest-edge] [--python-loop]

Each IterSimplex2 call that linprog makes is timed around the export itself: in C by
liborvane_lp_call_clock.so (bench/lp_call_clock.c, built beside the library with the
benchmarks), which linprog's compiled steps call in place of the export; or, with
--python-loop, around the ctypes call of the driver's Python loop. The time from the
end of one call to the start of the next is the driver's: pricing, ratio test,
bookkeeping, argument passing. A call's share is its gap / (gap + export time); the
first call has no gap before it and counts only as export time.

--table    every one of the 23 problems, whole solves: the median export and driver
           time per call, the median of the calls' shares, and the share of the time
           between the first and the last call; then the median and the worst problem
           and the share over every call of every problem.
--netlib   the total wall and CPU time of the 23 solves (linprog as a user calls it,
           nothing wrapped).
default    the first CALLS calls on PROBLEM (the figure of earlier runs).

Times are wall time (perf_counter: cheap to read, unlike the thread's CPU clock, whose
1.5 us per read would itself be a sizeable part of a small problem's gap); each figure
is the median of REPEAT runs, which a busy machine's occasional preemption does not
move. Run with ORVANE_NUM_THREADS=1 and OPENBLAS_NUM_THREADS=1 (one thread, as the
figures are stated) and the package and library to be measured (PYTHONPATH,
ORVANE_LIBRARY).
"""

import argparse
import ctypes
import os
import pathlib
import statistics
import time

import numpy as np

from orvane import library_path, linprog, optimize, raw
from orvane.io import read_mps

DATA = pathlib.Path(os.environ.get("ORVANE_SHARED_DATA",
                                   pathlib.Path(__file__).resolve().parents[2] / "shared" / "data"))

OPTIONS = {}


class _Enough(Exception):
    pass


def netlib_rows():
    table = DATA / "netlib" / "optima.tsv"
    return [line.split("\t") for line in table.read_text().splitlines()
            if line and not line.startswith("#")]


def _call_clock():
    """The clocked IterSimplex2 built beside the library (bench/lp_call_clock.c), or None."""
    path = pathlib.Path(library_path()).resolve().parent / "liborvane_lp_call_clock.so"
    if not path.exists():
        return None
    clock = ctypes.CDLL(str(path))
    clock.ClockedIterSimplex2.restype = ctypes.c_int32
    clock.ClockCalls.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int64]
    clock.ClockedCount.restype = ctypes.c_int64
    return clock


CLOCK = None  # set by main: the clocked export, when the compiled steps are measured


def timed_calls(arguments, calls=None):
    """linprog on ``arguments`` with every export call timed: (gaps, export times, the
    whole solve) in seconds, ``gaps[k]`` being the time before call ``k + 1``."""
    if CLOCK is not None:
        return clocked_calls(arguments, calls)
    checked = raw.IterSimplex2
    # The prototype the driver calls (packages before the unchecked one: raw's own).
    export = getattr(optimize, "_unchecked", lambda function: function)(checked)
    clock = time.perf_counter
    starts, ends = [], []

    def timed(*pointers):
        if calls is not None and len(starts) == calls:
            raise _Enough
        starts.append(clock())
        code = export(*pointers)
        ends.append(clock())
        return code

    raw._bound["IterSimplex2"] = timed  # read when linprog builds its arguments
    begun = clock()
    try:
        linprog(**arguments, options=OPTIONS)
    except _Enough:
        pass
    finally:
        raw._bound["IterSimplex2"] = checked
    whole = clock() - begun
    start, end = np.array(starts), np.array(ends)
    return start[1:] - end[:-1], end - start, whole


def clocked_calls(arguments, calls=None):
    """timed_calls for the compiled steps: the clock is read in C around each call, and
    the first ``calls`` calls are made by the call limit."""
    capacity = 1 << 20
    starts, ends = np.zeros(capacity), np.zeros(capacity)
    checked = raw.IterSimplex2
    raw._bound["IterSimplex2"] = CLOCK.ClockedIterSimplex2
    CLOCK.ClockCalls(starts.ctypes.data, ends.ctypes.data, capacity)
    options = dict(OPTIONS, maxiter=calls) if calls else OPTIONS
    begun = time.perf_counter()
    try:
        linprog(**arguments, options=options)
    finally:
        raw._bound["IterSimplex2"] = checked
    whole = time.perf_counter() - begun
    count = min(CLOCK.ClockedCount(), capacity)
    start, end = starts[:count], ends[:count]
    return start[1:] - end[:-1], end - start, whole


def shares(arguments, repeat, calls=None):
    """Median over ``repeat`` solves of: calls, export and driver seconds per call (median
    over the calls), the median call's share, the share of the span of the calls, the
    summed gaps and export times (for the share over every problem), and the whole solve's
    seconds."""
    runs = []
    for _ in range(repeat):
        gaps, inside, whole = timed_calls(arguments, calls)
        if gaps.size == 0:
            raise SystemExit("a problem took a single call: nothing to measure")
        per_call = gaps / (gaps + inside[1:])
        runs.append((inside.size, np.median(inside), np.median(gaps), np.median(per_call),
                     gaps.sum() / (gaps.sum() + inside[1:].sum()), gaps.sum(), inside.sum(),
                     whole))
    return [runs[0][0]] + [statistics.median(r[k] for r in runs) for k in range(1, 8)]


def share_table(repeat):
    print(f"{'problem':10} {'calls':>5} {'export us':>10} {'driver us':>10} "
          f"{'share/call':>10} {'share':>7}")
    rows = []
    for row in netlib_rows():
        arguments = read_mps(DATA / "netlib" / row[1]).linprog_args()
        calls, export, gap, per_call, share, gaps, inside, whole = shares(arguments, repeat)
        rows.append((row[0], per_call, share, gaps, inside, whole))
        print(f"{row[0]:10} {calls:5d} {export * 1e6:10.1f} {gap * 1e6:10.1f} "
              f"{per_call * 100:9.2f}% {share * 100:6.2f}%")
    per_call = [r[1] for r in rows]
    worst = max(rows, key=lambda r: r[1])
    overall = sum(r[3] for r in rows) / sum(r[3] + r[4] for r in rows)
    whole, exports, loop = (sum(r[k] for r in rows) for k in (5, 4, 3))
    print(f"share per call: median problem {statistics.median(per_call) * 100:.2f}%, "
          f"worst {worst[0]} {worst[1] * 100:.2f}%; over every call of the 23 problems "
          f"{overall * 100:.2f}% (medians of {repeat} solves)")
    print(f"the 23 solves (medians): {whole:.2f} s, of which the exports {exports:.2f} s, the "
          f"driver between calls {loop:.2f} s, the rest (conversion, scaling, final solves, "
          f"certificate) {whole - exports - loop:.2f} s")


def netlib_total():
    total, cpu, solved = 0.0, 0.0, 0
    rows = netlib_rows()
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
    parser.add_argument("--table", action="store_true", help="the share on every problem")
    parser.add_argument("--netlib", action="store_true", help="also the 23 problems' total")
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--pricing", help="linprog's pricing option (default: its own)")
    parser.add_argument("--python-loop", action="store_true",
                        help="the driver's Python loop, not the companion's compiled steps")
    args = parser.parse_args()
    if args.pricing:
        OPTIONS["pricing"] = args.pricing
    global CLOCK
    compiled = not args.python_loop and getattr(optimize, "compiled_steps", None)
    if compiled and compiled(raw.IterSimplex2) is not None:
        CLOCK = _call_clock()
        if CLOCK is None:
            raise SystemExit("liborvane_lp_call_clock.so is not beside the library: build "
                             "the bench directory, or pass --python-loop")
    steps = "compiled steps" if CLOCK and OPTIONS.get("pricing") != "steepest-edge" \
        else "Python loop"
    print(f"{os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f}, the driver's {steps}")
    if args.table:
        share_table(args.repeat)
    else:
        arguments = read_mps(DATA / "netlib" / args.problem).linprog_args()
        calls, export, gap, per_call, share, *_ = shares(arguments, args.repeat, args.calls)
        print(f"{args.problem}, first {calls} IterSimplex2 calls: export {export * 1e3:.3f} ms, "
              f"driver {gap * 1e6:.1f} us a call; share {per_call * 100:.2f}% for the median "
              f"call, {share * 100:.2f}% of the span (medians of {args.repeat})")
    if args.netlib:
        totals = [netlib_total() for _ in range(args.repeat)]
        seconds = statistics.median(t[0] for t in totals)
        cpu = statistics.median(t[1] for t in totals)
        print(f"Netlib: {totals[0][2]} of {totals[0][3]} problems at their optimum, "
              f"{seconds:.2f} s in all, {cpu:.2f} s of the thread's CPU time "
              f"(medians of {args.repeat})")


if __name__ == "__main__":
    main()
