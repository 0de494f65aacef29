"""simplex_steps: textbook tableaux as tables, the pivot rules on random problems, renderings."""

from fractions import Fraction

import numpy as np
import pytest

import orvane
from orvane import simplex_steps


def table(text):
    """Rows of fractions written as on the board, ``|`` before the right-hand side."""
    rows = []
    for line in text.strip().splitlines():
        name, cells = line.split(":")
        left, right = cells.split("|")
        rows.append((name.strip(), [float(Fraction(v)) for v in left.split()],
                     float(Fraction(right.strip()))))
    return rows


# Wyndor Glass: max 3x1 + 5x2, x1 <= 4, 2x2 <= 12, 3x1 + 2x2 <= 18; 36 at (2, 6).
WYNDOR = dict(c=[3, 5], A_ub=[[1, 0], [0, 2], [3, 2]], b_ub=[4, 12, 18], maximize=True)
WYNDOR_STEPS = [
    # (phase, tableau rows then the objective row, entering, leaving, pivot)
    ("phase two", """
     s1:  1  0  1    0   0 | 4
     s2:  0  2  0    1   0 | 12
     s3:  3  2  0    0   1 | 18
      z: -3 -5  0    0   0 | 0""", "x2", "s2", 2),
    ("phase two", """
     s1:  1  0  1    0   0 | 4
     x2:  0  1  0  1/2   0 | 6
     s3:  3  0  0   -1   1 | 6
      z: -3  0  0  5/2   0 | 30""", "x1", "s3", 3),
    ("phase two", """
     s1:  0  0  1  1/3 -1/3 | 2
     x2:  0  1  0  1/2    0 | 6
     x1:  1  0  0 -1/3  1/3 | 2
      z:  0  0  0  3/2    1 | 36""", None, None, None),
]

# A two-phase example: min 4x1 + x2 with 4x1 + 3x2 >= 6, x1 + 2x2 <= 4, 3x1 + x2 = 3;
# 17/5 at (2/5, 9/5). Row 1 gets a surplus and an artificial variable, row 2 starts at
# its slack, row 3 needs an artificial variable.
TWO_PHASE = dict(c=[4, 1], A_ub=[[-4, -3], [1, 2]], b_ub=[-6, 4], A_eq=[[3, 1]], b_eq=[3])
TWO_PHASE_STEPS = [
    ("phase one", """
     a1:  4    3   -1  0  1     0 | 6
     s2:  1    2    0  1  0     0 | 4
     a3:  3    1    0  0  0     1 | 3
      w:  7    4   -1  0  0     0 | 9""", "x1", "a3", 3),
    ("phase one", """
     a1:  0  5/3   -1  0  1  -4/3 | 2
     s2:  0  5/3    0  1  0  -1/3 | 3
     x1:  1  1/3    0  0  0   1/3 | 1
      w:  0  5/3   -1  0  0  -7/3 | 2""", "x2", "a1", Fraction(5, 3)),
    ("phase one", """
     x2:  0    1 -3/5  0  3/5 -4/5 | 6/5
     s2:  0    0    1  1   -1    1 | 1
     x1:  1    0  1/5  0 -1/5  3/5 | 3/5
      w:  0    0    0  0   -1   -1 | 0""", None, None, None),
    ("phase two", """
     x2:  0    1 -3/5  0 | 6/5
     s2:  0    0    1  1 | 1
     x1:  1    0  1/5  0 | 3/5
      z:  0    0  1/5  0 | 18/5""", "e1", "s2", 1),
    ("phase two", """
     x2:  0    1    0  3/5 | 9/5
     e1:  0    0    1    1 | 1
     x1:  1    0    0 -1/5 | 2/5
      z:  0    0    0 -1/5 | 17/5""", None, None, None),
]


