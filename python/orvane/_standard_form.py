"""A linear program in scipy's form brought to the exports' form, and back.

The exports maximise ``c.z`` subject to ``A z = b``, ``z >= 0``. Starting from
``min c.x`` with ``A_ub x <= b_ub``, ``A_eq x = b_eq`` and bounds ``l <= x <= u``:

- a variable with a finite lower bound is shifted, ``x = l + z``;
- one with only an upper bound is mirrored, ``x = u - z``;
- a free variable is split, ``x = z+ - z-``;
- a fixed variable (``l == u``) is replaced by its value;
- a finite upper bound of a shifted variable becomes a row ``z + s = u - l``;
- every inequality gets a slack column.
"""

import numpy as np

from ._result import Result

__all__ = ["StandardForm", "Equilibrated", "check_problem"]


def _real(name, value, what, finite=True):
    """``value`` as a float64 array; ``ValueError`` naming ``name`` for anything that is not
    real numbers (complex values, text, ``None`` inside an array, ragged nesting)."""
    if hasattr(value, "toarray"):  # a scipy sparse matrix or array
        value = value.toarray()
    try:
        given = np.asarray(value)
    except (TypeError, ValueError) as error:
        raise ValueError(f"{name} must be {what} of real numbers: {error}") from None
    if np.iscomplexobj(given):
        raise ValueError(f"{name} must be real, not complex")
    if given.dtype.kind not in "biuf":
        if given.dtype == object and np.any(np.equal(given, None)):
            raise ValueError(f"{name} must be {what} of real numbers, without None")
        try:
            given = given.astype(np.float64)
        except (TypeError, ValueError) as error:
            if "complex" in str(error):
                raise ValueError(f"{name} must be real, not complex") from None
            raise ValueError(f"{name} must be {what} of real numbers: {error}") from None
    array = np.array(given, dtype=np.float64)
    if finite and not np.all(np.isfinite(array)):
        raise ValueError(f"{name} must not contain NaN or infinite entries")
    return array


def _dense(name, matrix, columns):
    if matrix is None:
        return np.zeros((0, columns))
    array = _real(name, matrix, "a matrix")
    if array.ndim == 1 and array.size == columns:
        array = array.reshape(1, columns)
    if array.ndim != 2 or array.shape[1] != columns:
        raise ValueError(f"{name} must have shape (k, {columns}) to match c, not {array.shape}")
    return array


def _vector(name, vector, rows):
    if vector is None:
        vector = np.zeros(0)
    array = _real(name, vector, "a vector")
    if array.ndim > 1 and array.size != max(array.shape, default=0):
        raise ValueError(f"{name} must be one-dimensional, not of shape {array.shape}")
    array = array.reshape(-1)
    if array.size != rows:
        raise ValueError(f"{name} must have {rows} entries to match the rows of its matrix, "
                         f"not {array.size}")
    return array


def _bounds(bounds, count):
    if bounds is None:
        bounds = (0, None)
    try:
        pairs = np.array(bounds, dtype=object)
    except (TypeError, ValueError) as error:
        raise ValueError(f"bounds must be (low, high) pairs: {error}") from None
    if pairs.shape == (2,):
        pairs = np.broadcast_to(pairs, (count, 2))
    if pairs.shape != (count, 2):
        raise ValueError(f"bounds must be one (low, high) pair or {count} pairs, one per "
                         f"variable, not of shape {pairs.shape}")
    missing = np.equal(pairs, None)
    values = _real("bounds", np.where(missing, 0.0, pairs), "pairs", finite=False)
    if np.any(np.isnan(values)):
        raise ValueError("bounds must not contain NaN")
    low = np.where(missing[:, 0], -np.inf, values[:, 0])
    high = np.where(missing[:, 1], np.inf, values[:, 1])
    if np.any(low == np.inf) or np.any(high == -np.inf):
        raise ValueError("bounds: a lower bound of +inf or an upper bound of -inf leaves "
                         "no value")
    return low, high


