"""What makes status 0 a proof: the point and the multipliers of the final basis, checked
in the user's own problem.

For ``min c @ x`` with ``A_ub x <= b_ub``, ``A_eq x = b_eq`` and ``l <= x <= u`` the
multipliers are scipy's marginals (derivatives of the optimal objective):
``y_ub <= 0`` for the inequalities, ``y_eq`` of any sign for the equalities, and the
reduced costs ``r = c - A_ub' y_ub - A_eq' y_eq`` split into ``lower = max(r, 0)``
(on finite lower bounds) and ``upper = min(r, 0)`` (on finite upper bounds).
The point is optimal when it is feasible, the multipliers are feasible (every part of
``r`` lands on a finite bound of the right side, ``y_ub <= 0``) and each multiplier
that is not zero sits on a constraint that holds with equality. Each measure is
relative to the scale it is measured against. Rounding leaves values that should be
0 at about 1e-16 times the size their variable has in the problem, so each value counts
with that size added: ``xi_j`` for ``x_j`` and ``eta_i`` for ``y_i``, the sizes at which
the equilibration (powers of two) makes the problem's rows, columns, right-hand side and
costs near 1. Then:

- a constraint's miss counts against ``|b_i| + sum_j |a_ij| (|x_j| + xi_j)``, a bound's
  against ``|bound| + |x_j| + xi_j``;
- a reduced cost against ``|c_j| + sum_i |a_ij| (|y_i| + eta_i)``;
- a multiplier of the wrong sign against ``eta_i``.

These scales follow the data: scaling a row, a column or the costs by any factor scales
them alike, so the verdict does not change.
"""

import numpy as np

from ._result import Result

__all__ = ["marginals", "certify", "drop_residues"]


def _ratio(amount, scale):
    """``amount / scale`` with 0 where both are 0 (a miss of nothing on a scale of nothing)."""
    with np.errstate(divide="ignore", invalid="ignore"):
        return np.where(amount == 0, 0.0, amount / scale)


def marginals(problem, x, y_ub, y_eq, in_basis):
    """scipy's ``ineqlin``, ``eqlin``, ``lower`` and ``upper`` from the row multipliers, and
    the reduced costs; a variable ``in_basis`` has none (its bounds' marginals are 0)."""
    p = problem
    reduced = np.where(in_basis, 0.0, p.c - p.A_ub.T @ y_ub - p.A_eq.T @ y_eq)
    lower = np.where(np.isfinite(p.low), np.maximum(reduced, 0.0), 0.0)
    upper = np.where(np.isfinite(p.high), np.minimum(reduced, 0.0), 0.0)
    with np.errstate(invalid="ignore"):
        return dict(
            ineqlin=Result(residual=p.b_ub - p.A_ub @ x, marginals=y_ub),
            eqlin=Result(residual=p.b_eq - p.A_eq @ x, marginals=y_eq),
            lower=Result(residual=x - p.low, marginals=lower),
            upper=Result(residual=p.high - x, marginals=upper),
        ), reduced


def _worst(ratios):
    """Largest entry and its index, (0, None) for none."""
    if ratios.size == 0:
        return 0.0, None
    where = int(np.argmax(ratios))
    return float(ratios[where]), where


