"""Checks of a linprog answer's marginals that do not use the package's own certificate."""

import numpy as np
import pytest


def kkt_checks(problem, res, tol=1e-7):
    """KKT in scipy's sign convention, checked independently of the certificate's code."""
    c = np.asarray(problem["c"], dtype=float)
    A_ub = np.asarray(problem.get("A_ub", np.zeros((0, c.size))), dtype=float)
    A_eq = np.asarray(problem.get("A_eq", np.zeros((0, c.size))), dtype=float)
    y_ub, y_eq = res.ineqlin.marginals, res.eqlin.marginals
    lam_low, lam_high = res.lower.marginals, res.upper.marginals
    scale = np.abs(c) + np.abs(A_ub).T @ np.abs(y_ub) + np.abs(A_eq).T @ np.abs(y_eq)
    # Stationarity (up to rounding against the costs' size), signs, and each multiplier
    # on a tight constraint.
    assert np.all(np.abs(c - A_ub.T @ y_ub - A_eq.T @ y_eq - lam_low - lam_high)
                  <= tol * scale + 1e-12 * np.max(np.abs(c)))
    assert np.all(y_ub <= 0) and np.all(lam_low >= 0) and np.all(lam_high <= 0)
    size = 1.0 + np.abs(res.x)
    assert np.all((lam_low == 0) | (np.abs(res.lower.residual) <= tol * size))
    assert np.all((lam_high == 0) | (np.abs(res.upper.residual) <= tol * size))
    row = 1.0 + np.abs(A_ub) @ np.abs(res.x)
    assert np.all(np.abs(y_ub * res.ineqlin.residual) <= tol * row * (np.abs(y_ub) + 1e-300))
    # Strong duality: the dual objective equals fun.
    low = np.nan_to_num(res.x - res.lower.residual, posinf=0, neginf=0)
    high = np.nan_to_num(res.x + res.upper.residual, posinf=0, neginf=0)
    dual = (y_ub @ np.asarray(problem.get("b_ub", []), dtype=float)
            + y_eq @ np.asarray(problem.get("b_eq", []), dtype=float)
            + lam_low @ low + lam_high @ high)
    assert dual == pytest.approx(res.fun, rel=1e-7, abs=1e-7)