def check_problem(c, A_ub, b_ub, A_eq, b_eq, bounds):
    """Validate and convert the arguments of ``linprog``; raise ``ValueError`` naming the culprit."""
    if c is None:
        raise ValueError("c must be given (a vector of costs)")
    cost = _real("c", c, "a vector")
    if cost.ndim > 1:
        raise ValueError(f"c must be one-dimensional, not of shape {cost.shape}")
    cost = cost.reshape(-1)
    if cost.size == 0:
        raise ValueError("c must have at least one entry")
    count = cost.size
    if (A_ub is None) != (b_ub is None):
        raise ValueError("A_ub and b_ub must be given together")
    if (A_eq is None) != (b_eq is None):
        raise ValueError("A_eq and b_eq must be given together")
    a_ub = _dense("A_ub", A_ub, count)
    a_eq = _dense("A_eq", A_eq, count)
    v_ub = _vector("b_ub", b_ub, a_ub.shape[0])
    v_eq = _vector("b_eq", b_eq, a_eq.shape[0])
    low, high = _bounds(bounds, count)
    return Result(c=cost, A_ub=a_ub, b_ub=v_ub, A_eq=a_eq, b_eq=v_eq, low=low, high=high)


class StandardForm:
    """The exports' form of a checked problem, with the map back to ``x``.

    Attributes
    ----------
    A : ndarray, shape (m, n)
        Rows: the inequalities, then the equalities, then the upper-bound rows.
    b : ndarray, shape (m,)
    cost : ndarray, shape (n,)
        Costs to maximise (the negated costs of the minimisation).
    """

    def __init__(self, problem):
        p = problem
        count = p.c.size
        self.problem = p
        finite_low, finite_high = np.isfinite(p.low), np.isfinite(p.high)
        fixed = finite_low & (p.low == p.high)
        shifted = finite_low & ~fixed
        mirrored = ~finite_low & finite_high
        free = ~finite_low & ~finite_high
        # x = offset + recover @ z
        offset = np.where(finite_low, p.low, np.where(finite_high, p.high, 0.0))
        self.offset = offset
        self.infeasible_bounds = bool(np.any(p.low > p.high))

        # The structural columns in variable order: one for a shifted or mirrored
        # variable, two (z+, z-) for a free one, none for a fixed one.
        per_variable = shifted.astype(np.intp) + mirrored + 2 * free
        first = np.cumsum(per_variable) - per_variable
        variable = np.repeat(np.arange(count), per_variable)
        structural = variable.size
        second = np.arange(structural) - first[variable] == 1
        sign = np.where(mirrored[variable] | second, -1.0, 1.0)
        recover = np.zeros((count, structural))
        recover[variable, np.arange(structural)] = sign
        self.structural = structural
        # A shifted variable with a finite upper bound gets the row z + s = u - l.
        bounded = np.flatnonzero(shifted & finite_high)
        bounded_column = first[bounded]

        rows_ub, rows_eq, rows_bd = p.A_ub.shape[0], p.A_eq.shape[0], bounded.size
        slacks = rows_ub + rows_bd
        m = rows_ub + rows_eq + rows_bd
        n = structural + slacks
        A = np.zeros((m, n))
        A[:rows_ub, :structural] = p.A_ub[:, variable] * sign
        A[rows_ub:rows_ub + rows_eq, :structural] = p.A_eq[:, variable] * sign
        b = np.concatenate([p.b_ub - p.A_ub @ offset, p.b_eq - p.A_eq @ offset,
                            p.high[bounded] - p.low[bounded]])
        A[rows_ub + rows_eq + np.arange(rows_bd), bounded_column] = 1.0
        # Every row but the equalities has a slack: the inequalities, then the bound rows.
        slack_rows = np.concatenate([np.arange(rows_ub), rows_ub + rows_eq + np.arange(rows_bd)])
        slack_of_row = np.full(m, -1, dtype=np.intp)  # -1: an equality has none
        slack_of_row[slack_rows] = structural + np.arange(slacks)
        A[slack_rows, slack_of_row[slack_rows]] = 1.0
        self.slack_of_row = slack_of_row
        # The column each upper-bound row bounds, in row order after the equalities.
        self.bounded_column = bounded_column
        self.rows_ub, self.rows_eq = rows_ub, rows_eq
        self.A, self.b, self.m, self.n = A, b, m, n
        self.recover = recover
        self.cost = np.concatenate([-(p.c[variable] * sign), np.zeros(slacks)])
        self.constant = float(p.c @ offset)

    def solution(self, z):
        """``x`` of the original problem from the values ``z`` of the ``n`` columns."""
        return self.offset + self.recover @ z[:self.structural]


