"""linprog's answers proven: badly scaled problems against HiGHS, marginals against HiGHS's,
and the certificate's own checks (dual feasibility, complementary slackness) everywhere.

ORVANE_LP_PROBLEMS sets how many random scaled problems to draw (default 40); the test
prints how they compare with HiGHS.
"""

import os

import numpy as np
import pytest

from lp_checks import kkt_checks
from orvane import linprog

scipy_optimize = pytest.importorskip("scipy.optimize")

RELATIVE = 1e-6

# The two badly scaled cases: (problem, optimum, x).
SCALED_CASES = {
    "rows 1 and 1e9 apart": (dict(c=[-3, -2], A_ub=[[1, 1], [1e9, 3e9]], b_ub=[4, 6e9]),
                             -12.0, [4.0, 0.0]),
    "one row of 1e9 and 1": (dict(c=[-1, -1], A_ub=[[1e9, 1]], b_ub=[1e9]), -1e9, [0.0, 1e9]),
}


@pytest.mark.parametrize("name", SCALED_CASES)
def test_badly_scaled_cases_reach_their_optimum(name):
    problem, optimum, x = SCALED_CASES[name]
    res = linprog(**problem)
    assert res.status == 0, res.message
    assert res.fun == pytest.approx(optimum, rel=1e-12)
    assert res.x == pytest.approx(x, rel=1e-12, abs=1e-9)


def _scaled_problem(rng):
    """A small random LP, and the same LP with rows and columns scaled by up to 1e9:
    the optimum of both is the same number."""
    m, n = rng.integers(2, 9, 2)
    A_ub = rng.integers(-5, 6, (m, n)).astype(float)
    b_ub = rng.integers(-3, 12, m).astype(float)
    c = rng.integers(-5, 6, n).astype(float)
    A_eq = rng.integers(-3, 4, (1, n)).astype(float)
    b_eq = rng.integers(0, 5, 1).astype(float)
    upper = rng.choice([np.inf, 4.0, 10.0], n)
    plain = dict(c=c, A_ub=A_ub, b_ub=b_ub, A_eq=A_eq, b_eq=b_eq,
                 bounds=[(0, None if np.isinf(u) else u) for u in upper])
    rows = 10.0 ** rng.uniform(0, 9, m)
    columns = 10.0 ** rng.uniform(-4.5, 4.5, n)
    # x = x' / columns, where x' solves the plain problem.
    bounds = [(0, None if np.isinf(u) else u / s) for u, s in zip(upper, columns)]
    scaled = dict(c=c * columns, A_ub=A_ub * rows[:, None] * columns, b_ub=b_ub * rows,
                  A_eq=A_eq * columns, b_eq=b_eq, bounds=bounds)
    return plain, scaled


def test_scaled_random_problems_never_give_a_wrong_answer(rng):
    """HiGHS solves the well-scaled twin of each problem; linprog the scaled one."""
    count = int(os.environ.get("ORVANE_LP_PROBLEMS", "40"))
    tally = {"agree": 0, "status 1 or 4": 0}
    for index in range(count):
        plain, scaled = _scaled_problem(rng)
        expected = scipy_optimize.linprog(**plain, method="highs")
        res = linprog(**scaled)
        if res.status in (1, 4):
            tally["status 1 or 4"] += 1
            continue
        where = f"problem {index}: {res.message} / HiGHS {expected.message}"
        assert res.status == expected.status, where
        if res.status == 0:
            assert abs(res.fun - expected.fun) <= RELATIVE * max(1.0, abs(expected.fun)), where
        tally["agree"] += 1
        tally[f"status {res.status}"] = tally.get(f"status {res.status}", 0) + 1
    print(f"{count} scaled problems against HiGHS: {tally}")
    # Disagreements carry status 1 or 4; they stay the exception.
    assert tally["agree"] >= 0.9 * count, tally


