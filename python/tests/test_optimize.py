"""linprog: a table of small cases, scipy on random problems, refusals."""

import ctypes

import numpy as np
import pytest

from orvane import optimize, raw
from orvane._arrays import int_ref, ptr
from orvane.optimize import linprog

DEMO = dict(c=[-3, -5], A_ub=[[1, 0], [0, 2], [3, 2]], b_ub=[4, 12, 18])
# Beale's example: the exact largest-reduced-cost rule cycles on it.
BEALE = dict(c=[-0.75, 150, -0.02, 6],
             A_ub=[[0.25, -60, -0.04, 9], [0.5, -90, -0.02, 3], [0, 0, 1, 0]], b_ub=[0, 0, 1])

# name: (problem, status, optimal objective)
CASES = {
    "demo": (DEMO, 0, -36.0),
    "beale cycling": (BEALE, 0, -0.05),
    "redundant equality rows": (dict(c=[1, 2, 3], A_eq=[[1, 1, 1], [1, 1, 1], [2, 2, 2]],
                                     b_eq=[1, 1, 2]), 0, 1.0),
    "redundant row of zeros": (dict(c=[1, 1], A_eq=[[1, 1], [0, 0]], b_eq=[3, 0]), 0, 3.0),
    "negative right-hand side": (dict(c=[1, 2], A_ub=[[-1, -1]], b_ub=[-2]), 0, 2.0),
    "free and mirrored variables": (dict(c=[1, 1, -1], A_ub=[[-1, -1, 0]], b_ub=[5],
                                         bounds=[(-3, None), (None, None), (None, 4)]),
                                    0, -9.0),
    "upper bounds become rows": (dict(c=[-1, -2], A_ub=[[1, 1]], b_ub=[10],
                                      bounds=[(1, 6), (0, 3)]), 0, -12.0),
    "fixed variable": (dict(c=[1, 1], A_ub=[[-1, -1]], b_ub=[-5], bounds=[(2, 2), (0, None)]),
                       0, 5.0),
    "degenerate vertex": (dict(c=[-1, -1], A_ub=[[1, 0], [0, 1], [1, 1], [1, -1]],
                               b_ub=[1, 1, 2, 0]), 0, -2.0),
    "infeasible": (dict(c=[1, 1], A_ub=[[1, 1], [-1, -1]], b_ub=[1, -3]), 2, None),
    "infeasible equality of zeros": (dict(c=[1], A_eq=[[0]], b_eq=[1]), 2, None),
    "crossed bounds": (dict(c=[1], bounds=[(2, 1)]), 2, None),
    "unbounded": (dict(c=[-1, 0], A_ub=[[1, -1]], b_ub=[1]), 3, None),
    "unbounded free variable": (dict(c=[1], bounds=[(None, None)]), 3, None),
}


@pytest.mark.parametrize("pricing", ["devex", "steepest-edge"])
@pytest.mark.parametrize("name", CASES)
def test_two_phase_cases(name, pricing):
    problem, status, fun = CASES[name]
    res = linprog(**problem, options={"pricing": pricing})
    assert res.status == status, res.message
    assert res.success == (status == 0)
    if status == 0:
        assert res.fun == pytest.approx(fun, rel=1e-9, abs=1e-12)
        assert res.x is not None and res.slack.shape == (len(problem.get("b_ub", [])),)
        assert res.con.shape == (len(problem.get("b_eq", [])),)
    else:
        assert res.x is None and res.fun is None


@pytest.mark.parametrize("name, status", [("demo", 0), ("negative right-hand side", 0),
                                          ("infeasible", 2), ("unbounded", 3)])
def test_big_m_cases(name, status):
    problem, _, fun = CASES[name]
    res = linprog(**problem, method="big-m")
    assert res.status == status, res.message
    if status == 0:
        assert res.fun == pytest.approx(fun, rel=1e-12)


def test_big_m_on_a_cycling_problem_ends_with_a_clear_status():
    res = linprog(**BEALE, method="big-m")
    assert res.status == 1 and "cycling" in res.message


def test_random_problems_agree_with_scipy(rng):
    scipy_optimize = pytest.importorskip("scipy.optimize")
    statuses = set()
    for _ in range(120):
        m, n = rng.integers(1, 9, 2)
        A_ub = rng.integers(-5, 6, (m, n)).astype(float)
        b_ub = rng.integers(-5, 10, m).astype(float)
        c = rng.integers(-5, 6, n).astype(float)
        A_eq = rng.integers(-3, 4, (1, n)).astype(float)
        b_eq = rng.integers(0, 5, 1).astype(float)
        bounds = [(rng.choice([None, 0, -2]), rng.choice([None, 3, 5])) for _ in range(n)]
        expected = scipy_optimize.linprog(c, A_ub, b_ub, A_eq, b_eq, bounds=bounds,
                                          method="highs")
        res = linprog(c, A_ub, b_ub, A_eq, b_eq, bounds=bounds)
        assert res.status == expected.status, (res.message, expected.message)
        statuses.add(res.status)
        if res.status == 0:
            assert res.fun == pytest.approx(expected.fun, rel=1e-9, abs=1e-9)
            assert np.all(res.slack >= -1e-9) and np.all(np.abs(res.con) <= 1e-9)
    assert statuses == {0, 2, 3}  # the generator reaches every outcome