@pytest.mark.parametrize("problem, expected, variables, ending", [
    (WYNDOR, WYNDOR_STEPS, ["x1", "x2", "s1", "s2", "s3"], (36.0, [2, 6], [0, 1.5, 1])),
    (TWO_PHASE, TWO_PHASE_STEPS, ["x1", "x2", "e1", "s2", "a1", "a3"],
     (3.4, [0.4, 1.8], [0, -0.2, 1.4])),
], ids=["wyndor", "two-phase"])
def test_textbook_tableaux(problem, expected, variables, ending):
    steps = list(simplex_steps(**problem))
    assert len(steps) == len(expected)
    for step, (phase, text, entering, leaving, pivot) in zip(steps, expected):
        rows = table(text)
        assert step.phase == phase
        assert step.variables == variables[:len(rows[0][1])]
        assert step.basis_before == [name for name, _, _ in rows[:-1]]
        # The library's bits against fractions: exact for integers and halves, within
        # rounding for thirds and fifths.
        np.testing.assert_allclose(step.tableau, [r for _, r, _ in rows[:-1]], rtol=0, atol=1e-15)
        np.testing.assert_allclose(step.rhs, [v for _, _, v in rows[:-1]], rtol=0, atol=1e-14)
        np.testing.assert_allclose(step.objective_row, rows[-1][1], rtol=0, atol=1e-15)
        assert step.objective == pytest.approx(rows[-1][2], abs=1e-14)
        assert (step.entering, step.leaving) == (entering, leaving)
        assert step.pivot == (None if pivot is None else pytest.approx(float(pivot), abs=1e-15))
    assert [s.action for s in steps][-1] == "optimal"
    assert steps[-1].objective == pytest.approx(ending[0], abs=1e-14)
    np.testing.assert_allclose(steps[-1].x, ending[1], rtol=0, atol=1e-14)
    # Shadow prices dz/db, at the optimal step only (textbook: Wyndor's 0, 3/2, 1).
    np.testing.assert_allclose(steps[-1].shadow_prices, ending[2], rtol=0, atol=1e-14)
    assert all(s.shadow_prices is None for s in steps[:-1])


def test_phase_one_ends_where_phase_two_starts():
    steps = list(simplex_steps(**TWO_PHASE))
    actions = [s.action for s in steps]
    assert actions == ["pivot", "pivot", "end of phase one", "pivot", "optimal"]
    end, start = steps[2], steps[3]
    assert end.basis_after == end.basis_before == start.basis_before
    np.testing.assert_array_equal(end.tableau[:, :4], start.tableau)  # same basis, same B^-1 A
    assert "a1" not in start.variables  # the artificial columns are gone in phase two


def test_each_pivot_follows_from_the_tableau_before_it(rng):
    """On random problems: every tableau is that of its basis (unit basic columns), the
    entering column is the best of the objective row, the leaving row has the smallest
    ratio, the next basis is the pivot's, the basic values stay feasible, and the end
    agrees with scipy: status, objective, and the shadow prices where they are unique."""
    linprog = pytest.importorskip("scipy.optimize").linprog
    compared = 0
    for _ in range(60):
        m, n = rng.integers(1, 6, 2)
        A_ub = rng.integers(-4, 7, (m, n)).astype(float)
        b_ub = rng.integers(-3, 12, m).astype(float)
        c = rng.integers(-6, 6, n).astype(float)
        maximize = bool(rng.integers(2))
        steps = list(simplex_steps(c, A_ub=A_ub, b_ub=b_ub, maximize=maximize))
        for step, following in zip(steps, steps[1:] + [None]):
            basic = [step.variables.index(v) for v in step.basis_before]
            np.testing.assert_allclose(step.tableau[:, basic], np.eye(len(basic)), atol=1e-12)
            assert np.all(step.rhs >= -1e-9)
            if step.action == "pivot":
                row = step.objective_row
                best = row.min() if step.sense == "max" else row.max()
                assert step.pivot_column == int(np.flatnonzero(row == best)[0])
                # Smallest ratio; on ties the basic variable that comes first in the columns.
                ties = np.flatnonzero(step.ratios == np.nanmin(step.ratios))
                first = min(ties, key=lambda r: step.variables.index(step.basis_before[r]))
                assert step.pivot_row == first
                assert step.leaving == step.basis_before[step.pivot_row]
                assert following.basis_before == step.basis_after
                assert step.basis_after[step.pivot_row] == step.entering
        last = steps[-1]
        reference = linprog(-c if maximize else c, A_ub=A_ub, b_ub=b_ub, method="highs")
        status = {"optimal": 0, "infeasible": 2, "unbounded": 3}[last.action]
        assert status == reference.status, (c, A_ub, b_ub, maximize)
        if status == 0:
            fun = -reference.fun if maximize else reference.fun
            assert last.objective == pytest.approx(fun, rel=1e-9, abs=1e-9)
            assert float(np.dot(c, last.x)) == pytest.approx(last.objective, abs=1e-9)
            # Where the optimum is not degenerate the duals are unique: HiGHS's too.
            nonbasic = [j for j, v in enumerate(last.variables) if v not in last.basis_before]
            if np.all(last.rhs > 1e-9) and np.all(np.abs(last.objective_row[nonbasic]) > 1e-9):
                duals = -reference.ineqlin.marginals if maximize else reference.ineqlin.marginals
                np.testing.assert_allclose(last.shadow_prices, duals, rtol=1e-9, atol=1e-9)
                compared += 1
    assert compared >= 10  # enough non-degenerate optima among the problems