def certify(problem, x, duals, reduced, sizes, feas_tol, dual_tol):
    """The first test the answer fails, as a sentence, or ``None`` when it passes them all.

    The tests, in order: primal feasibility (inequalities, equalities, bounds), dual
    feasibility (reduced costs, signs of the inequalities' multipliers) and
    complementary slackness (a non-zero multiplier on a constraint that is not tight).
    ``sizes`` holds ``xi`` (one per variable), ``eta_ub`` and ``eta_eq`` (one per row).
    """
    p = problem
    x_size = np.abs(x) + sizes.xi
    row_ub = np.abs(p.b_ub) + np.abs(p.A_ub) @ x_size
    row_eq = np.abs(p.b_eq) + np.abs(p.A_eq) @ x_size
    slack = duals["ineqlin"].residual
    y_ub, y_eq = duals["ineqlin"].marginals, duals["eqlin"].marginals
    with np.errstate(invalid="ignore"):
        gap_low = np.where(np.isfinite(p.low), x - p.low, np.inf)
        gap_high = np.where(np.isfinite(p.high), p.high - x, np.inf)
        bound_low = np.where(np.isfinite(p.low), np.abs(p.low) + x_size, 1.0)
        bound_high = np.where(np.isfinite(p.high), np.abs(p.high) + x_size, 1.0)
    column = (np.abs(p.c) + np.abs(p.A_ub).T @ (np.abs(y_ub) + sizes.eta_ub)
              + np.abs(p.A_eq).T @ (np.abs(y_eq) + sizes.eta_eq))
    # A part of r with no finite bound on its side to land on.
    unplaced = np.where((reduced > 0) & ~np.isfinite(p.low), reduced, 0.0) \
        - np.where((reduced < 0) & ~np.isfinite(p.high), reduced, 0.0)
    y_size = _ratio(np.abs(y_ub), np.abs(y_ub) + sizes.eta_ub)
    tight_ub = _ratio(np.maximum(slack, 0.0), row_ub)

    tests = [
        ("primal feasibility", "inequality row", feas_tol, _ratio(np.maximum(-slack, 0.0), row_ub)),
        ("primal feasibility", "equality row", feas_tol,
         _ratio(np.abs(duals["eqlin"].residual), row_eq)),
        ("primal feasibility", "lower bound of x", feas_tol,
         _ratio(np.maximum(-gap_low, 0.0), bound_low)),
        ("primal feasibility", "upper bound of x", feas_tol,
         _ratio(np.maximum(-gap_high, 0.0), bound_high)),
        ("dual feasibility", "reduced cost of x", dual_tol, _ratio(unplaced, column)),
        ("dual feasibility", "multiplier (> 0) of inequality row", dual_tol,
         np.where(y_ub > 0, y_size, 0.0)),
        ("complementary slackness", "inequality row", dual_tol, np.minimum(y_size, tight_ub)),
        ("complementary slackness", "lower bound of x", dual_tol,
         np.minimum(_ratio(duals["lower"].marginals, column),
                    _ratio(np.maximum(gap_low, 0.0), bound_low))),
        ("complementary slackness", "upper bound of x", dual_tol,
         np.minimum(_ratio(-duals["upper"].marginals, column),
                    _ratio(np.maximum(gap_high, 0.0), bound_high))),
    ]
    for test, what, tolerance, ratios in tests:
        worst, where = _worst(np.nan_to_num(ratios, nan=np.inf))
        if worst > tolerance:
            return (f"{test} failed: {what} {where} is off by {worst:.3g} (relative), "
                    f"more than the tolerance {tolerance:g}")
    return None


def drop_residues(problem, duals, sizes, dual_tol):
    """Once the certificate holds, the marginals it bounds as rounding residues become 0:
    a bound's marginal within ``dual_tol`` of its column's size, a row's within
    ``dual_tol`` of ``eta_i``, and the wrong-signed part of an inequality's."""
    p = problem
    y_ub, y_eq = duals["ineqlin"].marginals, duals["eqlin"].marginals
    column = (np.abs(p.c) + np.abs(p.A_ub).T @ (np.abs(y_ub) + sizes.eta_ub)
              + np.abs(p.A_eq).T @ (np.abs(y_eq) + sizes.eta_eq))
    for key in ("lower", "upper"):
        values = duals[key].marginals
        values[np.abs(values) <= dual_tol * column] = 0.0
    y_ub[np.abs(y_ub) <= dual_tol * sizes.eta_ub] = 0.0
    y_eq[np.abs(y_eq) <= dual_tol * sizes.eta_eq] = 0.0
    np.minimum(y_ub, 0.0, out=y_ub)