def test_sparse_input_is_accepted():
    sparse = pytest.importorskip("scipy.sparse")
    res = linprog(DEMO["c"], A_ub=sparse.csr_matrix(DEMO["A_ub"]), b_ub=DEMO["b_ub"])
    assert res.status == 0 and res.fun == pytest.approx(-36.0)


# Faults planted in the driver's answer (values z, row duals w of the exports' form),
# and the test of the certificate that must catch each.
PLANTED = [
    ("values too large", lambda z, w: (z * (1 + 1e-4), w), "primal feasibility"),
    ("duals of the wrong sign", lambda z, w: (z, -w), "dual feasibility"),
    # x2 = 5.5: feasible, but both rows whose marginals are not 0 turn slack.
    ("a point inside", lambda z, w: (z * np.array([1, 11 / 12, 1, 1, 1]), w),
     "complementary slackness"),
]


@pytest.mark.parametrize("name, fault, test", PLANTED, ids=[p[0] for p in PLANTED])
def test_an_answer_that_fails_its_certificate_is_never_reported_optimal(monkeypatch, name,
                                                                        fault, test):
    original = optimize._TwoPhase.solve

    def planted(self):
        z, w, basic = original(self)
        return (*fault(z, w), basic)

    monkeypatch.setattr(optimize._TwoPhase, "solve", planted)
    res = linprog(**DEMO)
    assert res.status == 4 and res.x is None and res.ineqlin is None
    assert test in res.message and "tolerance" in res.message


def test_unbounded_and_infeasible_claims_need_their_certificates(monkeypatch):
    # A ray whose basic part is reversed breaks a constraint; multipliers of the wrong
    # sign prove nothing about infeasibility. Both give status 4 instead of 3 and 2.
    certify_ray = optimize._TwoPhase._certify_ray
    certify_infeasible = optimize._TwoPhase._certify_infeasible

    def reversed_ray(self):
        entering, column, basic = self.ray
        self.ray = (entering, -column, basic)
        certify_ray(self)

    def reversed_multipliers(self, basic):
        self.scaled.row = -self.scaled.row
        certify_infeasible(self, basic)

    assert linprog(**CASES["unbounded"][0]).status == 3
    assert linprog(**CASES["infeasible"][0]).status == 2
    monkeypatch.setattr(optimize._TwoPhase, "_certify_ray", reversed_ray)
    monkeypatch.setattr(optimize._TwoPhase, "_certify_infeasible", reversed_multipliers)
    unbounded = linprog(**CASES["unbounded"][0])
    assert unbounded.status == 4 and "direction found unbounded breaks" in unbounded.message
    infeasible = linprog(**CASES["infeasible"][0])
    assert infeasible.status == 4 and "do not prove the problem infeasible" in infeasible.message


def test_iteration_limit_is_a_status():
    res = linprog(**DEMO, options={"maxiter": 2})
    assert res.status == 1 and "limit" in res.message


def test_a_perturbation_that_moves_the_optimum_is_taken_back_by_a_new_start(rng, monkeypatch):
    starts = []
    original = optimize._TwoPhase._start
    monkeypatch.setattr(optimize._TwoPhase, "_start",
                        lambda self: starts.append(self.perturbation) or original(self))
    for _ in range(40):
        m, n = rng.integers(2, 9, 2)
        A_ub = rng.integers(-5, 6, (m, n)).astype(float)
        b_ub = rng.integers(-2, 10, m).astype(float)
        c = rng.integers(-5, 6, n).astype(float)
        plain = linprog(c, A_ub, b_ub, bounds=(0, 4))
        coarse = linprog(c, A_ub, b_ub, bounds=(0, 4), options={"perturbation": 0.5})
        assert coarse.status == plain.status
        if plain.status == 0:
            assert coarse.fun == pytest.approx(plain.fun, rel=1e-9, abs=1e-9)
    assert 0.5 / 100 in starts  # some problem needed a new start