def _power_of_two(values):
    """The powers of two nearest to ``values`` (> 0): multiplying by them rounds nothing."""
    return np.ldexp(1.0, np.round(np.log2(values)).astype(np.int64))


class _Groups:
    """Entries grouped by a sorted key (a row or a column number): the largest and the
    smallest entry of each group, as a reduction along that axis of the whole matrix
    gives them (0 and infinity for a group without entries)."""

    def __init__(self, keys, size):
        self.size = size
        self.starts = np.flatnonzero(np.diff(keys, prepend=-1))
        self.keys = keys[self.starts]

    def extremes(self, values):
        high = np.zeros(self.size)
        low = np.full(self.size, np.inf)
        if values.size:
            high[self.keys] = np.maximum.reduceat(values, self.starts)
            low[self.keys] = np.minimum.reduceat(values, self.starts)
        return high, low


class Equilibrated:
    """A standard form with rows and columns scaled by powers of two.

    ``A' = R A S``, ``b' = R b / beta`` and ``cost' = S cost / gamma``, with
    ``R``, ``S`` diagonal: a few passes of geometric scaling (each row, then each
    column, divided by the square root of its largest times its smallest
    non-zero magnitude), then ``beta`` and ``gamma`` bring the largest
    right-hand side and cost near 1. Every factor is a power of two, so the
    scaled data are the given ones to the bit, only with other exponents, and
    the answer maps back exactly: ``z = beta * S z'``, row duals ``w = gamma * R w'``.
    """

    PASSES = 4

    def __init__(self, form):
        A = form.A
        m, n = A.shape
        # The passes work on the non-zero entries alone (a tenth or less of the matrix
        # on real problems), grouped by row and by column; the scaled data are the same
        # products as the whole matrix's, and the largest and smallest of each group
        # the same numbers.
        in_row, in_column = np.nonzero(A)  # by row, then by column
        magnitude = np.abs(A[in_row, in_column])
        by_column = np.argsort(in_column, kind="stable")
        row_groups = _Groups(in_row, m)
        column_groups = _Groups(in_column[by_column], n)
        row = np.ones(m)
        col = np.ones(n)
        with np.errstate(divide="ignore", invalid="ignore"):
            for _ in range(self.PASSES):
                high, low = row_groups.extremes(magnitude * row[in_row] * col[in_column])
                factor = np.where(high > 0, 1.0 / np.sqrt(high * low), 1.0)
                row *= _power_of_two(factor)
                scaled = magnitude * row[in_row] * col[in_column]
                high, low = column_groups.extremes(scaled[by_column])
                factor = np.where(high > 0, 1.0 / np.sqrt(high * low), 1.0)
                col *= _power_of_two(factor)
        b = form.b * row
        cost = form.cost * col
        largest_b = float(np.max(np.abs(b), initial=0.0))
        largest_cost = float(np.max(np.abs(cost), initial=0.0))
        self.beta = float(_power_of_two(largest_b)) if largest_b > 0 else 1.0
        self.gamma = float(_power_of_two(largest_cost)) if largest_cost > 0 else 1.0
        self.row, self.col = row, col
        self.A = A * row[:, None]
        self.A *= col  # one temporary of the matrix's size, not two
        self.b = b / self.beta
        self.cost = cost / self.gamma
        self.m, self.n = m, n
        self.slack_of_row = form.slack_of_row

    def sizes(self, form):
        """The size each of the user's variables and rows has in the problem: ``xi`` (per
        variable) and ``eta_ub``, ``eta_eq`` (per row of ``A_ub``, ``A_eq``), in user units."""
        z_size = self.beta * self.col[:form.structural]
        xi = np.max(np.abs(form.recover) * z_size[None, :], axis=1, initial=0.0)
        eta = self.gamma * self.row
        return Result(xi=xi, eta_ub=eta[:form.rows_ub],
                      eta_eq=eta[form.rows_ub:form.rows_ub + form.rows_eq])

    def values(self, z_scaled):
        """``z`` of the standard form from the scaled problem's values."""
        return z_scaled * self.col * self.beta

    def row_duals(self, w_scaled, rows):
        """Duals of the standard form's rows ``rows`` from the scaled problem's."""
        return w_scaled * self.row[rows] * self.gamma
