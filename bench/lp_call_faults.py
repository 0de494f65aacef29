"""IterSimplex2 as orvane.linprog's Python loop calls it: time and page faults per call of the
first CALLS calls (0: every call of the solve) on an MPS problem, with glibc's defaults and with M_MMAP_THRESHOLD and
M_TRIM_THRESHOLD raised (mallopt, in a process of its own), medians of REPEATS processes.

Usage: lp_call_faults.py PROBLEM.mps [CALLS [REPEATS]]     (50 calls, 5 repeats)
Run with Debian's python3 and the package on PYTHONPATH (ORVANE_LIBRARY names the library);
ORVANE_NUM_THREADS=1 for one thread.
"""
import ctypes
import json
import resource
import statistics
import subprocess
import sys
import time

M_TRIM_THRESHOLD = -1
M_MMAP_THRESHOLD = -3


class _Enough(Exception):
    pass


def _child(path, calls, raised):
    if raised:
        libc = ctypes.CDLL(None)
        libc.mallopt(M_MMAP_THRESHOLD, 32 << 20)
        libc.mallopt(M_TRIM_THRESHOLD, 1 << 30)
    from orvane import linprog, optimize
    from orvane.io import read_mps

    lp = read_mps(path)
    call = optimize._Exports.call
    seconds, faults = [], []

    def measured(self):
        if calls and len(seconds) == calls:
            raise _Enough
        before = resource.getrusage(resource.RUSAGE_SELF).ru_minflt
        start = time.perf_counter()
        code = call(self)
        seconds.append(time.perf_counter() - start)
        faults.append(resource.getrusage(resource.RUSAGE_SELF).ru_minflt - before)
        return code

    optimize._Exports.call = measured
    # The driver's Python loop makes every call through _Exports.call; the compiled
    # steps make the same calls from C, where they cannot be measured one by one here.
    optimize.compiled_steps = lambda function: None
    try:
        linprog(**lp.linprog_args(), method="two-phase")
    except _Enough:
        pass
    print(json.dumps({"seconds": sum(seconds) / len(seconds), "faults": sum(faults) / len(faults),
                      "calls": len(seconds)}))


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "--child":
        _child(sys.argv[2], int(sys.argv[3]), sys.argv[4] == "raised")
        return
    if len(sys.argv) not in (2, 3, 4):
        sys.exit(__doc__)
    path = sys.argv[1]
    calls = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    repeats = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    medians = {}
    for variant in ("defaults", "raised"):
        runs = []
        for _ in range(repeats):
            out = subprocess.run([sys.executable, __file__, "--child", path, str(calls), variant],
                                 check=True, capture_output=True, text=True).stdout
            runs.append(json.loads(out.strip().splitlines()[-1]))
        medians[variant] = (statistics.median(r["seconds"] for r in runs),
                            statistics.median(r["faults"] for r in runs), runs[0]["calls"])
    d, r = medians["defaults"], medians["raised"]
    print(f"IterSimplex2, first {d[2]} calls of linprog on {path}, medians of {repeats} processes")
    print(f"{'':10} {'ms per call':>12} {'faults per call':>16}")
    print(f"{'defaults':10} {d[0] * 1e3:12.3f} {d[1]:16.1f}")
    print(f"{'raised':10} {r[0] * 1e3:12.3f} {r[1]:16.1f}")
    print(f"ratio defaults / raised: {d[0] / r[0]:.2f}")


if __name__ == "__main__":
    main()
