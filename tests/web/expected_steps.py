"""The native library's simplex steps, as JSON, for the page test to compare with the page's.

Usage: python3 expected_steps.py OUT.json   (the package from python/, the library
found as the package finds it: ORVANE_LIBRARY, ...). The problems are the page's
two examples, the fixtures of python/tests/test_teaching.py that exercise the
rarer paths, and seeded random ones in the form the page takes (non-negative
variables); each is given with its steps.
"""

import json
import os
import pathlib
import sys

import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "python"))
from orvane import simplex_steps  # noqa: E402

FIXED = [
    dict(c=[3, 5], A_ub=[[1, 0], [0, 2], [3, 2]], b_ub=[4, 12, 18], maximize=True),
    dict(c=[4, 1], A_ub=[[-4, -3], [1, 2]], b_ub=[-6, 4], A_eq=[[3, 1]], b_eq=[3]),
    dict(c=[1, 2, 3], A_eq=[[1, 1, 1], [1, 1, 1], [2, 2, 2]], b_eq=[1, 1, 2]),
    dict(c=[-1, -1], A_eq=[[0, 1], [-2, -1], [-2, 0]], b_eq=[0, -2, -2]),
    dict(c=[1, 1], A_ub=[[1, 1], [-1, -1]], b_ub=[1, -3]),
    dict(c=[-1, 0], A_ub=[[1, -1]], b_ub=[1]),
]


def random_problems(seed, count):
    rng = np.random.default_rng(seed)
    problems = []
    for _ in range(count):
        m, n = (int(v) for v in rng.integers(1, 6, 2))
        A = rng.integers(-4, 7, (m, n)).astype(float) / rng.choice([1.0, 3.0, 7.0])
        b = rng.integers(-3, 12, m).astype(float)
        equalities = int(rng.integers(0, min(m, 2) + 1))
        problems.append(dict(c=rng.integers(-6, 6, n).astype(float).tolist(),
                             A_ub=A[equalities:].tolist(), b_ub=b[equalities:].tolist(),
                             A_eq=A[:equalities].tolist(), b_eq=b[:equalities].tolist(),
                             maximize=bool(rng.integers(2))))
    return problems


def main():
    seed = int(os.environ.get("ORVANE_TEST_SEED", "20240611"))
    cases = []
    for problem in FIXED + random_problems(seed, 40):
        arguments = {k: v for k, v in problem.items() if v != []}  # no rows: no matrix
        steps = [step.as_dict() for step in simplex_steps(**arguments)]
        cases.append({"problem": problem, "steps": steps})
    text = json.dumps({"seed": seed, "cases": cases}, allow_nan=False)
    pathlib.Path(sys.argv[1]).write_text(text)
    print(f"{len(cases)} problems, {sum(len(c['steps']) for c in cases)} steps (seed {seed})")


if __name__ == "__main__":
    main()