def test_a_slack_basis_that_is_feasible_needs_no_phase_one():
    steps = list(simplex_steps(**WYNDOR))
    assert {s.phase for s in steps} == {"phase two"}
    assert not any(v.startswith("a") for s in steps for v in s.variables)


@pytest.mark.parametrize("problem, actions, x", [
    # Three copies of one equality: two rows are redundant and keep their artificials at 0.
    (dict(c=[1, 2, 3], A_eq=[[1, 1, 1], [1, 1, 1], [2, 2, 2]], b_eq=[1, 1, 2]),
     [("pivot", "x1", "a1"), ("end of phase one", None, None), ("optimal", None, None)],
     [1, 0, 0]),
    # Phase one ends with a1 basic at zero in a row that is not redundant: driven out.
    (dict(c=[-1, -1], A_eq=[[0, 1], [-2, -1], [-2, 0]], b_eq=[0, -2, -2]),
     [("pivot", "x1", "a2"), ("artificial driven out", "x2", "a1"),
      ("end of phase one", None, None), ("optimal", None, None)],
     [1, 0]),
], ids=["redundant rows", "driven out"])
def test_artificial_variables_left_at_zero(problem, actions, x):
    steps = list(simplex_steps(**problem))
    assert [(s.action, s.entering, s.leaving) for s in steps] == actions
    # Redundant rows keep their artificial variables, at zero, into phase two.
    last = steps[-1]
    kept = [v for v in last.basis_before if v.startswith("a")]
    assert all(last.rhs[last.basis_before.index(v)] == 0.0 for v in kept)
    np.testing.assert_allclose(last.x, x, atol=1e-12)


def test_infeasible_and_unbounded_endings():
    infeasible = list(simplex_steps([1, 1], A_ub=[[1, 1], [-1, -1]], b_ub=[1, -3]))
    assert infeasible[-1].action == "infeasible" and infeasible[-1].objective == 2.0
    unbounded = list(simplex_steps([-1, 0], A_ub=[[1, -1]], b_ub=[1]))
    last = unbounded[-1]
    assert last.action == "unbounded" and last.entering == "x2" and last.leaving is None
    assert np.all(np.isnan(last.ratios)) and "unbounded" in str(last)


def test_bounds_and_names_label_the_columns():
    steps = list(simplex_steps([1, 1, -1], A_ub=[[-1, -1, 0]], b_ub=[5],
                               bounds=[(-3, None), (None, None), (None, 4)],
                               names=["p", "q", "r"]))
    assert steps[0].variables == ["p'", "q+", "q-", "r'", "s1"]
    assert steps[-1].action == "optimal" and steps[-1].objective == -9.0


@pytest.mark.parametrize("arguments, message", [
    (dict(c=[1], bounds=[(1, 0)]), "bound"),
    (dict(c=[1, 2], names=["x"]), "names must have 2"),
    (dict(c=[1], maxiter=0), "maxiter"),
    (dict(c=[1, 2], A_ub=[[1, 2]]), "given together"),
])
def test_calling_mistakes(arguments, message):
    with pytest.raises(ValueError, match=message):
        simplex_steps(**arguments)


def test_maxiter_bounds_the_steps():
    beale = dict(c=[-0.75, 150, -0.02, 6],
                 A_ub=[[0.25, -60, -0.04, 9], [0.5, -90, -0.02, 3], [0, 0, 1, 0]], b_ub=[0, 0, 1])
    assert len(list(simplex_steps(**beale, maxiter=4))) == 4


def test_text_and_html_mark_the_pivot():
    first = next(simplex_steps(**WYNDOR))
    text = str(first)
    assert "max z = 3 x1 + 5 x2" in text and "before the step" in text
    assert "[2]" in text and "Basis after the step: s1, x2, s3." in text
    page = first._repr_html_()
    assert page.count("font-weight:bold") == 1  # the pivot cell only
    assert "<th style='padding:0 .5em'>RHS</th>" in page


def test_as_dict_is_plain_json():
    json = pytest.importorskip("json")
    first = next(simplex_steps(**WYNDOR))
    data = json.loads(json.dumps(first.as_dict(), allow_nan=False))
    assert data["tableau"][1][1] == 2.0 and data["ratios"][0] is None
    assert data["entering"] == "x2"


def test_old_home_still_exports_it():
    assert orvane.optimize.simplex_steps is simplex_steps is orvane.teaching.simplex_steps