def _small_problem(rng):
    m, n = rng.integers(1, 7, 2)
    return dict(c=rng.integers(-5, 6, n).astype(float),
                A_ub=rng.integers(-5, 6, (m, n)).astype(float),
                b_ub=rng.integers(-3, 12, m).astype(float),
                A_eq=rng.integers(-3, 4, (1, n)).astype(float),
                b_eq=rng.integers(0, 5, 1).astype(float),
                bounds=[(rng.choice([None, 0, -2]), rng.choice([None, 3, 5])) for _ in range(n)])


def test_marginals_match_highs_on_nondegenerate_problems_and_pass_kkt_on_all(rng):
    compared = 0
    for _ in range(150):
        problem = _small_problem(rng)
        res = linprog(**problem)
        if res.status != 0:
            continue
        kkt_checks(problem, res)
        expected = scipy_optimize.linprog(**problem, method="highs")
        # Non-degenerate: every basic value away from its bounds, so the duals are unique.
        x = res.x
        low, high = x - res.lower.residual, x + res.upper.residual
        at_bound = np.isclose(x, low) | np.isclose(x, high)
        tight_rows = np.isclose(res.ineqlin.residual, 0)
        basic = (~at_bound).sum() + (~tight_rows).sum()
        if basic != len(problem["b_ub"]) + len(problem["b_eq"]):
            continue
        compared += 1
        for key in ("ineqlin", "eqlin", "lower", "upper"):
            np.testing.assert_allclose(res[key].marginals, expected[key].marginals,
                                       rtol=1e-9, atol=1e-9, err_msg=key)
            np.testing.assert_allclose(res[key].residual, expected[key].residual,
                                       rtol=1e-9, atol=1e-9, err_msg=key)
    assert compared >= 20  # the generator reaches enough non-degenerate optima


def test_marginals_of_a_textbook_problem():
    # max 3x1 + 5x2: the shadow prices of 2x2 <= 12 and 3x1 + 2x2 <= 18 are 3/2 and 1.
    res = linprog([-3, -5], A_ub=[[1, 0], [0, 2], [3, 2]], b_ub=[4, 12, 18],
                  bounds=[(0, None), (None, 10)])
    assert res.ineqlin.marginals.tolist() == pytest.approx([0, -1.5, -1])
    assert res.ineqlin.residual.tolist() == pytest.approx([2, 0, 0])
    assert res.lower.marginals.tolist() == [0, 0] and res.upper.marginals.tolist() == [0, 0]
    assert res.lower.residual.tolist() == [2, np.inf]
    assert res.upper.residual.tolist() == [np.inf, 4]
    assert res.eqlin.marginals.shape == res.eqlin.residual.shape == (0,)


def test_the_sparse_450_by_600_problem_finishes_in_few_iterations():
    rng = np.random.default_rng(7)
    m, n = 450, 600
    A = rng.random((m, n)) * (rng.random((m, n)) < 0.1)
    b = A @ rng.random(n) + 1
    c = np.zeros(n)
    c[rng.choice(n, 15, replace=False)] = -rng.random(15)
    res = linprog(c, A_ub=A, b_ub=b)
    expected = scipy_optimize.linprog(c, A_ub=A, b_ub=b, method="highs")
    assert res.status == 0, res.message
    assert res.fun == pytest.approx(expected.fun, rel=1e-9)
    assert res.nit <= 100


def test_an_exactly_singular_optimal_basis_is_not_a_proof():
    # Simplex ends with status 0 on a basis that is singular in exact arithmetic (its
    # elimination meets a pivot of rounding noise, which the exact rules take as regular).
    c = [4, 4, 2, -3, -1, 4]
    A_eq = [[-3, -4, -4, 2, 3, 1], [-3, -3, 4, -2, -3, -2], [1, -2, 3, -3, 4, 4],
            [3, -4, -2, 3, -3, -3]]
    b_eq = [1, -1, 0, 3]
    big_m = linprog(c, A_eq=A_eq, b_eq=b_eq, method="big-m")
    assert big_m.status == 4 and "numerically singular" in big_m.message
    two_phase = linprog(c, A_eq=A_eq, b_eq=b_eq)
    expected = scipy_optimize.linprog(c, A_eq=A_eq, b_eq=b_eq, method="highs")
    assert two_phase.status == 0 and two_phase.fun == pytest.approx(expected.fun, rel=1e-12)
