"""The Netlib target: linprog's two-phase method on the shared Netlib problems.

The problems are solved two at a time in threads (the exports release the
interpreter while they run), so that the suite's time is not their sum.
GROW7 and CAPRI take most of the time: once their upper bounds are rows they
have 420 and 402 rows. Every answer's marginals also pass the KKT checks.
"""

import concurrent.futures
import os

import pytest

from conftest import SHARED_DATA, shared_data
from lp_checks import kkt_checks
from orvane import linprog
from orvane.io import read_mps

RELATIVE = 1e-6


def _table():
    path = SHARED_DATA / "netlib" / "optima.tsv"
    if not path.exists():
        return []
    rows = [line.split("\t") for line in path.read_text().splitlines()
            if line and not line.startswith("#")]
    return [(row[0], row[1], float(row[6]), int(row[2]) * int(row[3])) for row in rows]


TABLE = _table()


@pytest.fixture(scope="module")
def solutions():
    """Every problem's result, computed in a pool of threads as the module starts."""
    workers = min(2, os.cpu_count() or 1)
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=workers)

    def solve(file):
        # linprog_args() leaves out the objective constant: the table's values are
        # c.x alone (E226 has a constant).
        arguments = read_mps(shared_data("netlib", file)).linprog_args()
        return arguments, linprog(**arguments)

    # The largest first, so that the two threads finish together.
    by_size = sorted(TABLE, key=lambda row: -row[3])
    futures = {name: pool.submit(solve, file) for name, file, _, _ in by_size}
    yield futures
    pool.shutdown(cancel_futures=True)


def test_the_netlib_table_is_present():
    shared_data("netlib", "optima.tsv")
    assert len(TABLE) == 23


@pytest.mark.parametrize("name, optimum", [(row[0], row[2]) for row in TABLE],
                         ids=[row[0] for row in TABLE])
def test_netlib_problem_solves_to_its_optimum(solutions, name, optimum):
    arguments, res = solutions[name].result()
    assert res.status == 0, res.message
    # Status 0 means the answer passed its certificate; the objective must match too.
    assert abs(res.fun - optimum) <= RELATIVE * max(1.0, abs(optimum)), (res.fun, optimum)
    kkt_checks({key: value for key, value in arguments.items() if value is not None}, res,
               tol=1e-6)
