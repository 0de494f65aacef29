"""Records the inputs of the first IterSimplex2 calls that ``orvane.linprog`` makes on an
MPS file, for bench_repeated_calls to replay them (same arrays, same order).

Usage: record_lp_calls.py PROBLEM.mps OUTPUT [CALLS]   (CALLS: 50 by default)

Output, little-endian: int32 n, m, calls; float64 A[m*(n+m)] (the first call's, by
columns); then per call: float64 c[n+m], b[m]; uint8 Base[n+m], Phase; int32 Iter.
"""
import sys

import numpy as np

from orvane import linprog, optimize
from orvane.io import read_mps


class _Enough(Exception):
    pass


def record(path, output, calls):
    lp = read_mps(path)
    recorded = []
    call = optimize._Exports.call

    def recording(self):
        if len(recorded) == calls:
            raise _Enough
        if recorded and not np.array_equal(self.columns, recorded[0][0]):
            raise RuntimeError("the driver changed A within the first calls; record fewer")
        recorded.append((self.columns.copy(), self.cost.copy(), self.b.copy(), self.base.copy(),
                         int(self.phase[0]), int(self.iterations.value), self.n, self.m))
        return call(self)

    # The driver's Python loop makes every call through _Exports.call; the compiled
    # steps, which make the same calls, would make them from C.
    compiled_steps = optimize.compiled_steps
    optimize._Exports.call = recording
    optimize.compiled_steps = lambda function: None
    try:
        linprog(**lp.linprog_args(), method="two-phase")
    except _Enough:
        pass
    finally:
        optimize._Exports.call = call
        optimize.compiled_steps = compiled_steps
    if len(recorded) < calls:
        raise RuntimeError(f"linprog made only {len(recorded)} calls")
    columns, _, _, _, _, _, n, m = recorded[0]
    with open(output, "wb") as out:
        np.array([n, m, calls], dtype="<i4").tofile(out)
        columns.astype("<f8").tofile(out)
        for _, cost, b, base, phase, iterations, _, _ in recorded:
            cost.astype("<f8").tofile(out)
            b.astype("<f8").tofile(out)
            base.astype(np.uint8).tofile(out)
            np.array([phase], dtype=np.uint8).tofile(out)
            np.array([iterations], dtype="<i4").tofile(out)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    record(sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) == 4 else 50)