def test_big_m_is_one_simplex_call_with_the_slacks_added():
    # The demonstration problem in the exports' form: slacks as columns 2..4, by columns.
    n, m = 5, 3
    rows = np.array([[1, 0, 1, 0, 0], [0, 2, 0, 1, 0], [3, 2, 0, 0, 1]], dtype=float)
    columns = np.zeros(m * (n + m))
    columns[:n * m] = rows.T.reshape(-1)
    cost = np.array([3, 5, 0, 0, 0, 0, 0, 0], dtype=float)
    base = np.zeros(n + m + 1, np.uint8)
    tableau, reduced, solb = np.zeros(m * (n + m)), np.zeros(n + m), np.zeros(m + 1)
    iterations = ctypes.c_int32(0)
    status = raw.Simplex(int_ref(n), int_ref(m), ptr(cost), ptr(base), ptr(columns),
                         ptr(np.array([4.0, 12.0, 18.0])), ptr(tableau), ptr(reduced), ptr(solb),
                         ctypes.byref(iterations))
    res = linprog(**DEMO, method="big-m")
    assert status == res.status == 0 and res.nit == iterations.value
    values = np.zeros(n + m)
    values[np.flatnonzero(base[:n + m])] = solb[:m]
    assert res.x.tolist() == values[:2].tolist() and res.slack.tolist() == values[2:n].tolist()
    assert res.fun == -solb[m]


# The driver's ratio test with its default tolerances (pivot_tol = feas_tol = 1e-9):
# (entering column of the tableau, basic values, leaving basis position; -1: none).
RATIO_CASES = {
    "smallest ratio": ([1.0, 2.0, 4.0], [3.0, 2.0, 8.0], 1),
    "negative and zero entries never limit": ([-1.0, 0.0, 0.5], [0.0, 0.0, 1.0], 2),
    "a row within feas_tol of the step takes it with a larger pivot": (
        [1.0, 4.0], [1.0, 4.0 + 3.9e-9], 1),
    "equal pivots: the first row": ([2.0, 2.0], [2.0, 2.0], 0),
    "an entry below pivot_tol is no pivot": ([1e-12, 0.5], [0.0, 1.0], 1),
    "pivot_tol relative to the column's largest entry": ([2e3, 1e-7, 1e3], [1e3, 0.0, 1.0], 2),
    "no entry limits the step": ([-1.0, 0.0, 1e-10], [1.0, 1.0, 1.0], -1),
    # (v + feas_tol) / 43 * 43 rounds below v: not even the step's own row reaches it,
    # and it still leaves (position 0 holds no pivot).
    "rounding keeps every row short of the step": ([-1.0, 43.0], [1.0, 4.81061e27], 1),
}


@pytest.mark.parametrize("name", RATIO_CASES)
def test_ratio_test_picks_the_row_of_the_rules(name):
    column, values, position = RATIO_CASES[name]
    test = optimize._RatioTest(len(column), optimize._DEFAULTS)
    assert test.leaving(np.array(column), np.array(values)) == position


def _geometric_scaling_by_whole_matrix(A, passes):
    """The equilibration's row and column factors, computed on the whole matrix."""
    magnitude, nonzero = np.abs(A), A != 0
    row, col = np.ones(A.shape[0]), np.ones(A.shape[1])
    with np.errstate(divide="ignore", invalid="ignore"):
        for _ in range(passes):
            for axis in (1, 0):
                scaled = magnitude * row[:, None] * col[None, :]
                high = np.max(scaled, axis=axis, initial=0.0)
                low = np.min(np.where(nonzero, scaled, np.inf), axis=axis, initial=np.inf)
                factor = np.where(high > 0, 1.0 / np.sqrt(high * low), 1.0)
                power = np.ldexp(1.0, np.round(np.log2(factor)).astype(np.int64))
                if axis == 1:
                    row *= power
                else:
                    col *= power
    return row, col


def test_equilibration_of_the_nonzeros_matches_the_whole_matrix(rng):
    """Sparse rows and columns, empty ones among them (first and last too), entries
    from 1e-150 to 1e150: the factors are the whole matrix's to the bit, powers of two."""
    from orvane._standard_form import Equilibrated, StandardForm, check_problem
    A = rng.standard_normal((30, 40)) * 10.0 ** rng.integers(-150, 150, (30, 40))
    A[rng.random((30, 40)) < 0.85] = 0.0
    A[[0, 17, 29], :] = 0.0
    A[:, [0, 5, 39]] = 0.0
    form = StandardForm(check_problem(np.ones(40), None, None, A, np.ones(30), (0, None)))
    scaled = Equilibrated(form)
    row, col = _geometric_scaling_by_whole_matrix(form.A, Equilibrated.PASSES)
    assert scaled.row.tobytes() == row.tobytes() and scaled.col.tobytes() == col.tobytes()
    assert np.all(np.frexp(np.concatenate([row, col]))[0] == 0.5)
    assert np.array_equal(scaled.A, form.A * row[:, None] * col[None, :])
    assert np.all(row[[0, 17, 29]] == 1.0)
