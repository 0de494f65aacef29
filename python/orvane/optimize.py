"""Linear programming on the simplex exports: ``linprog`` (and ``simplex_steps``, from
:mod:`orvane.teaching`)."""

import ctypes

import numpy as np

from . import raw
from . import _devex_steps as devex
from ._arrays import int_ref, ptr
from ._devex_steps import compiled_steps
from ._reports import reports_to_stderr
from ._result import Result
from ._lp_certificate import certify, drop_residues, marginals
from ._standard_form import Equilibrated, StandardForm, check_problem
from .teaching import SimplexStep, simplex_steps  # where they were first exported

__all__ = ["linprog", "simplex_steps", "OptimizeResult", "SimplexStep"]

# Largest problem Simplex accepts (its structural variables).
SIMPLEX_MAX_COLUMNS = raw.SIMPLEX_MAX_COLUMNS


class OptimizeResult(Result):
    """The result of :func:`linprog`, laid out as scipy's.

    Attributes
    ----------
    x : ndarray or None
        The solution, ``None`` unless ``status`` is 0.
    fun : float or None
        ``c @ x``.
    slack : ndarray or None
        ``b_ub - A_ub @ x``.
    con : ndarray or None
        ``b_eq - A_eq @ x``.
    status : int
        0 optimal, 1 iteration limit (or cycling), 2 infeasible, 3 unbounded,
        4 numerical difficulties (including an answer that failed its check).
    success : bool
        ``status == 0``.
    message : str
    nit : int
        Changes of basis made.
    basis : ndarray of int
        The basic columns of the exports' form at the end, in basis order
        (empty when there is none to report).
    """


_MESSAGES = {
    0: "Optimization terminated successfully.",
    1: "The iteration limit was reached.",
    2: "The problem is infeasible.",
    3: "The problem is unbounded.",
    4: "Numerical difficulties encountered.",
}


# IterSimplex2 as a pointer whose arguments ctypes passes as they are: the driver hands
# it the same eleven references on every call, so checking their types each time (as
# raw's prototype does) would only repeat a check that cannot fail.
_UNCHECKED = ctypes.CFUNCTYPE(ctypes.c_int32)


def _unchecked(function):
    if isinstance(function, ctypes._CFuncPtr):
        return ctypes.cast(function, _UNCHECKED)
    return function  # a stand-in (tests, benchmarks): called as it is


class _Exports:
    """The arrays of one problem in the exports' layout, and one call of IterSimplex2.

    The ctypes arguments are made once: the driver writes into the same arrays
    between calls, so a call costs the export's work and little else.
    """

    def __init__(self, A, b, signs):
        m, n = A.shape
        self.m, self.n = m, n
        self.signs = signs
        full = np.zeros((m, n + m))
        full[:, :n] = A
        full[np.arange(m), n + np.arange(m)] = signs
        self.full = full
        self.columns = np.ascontiguousarray(full.T).reshape(-1)  # A[j*m + i]
        self.b = np.array(b, dtype=np.float64)  # a copy: the driver perturbs it
        self.base = np.zeros(n + m, dtype=np.uint8)
        self.phase = np.zeros(1, dtype=np.uint8)
        self.cost = np.zeros(n + m)
        self.tableau_flat = np.zeros(m * (n + m))
        self.reduced = np.zeros(n + m)
        self.z = ctypes.c_double(0.0)
        self.iterations = ctypes.c_int32(0)
        self._sizes = (ctypes.c_int32(n), ctypes.c_int32(m))
        self._arguments = (ctypes.byref(self._sizes[0]), ctypes.byref(self._sizes[1]),
                           ptr(self.cost), ptr(self.base), ptr(self.columns), ptr(self.b),
                           ptr(self.phase), ptr(self.tableau_flat), ctypes.byref(self.z),
                           ctypes.byref(self.iterations), ptr(self.reduced))
        self._function = _unchecked(raw.IterSimplex2)

    def call(self):
        return self._function(*self._arguments)

    def tableau(self):
        return self.columns_of_tableau.T

    @property
    def columns_of_tableau(self):
        """The tableau by columns: row ``j`` is ``B^-1`` times column ``j`` (a view)."""
        return self.tableau_flat.reshape(self.n + self.m, self.m)

    def solve(self, b):
        """``B^-1 b`` from the artificial block of the tableau (its columns are the signed
        units), without forming ``B^-1``."""
        return self.columns_of_tableau[self.n:].T @ (self.signs * b)

    def basic(self, base=None):
        return np.flatnonzero(self.base if base is None else base)

    def values_into(self, values, basic=None):
        """``B^-1 b`` for the current ``b``, by column, into ``values`` (0 elsewhere);
        ``basic``: the basic columns, when the caller has them."""
        values[:] = 0.0
        values[self.basic() if basic is None else basic] = self.solve(self.b)

    def inverse(self):
        """``B^-1`` from the artificial block of the tableau (its columns are the signed units)."""
        return self.tableau()[:, self.n:] * self.signs


# ---------------------------------------------------------------------------
# big-M: one Simplex call
# ---------------------------------------------------------------------------


def _big_m(form, feas_tol):
    """One Simplex call; (status, message, z, w, nit, basis) as the two-phase driver gives."""
    m, n = form.m, form.n
    if n > SIMPLEX_MAX_COLUMNS:
        raise ValueError(f"method='big-m' takes at most {SIMPLEX_MAX_COLUMNS} columns after "
                         f"conversion (slacks included); this problem has {n}")
    cost = np.concatenate([form.cost, np.zeros(m)])
    columns = np.zeros((n + m) * m)
    columns[:n * m] = np.ascontiguousarray(form.A.T).reshape(-1)
    b = np.ascontiguousarray(form.b)
    base = np.zeros(n + m + 1, dtype=np.uint8)
    tableau = np.zeros(m * (n + m))
    reduced = np.zeros(n + m)
    solb = np.zeros(m + 1)
    iterations = ctypes.c_int32(0)
    with reports_to_stderr():  # a singular basis prints a report on descriptor 1
        status = int(raw.Simplex(int_ref(n), int_ref(m), ptr(cost), ptr(base), ptr(columns),
                                 ptr(b), ptr(tableau), ptr(reduced), ptr(solb),
                                 ctypes.byref(iterations)))
    nit = int(iterations.value)
    basic = np.flatnonzero(base[:n + m])
    if status == raw.SIMPLEX_OPTIMAL:
        values = np.zeros(n + m)
        values[basic] = solb[:basic.size]
        artificial = values[n:]
        if np.any(artificial > feas_tol * (1.0 + np.abs(form.b))):
            return 2, "The problem is infeasible: an artificial variable is basic at a " \
                      "positive value at the big-M optimum.", None, None, nit, basic
        # The row duals of the final basis, artificial columns (at zero) costing nothing.
        signs = np.where(form.b < 0, -1.0, 1.0)
        full = np.hstack([form.A, np.diag(signs)])
        matrix = full[:, basic]
        with np.errstate(divide="ignore", invalid="ignore"):
            matrix = matrix / np.max(np.abs(matrix), axis=0, initial=0.0)
            matrix = matrix / np.max(np.abs(matrix), axis=1, initial=0.0)[:, None]
        condition = np.linalg.cond(matrix) if m else 1.0
        if not condition <= _CONDITION_LIMIT:
            return 4, "Numerical difficulties: the final basis matrix is numerically " \
                      f"singular (condition number {condition:.3g} after scaling).", None, \
                None, nit, basic
        try:
            w = np.linalg.solve(full[:, basic].T, np.concatenate([form.cost, np.zeros(m)])[basic])
        except np.linalg.LinAlgError:
            return 4, "Numerical difficulties: the final basis matrix is singular.", None, \
                None, nit, basic
        return 0, _MESSAGES[0], values[:n], w, nit, basic
    if status == raw.SIMPLEX_UNBOUNDED:
        return 3, _MESSAGES[3], None, None, nit, basic
    if status == raw.SIMPLEX_ARTIFICIAL_BASIC:
        return 2, "The problem is taken as infeasible: an artificial variable is still basic " \
                  "after the first stage of the big-M method.", None, None, nit, basic
    if status in (raw.SIMPLEX_SINGULAR_STAGE1, raw.SIMPLEX_SINGULAR_STAGE2):
        return 4, "Numerical difficulties: the basis matrix became singular " \
                  f"(Simplex status {status}); try method='two-phase'.", None, None, nit, basic
    if status == raw.SIMPLEX_ITERATION_LIMIT:
        return 1, "The simplex method is cycling (Simplex status 5: a basis repeated or " \
                  "the iteration bound was reached); try method='two-phase'.", None, None, nit, basic
    if status == raw.SIMPLEX_NO_STORAGE:
        raise MemoryError("Simplex could not obtain its working storage")
    raise RuntimeError(f"Simplex refused the problem (status {status})")


# ---------------------------------------------------------------------------
# two-phase: a driver over IterSimplex2
# ---------------------------------------------------------------------------

_DEFAULTS = {
    "maxiter": None,  # calls of IterSimplex2; None: 10 * (n + m) + 1000
    "tol": 1e-9,  # scaled reduced costs up to tol count as zero
    "pivot_tol": 1e-9,  # scaled tableau entries up to pivot_tol * max(1, |column|) are no pivots
    "feas_tol": 1e-9,  # primal feasibility, relative (see linprog's Notes)
    "dual_tol": 1e-9,  # dual feasibility and complementary slackness, relative
    "perturbation": 1e-7,  # relative size of the right-hand-side perturbation
    "restarts": 2,  # new starts, with smaller perturbations, when a basis fails its check
    "pricing": "devex",  # or "steepest-edge": exact edge lengths from the whole tableau
}

# Steps between two solves of the basic values (in between, each step updates them).
_RESOLVE = 20

# The export's codes, as the driver's loop tests them on every call.
_ITER_PIVOTED, _ITER_UNBOUNDED = raw.ITER_PIVOTED, raw.ITER_UNBOUNDED
_ITER_SINGULAR, _ITER_REFUSED, _ITER_NO_STORAGE = \
    raw.ITER_SINGULAR, raw.ITER_REFUSED, raw.ITER_NO_STORAGE
_ITER_PHASE_ENDS = (raw.ITER_OPTIMAL, raw.ITER_INFEASIBLE, raw.ITER_PHASE_ONE_DONE)

# A basis whose scaled matrix is worse conditioned than this proves nothing: its solves
# carry no correct digit, whatever residual they leave.
_CONDITION_LIMIT = 1e13


class _RatioTest:
    """The two-pass ratio test of the two-phase driver, on the rows whose entry can be a
    pivot only (a few numpy calls on short arrays: it runs once per export call)."""

    def __init__(self, m, options):
        self.pivot_tol = options["pivot_tol"]
        self.feas_tol = options["feas_tol"]
        self.work = np.empty(m)
        self.real = np.empty(m, dtype=bool)

    def leaving(self, column, basic_values):
        """The basis position that leaves when ``column`` (the entering column of the
        tableau) enters: the step that keeps every basic value above ``-feas_tol``, then
        among the rows that reach that step the one with the largest pivot. Entries up
        to ``pivot_tol * max(1, |column|)`` are no pivots; -1 when no entry limits the
        step."""
        work = self.work
        np.abs(column, out=work)
        threshold = self.pivot_tol * max(1.0, float(work[work.argmax()]))
        rows = np.greater(column, threshold, out=self.real).nonzero()[0]
        if rows.size == 0:
            return -1
        pivots = column[rows]
        values = basic_values[rows]
        ratios = values + self.feas_tol
        ratios /= pivots
        least = ratios.argmin()
        step = ratios[least]
        reaching = (values <= step * pivots).nonzero()[0]
        if reaching.size == 0:
            return int(rows[least])  # rounding kept even the step's own row out
        return int(rows[reaching[pivots[reaching].argmax()]])


class _Stop(Exception):
    def __init__(self, status, message):
        super().__init__(message)
        self.status, self.message = status, message


def _export_failure(code):
    """The exception for an IterSimplex2 code that ends the driver, or None."""
    if code == _ITER_SINGULAR:
        return _Stop(4, "Numerical difficulties: the basis matrix is singular.")
    if code == _ITER_NO_STORAGE:
        return MemoryError("IterSimplex2 could not obtain its working storage")
    if code == _ITER_REFUSED:
        return RuntimeError(f"IterSimplex2 refused the problem (code {code})")
    return None


def _call_limit(calls):
    return _Stop(1, f"The iteration limit was reached ({calls} calls of IterSimplex2).")


def _cycling():
    return _Stop(1, "The simplex method is cycling: a basis repeated.")


class _TwoPhase:
    """Two phases over IterSimplex2, made robust to rounding from outside the exports.

    The exports decide everything by exact comparisons; this driver adds:

    - rows and columns equilibrated by powers of two (:class:`Equilibrated`), so
      that the tolerances below, applied to the scaled problem, are relative to the
      data's scale;
    - a start from the slack of every inequality whose right-hand side is not
      negative; artificial variables only for the other rows (none: no phase one);
    - a deterministic perturbation of the right-hand side (``b + B delta`` for
      the current basis ``B`` and a small positive ``delta``), so that no basic
      value is 0 and the ratio test is not won by an entry that is rounding
      noise; the true ``b`` is put back at the end and the basis rechecked;
    - tolerances: a phase ends when no reduced cost exceeds ``tol`` (a call
      that pivots on a smaller one is undone), a pivot entry below
      ``pivot_tol`` (relative to its column) is refused and the step is made by
      a ratio test over the entries above it;
    - a zero-level artificial variable left basic by phase one is pivoted out,
      and its row dropped as redundant when no column can replace it;
    - a bound on the calls and a stop on a repeated basis.
    """

    def __init__(self, form, scaled, options):
        self.form = form
        self.scaled = scaled
        self.options = options
        self.perturbation = options["perturbation"]
        self.rng = np.random.default_rng(20240611)
        self.nit = 0
        self.calls = 0
        self.maxiter = options["maxiter"] or 10 * (form.n + form.m) + 1000
        self._start()

    def _start(self):
        """The whole problem again, from the slack and artificial basis."""
        sc = self.scaled
        self.rows = np.arange(sc.m)  # rows of the form still in the problem
        signs = np.where(sc.b < 0, -1.0, 1.0)
        self.ex = _Exports(sc.A, sc.b, signs)
        slack = sc.slack_of_row
        use_slack = (slack >= 0) & (sc.b >= 0)
        self.ex.base[slack[use_slack]] = 1
        self.ex.base[sc.n + np.flatnonzero(~use_slack)] = 1

    # -- helpers ------------------------------------------------------------

    def _b_true(self):
        return self.scaled.b[self.rows]

    def _values(self, b):
        return self.ex.solve(b)

    def _perturb(self, values):
        """Set the right-hand side so that the current basis takes ``values`` plus a small
        positive amount in every position."""
        ex = self.ex
        size = self.perturbation
        delta = size * (1.0 + np.abs(values)) * (0.5 + 0.5 * self.rng.random(ex.m))
        spread = np.zeros(ex.n + ex.m)
        spread[ex.basic()] = np.maximum(values, 0.0) + delta
        ex.b[:] = ex.full @ spread

    def _refresh(self):
        """One call that cannot pivot (phase two, zero costs): the tableau of the basis."""
        ex = self.ex
        saved_cost, saved_phase = ex.cost.copy(), ex.phase[0]
        ex.cost[:] = 0.0
        ex.phase[0] = 1
        code = ex.call()
        self.calls += 1
        ex.cost[:], ex.phase[0] = saved_cost, saved_phase
        if code != raw.ITER_OPTIMAL:
            raise _Stop(4, f"Numerical difficulties: the basis matrix is singular "
                           f"(IterSimplex2 code {code}).")

    def _iterate(self, phase_costs):
        """Call on until the phase ends; return "optimal" or "unbounded".

        The loop runs once per call of the export, whose own work on a small problem
        takes a few tens of microseconds: it makes no array it can reuse, reads the
        options once, and keeps the number of numpy calls per step small.
        """
        ex = self.ex
        n, m = ex.n, ex.m
        ex.cost[:] = phase_costs
        if self.options["pricing"] == "devex":
            functions = compiled_steps(ex._function)
            if functions is not None:
                return self._iterate_compiled(functions)
        seen = set()
        opt_tol = self.options["tol"]
        exact_edges = self.options["pricing"] == "steepest-edge"
        maxiter = self.maxiter
        base, reduced = ex.base, ex.reduced[:n]
        by_column = ex.columns_of_tableau
        call = ex.call
        # Devex reference weights, a new framework each phase. Only structural columns
        # enter, so only their weights are kept up to date; the others are written
        # when their variable leaves and never read.
        weights = np.ones(n + m)
        weights_of_structural = weights[:n]
        structural_by_column = by_column[:n]
        eligible = np.empty(n, dtype=bool)
        pivot_row = np.empty(n)
        ratio = _RatioTest(m, self.options)
        # The basic values for the perturbed b, by variable: updated by each step, solved
        # afresh every _RESOLVE steps so that the updates' rounding cannot build up.
        values = np.zeros(n + m)
        since_solve = _RESOLVE
        while True:
            if self.calls >= maxiter:
                raise _call_limit(self.calls)
            key = base.tobytes()
            if key in seen:
                raise _cycling()
            seen.add(key)
            code = call()
            self.calls += 1
            if code != _ITER_PIVOTED:
                failure = _export_failure(code)
                if failure is not None:
                    raise failure
                if code in _ITER_PHASE_ENDS:
                    return "optimal"
            before = np.frombuffer(key, dtype=np.uint8)
            # The column whose reduced cost is largest for the length of its edge,
            # sqrt(1 + |B^-1 a_j|^2): exactly (the tableau holds every B^-1 a_j, but
            # reading it all costs a tenth of a call), or devex's estimate of it.
            np.greater(reduced, opt_tol, out=eligible)  # a basic variable prices at 0.0
            candidates = eligible.nonzero()[0]
            if candidates.size == 0:
                entering = -1
            elif exact_edges:
                rows_of_columns = by_column[candidates]
                lengths = 1.0 + np.einsum("ij,ij->i", rows_of_columns, rows_of_columns)
                entering = int(candidates[np.argmax(reduced[candidates] ** 2 / lengths)])
            else:
                gains = reduced[candidates]
                gains *= gains
                gains /= weights[candidates]
                entering = int(candidates[gains.argmax()])
            if entering < 0:
                base[:] = before  # undo a step taken on a reduced cost that is noise
                return "optimal"
            if code == _ITER_UNBOUNDED:
                # The export's entering column (the largest reduced cost, above opt_tol)
                # has no positive entry: a ray.
                entering = int(np.argmax(base[:n] > before[:n]))
                base[:] = before
                self.ray = (entering, by_column[entering].copy(), np.flatnonzero(before))
                return "unbounded"
            column = by_column[entering]
            base[:] = before
            basic = before.nonzero()[0]
            if since_solve >= _RESOLVE:
                ex.values_into(values, basic)
                since_solve = 0
            basic_values = values[basic]
            position = ratio.leaving(column, basic_values)
            if position < 0:
                self.ray = (entering, column.copy(), basic)
                return "unbounded"
            leaving = int(basic[position])
            base[leaving] = 0
            base[entering] = 1
            self.nit += 1
            since_solve += 1
            pivot = column[position]
            step = basic_values[position] / pivot
            np.multiply(column, step, out=ratio.work)
            basic_values -= ratio.work
            values[basic] = basic_values
            values[leaving] = 0.0
            values[entering] = step
            if not exact_edges:
                # Devex: the edges grow by the pivot row's ratios, the leaving variable
                # takes the entering one's weight over the pivot squared.
                np.divide(structural_by_column[:, position], pivot, out=pivot_row)
                np.multiply(pivot_row, pivot_row, out=pivot_row)
                np.multiply(pivot_row, weights[entering], out=pivot_row)
                np.maximum(weights_of_structural, pivot_row, out=weights_of_structural)
                weights[leaving] = max(weights[entering] / (pivot * pivot), 1.0)

    def _iterate_compiled(self, functions):
        """The loop of :meth:`_iterate` with devex pricing, in the companion library: the
        same choices, with this side called only to solve for the basic values."""
        ex = self.ex
        values = np.zeros(ex.n + ex.m)
        with devex.DevexSteps(functions, ex, values, self.options, _RESOLVE) as steps:
            while True:
                result = steps.run(self.calls, self.maxiter)
                self.calls = steps.calls.value
                if result != devex.NEED_VALUES:
                    break
                ex.values_into(values)
            self.nit += steps.changes.value
            detail = steps.detail.value
        if result == devex.PHASE_ENDS:
            return "optimal"
        if result == devex.UNBOUNDED:
            self.ray = (detail, ex.columns_of_tableau[detail].copy(), ex.basic())
            return "unbounded"
        if result == devex.CALL_LIMIT:
            raise _call_limit(self.calls)
        if result == devex.CYCLING:
            raise _cycling()
        failure = _export_failure(detail) if result == devex.EXPORT_FAILED else None
        if failure is not None:
            raise failure
        if result == devex.NO_MEMORY:
            raise MemoryError("the simplex steps could not obtain their working storage")
        raise RuntimeError(f"the simplex steps failed (result {result}, detail {detail})")

    # -- the phases -----------------------------------------------------------

    def _feasible(self, values):
        """Basic values that are non-negative up to the tolerance, for the true ``b``
        (the scaled problem's values are near 1, so the tolerance is relative)."""
        scale = 1.0 + float(np.max(np.abs(self._b_true()), initial=0.0))
        return bool(np.all(values >= -self.options["feas_tol"] * 100 * scale))

    def _phase_one(self):
        """Phase one; False when its final basis is not feasible for the true ``b``, so
        that it proves nothing."""
        ex = self.ex
        n, m = ex.n, ex.m
        self._refresh()  # the tableau of the starting basis
        if not np.any(ex.base[n:]):
            ex.phase[0] = 1  # the slack basis is feasible: nothing to do in phase one
            return True
        ex.phase[0] = 0
        self._perturb(self._values(self._b_true()))
        self._iterate(np.concatenate([np.zeros(n), -np.ones(m)]))
        self._refresh()
        values = self._values(self._b_true())
        if not self._feasible(values):
            return False
        basic = ex.basic()
        artificial = basic >= n
        rows = basic[artificial] - n
        if np.any(values[artificial] > self.options["feas_tol"] * 100
                  * (1.0 + np.abs(self._b_true()[rows]))):
            self._certify_infeasible(basic)
            raise _Stop(2, "The problem is infeasible: phase one ends with an artificial "
                           "variable at a positive value.")
        self._remove_artificial()
        return True

    def _remove_artificial(self):
        """Pivot every artificial variable out of the basis, or drop its row as redundant."""
        ex = self.ex
        pivot_tol = self.options["pivot_tol"]
        redundant = []
        while True:
            basic = ex.basic()
            positions = np.flatnonzero(basic >= ex.n)
            positions = [p for p in positions if basic[p] - ex.n not in redundant]
            if not positions:
                break
            position = positions[0]
            row = ex.tableau()[position, :ex.n]
            candidates = np.flatnonzero((ex.base[:ex.n] == 0) & (np.abs(row) > pivot_tol))
            if candidates.size == 0:
                redundant.append(int(basic[position] - ex.n))
                continue
            best = candidates[np.argmax(np.abs(row[candidates]))]
            ex.base[basic[position]] = 0
            ex.base[best] = 1
            self._refresh()
        if redundant:
            self._drop_rows(redundant)

    def _drop_rows(self, redundant):
        ex = self.ex
        keep = np.setdiff1d(np.arange(ex.m), redundant)
        base = np.concatenate([ex.base[:ex.n], ex.base[ex.n + keep]])
        self.rows = self.rows[keep]
        self.ex = _Exports(self.scaled.A[self.rows], self.scaled.b[self.rows], ex.signs[keep])
        self.ex.base[:] = base
        self.ex.phase[0] = 1
        self._refresh()

    def _certify_infeasible(self, basic):
        """Farkas: the phase-one multipliers ``w`` of the final basis, in the unscaled
        exports' form, must give ``w' A >= 0`` and ``w' b < 0`` (so that no ``z >= 0``
        solves ``A z = b``), each relative to its terms' size; ``_Stop(4)`` if not."""
        ex, sc, form = self.ex, self.scaled, self.form
        costs = np.concatenate([np.zeros(ex.n), -np.ones(ex.m)])
        w = np.zeros(sc.m)
        w[self.rows] = np.linalg.solve(ex.full[:, basic].T, costs[basic]) * sc.row[self.rows]
        # Each multiplier counts with its natural size (the row's scale: phase one's
        # costs are 1), so that a residue where a multiplier should be 0 is not a miss.
        sizes = np.abs(w) + sc.row
        slope = w @ form.A
        miss = float(np.max(-slope - self.options["feas_tol"] * (sizes @ np.abs(form.A)),
                            initial=-np.inf))
        gap = float(w @ form.b)
        if miss > 0 or not gap < -self.options["feas_tol"] * float(sizes @ np.abs(form.b)):
            raise _Stop(4, "Numerical difficulties: phase one ends with an artificial "
                           "variable basic, but its multipliers do not prove the problem "
                           f"infeasible (w'A down to {float(np.min(slope, initial=0)):.3g}, "
                           f"w'b = {gap:.3g}).")

    def _certify_ray(self):
        """The unbounded direction of the last step, in the user's variables: it must keep
        every constraint and bound and lower the objective, each relative to its terms'
        size; ``_Stop(4)`` if not."""
        entering, column, basic = self.ray
        sc, form = self.scaled, self.form
        p = form.problem
        dz = np.zeros(sc.n + self.ex.m)
        dz[entering] = 1.0
        dz[basic] -= column
        dz = dz[:sc.n] * sc.col
        dx = form.recover @ dz[:form.structural]
        tol = self.options["feas_tol"]
        # Each component counts with its natural size (its column's scale: the scaled
        # direction's entries are near 1), so that a residue where it should be 0 is
        # not a miss.
        size = np.abs(dx) + np.max(np.abs(form.recover) * sc.col[:form.structural], axis=1,
                                   initial=0.0)
        misses = [
            ("an inequality", np.max(p.A_ub @ dx - tol * (np.abs(p.A_ub) @ size),
                                     initial=-np.inf)),
            ("an equality", np.max(np.abs(p.A_eq @ dx) - tol * (np.abs(p.A_eq) @ size),
                                   initial=-np.inf)),
            ("a lower bound", np.max(np.where(np.isfinite(p.low), -dx, -np.inf) - tol * size,
                                     initial=-np.inf)),
            ("an upper bound", np.max(np.where(np.isfinite(p.high), dx, -np.inf) - tol * size,
                                      initial=-np.inf)),
            ("the objective", p.c @ dx + tol * (np.abs(p.c) @ size)),
        ]
        for what, miss in misses:
            if miss > 0:
                raise _Stop(4, "Numerical difficulties: the direction found unbounded "
                               f"breaks {what} (by {float(miss):.3g}), so it proves nothing.")

    def _basic_solution(self):
        """The basic values for the true ``b`` by numpy's solve on the scaled basis, with
        one step of refinement; ``_Stop`` when the basis is numerically singular."""
        ex = self.ex
        basis_matrix = ex.full[:, ex.basic()]
        b = self._b_true()
        condition = np.linalg.cond(basis_matrix) if ex.m else 1.0
        if not condition <= _CONDITION_LIMIT:
            raise _Stop(4, "Numerical difficulties: the final basis matrix is numerically "
                           f"singular (condition number {condition:.3g} after scaling).")
        values = np.linalg.solve(basis_matrix, b)
        values += np.linalg.solve(basis_matrix, b - basis_matrix @ values)
        return values, basis_matrix

    def _phase_two(self):
        """Phase two from a feasible basis; the basic values for the true ``b``, or ``None``
        when the final basis is not feasible for it."""
        ex = self.ex
        self._perturb(self._values(self._b_true()))
        ex.phase[0] = 1
        if self._iterate(np.concatenate([self.scaled.cost, np.zeros(ex.m)])) == "unbounded":
            self._certify_ray()
            raise _Stop(3, "The problem is unbounded: a column with a positive reduced "
                           "cost has no positive entry.")
        values, self._matrix = self._basic_solution()
        return np.maximum(values, 0.0) if self._feasible(values) else None

    def solve(self):
        """The standard form's values ``z``, its row duals ``w`` (maximisation form, 0 on
        rows dropped as redundant) and the final basis."""
        sc = self.scaled
        if self.ex.m == 0:
            if np.any(sc.cost > 0):
                raise _Stop(3, "The problem is unbounded: a column with a positive cost has "
                               "no row.")
            return np.zeros(sc.n), np.zeros(0), np.zeros(0, dtype=np.intp)
        # The basis a phase ends with for a perturbed b can be infeasible for the true
        # one (the perturbation moved a vertex across a constraint). Its reduced costs do
        # not depend on b, so only a new start helps: with a perturbation 100 times
        # smaller, the last time with none.
        for attempt in range(self.options["restarts"] + 1):
            if attempt:
                last = attempt == self.options["restarts"]
                self.perturbation = 0.0 if last else self.perturbation / 100
                self._start()
            values = self._phase_two() if self._phase_one() else None
            if values is not None:
                break
        else:
            raise _Stop(4, "Numerical difficulties: the optimal basis stays infeasible for "
                           "the given right-hand side, with every perturbation tried.")
        basic = self.ex.basic()
        z = np.zeros(sc.n)
        structural = basic < sc.n
        z[basic[structural]] = values[structural]
        full_cost = np.concatenate([sc.cost, np.zeros(self.ex.m)])
        w_kept = np.linalg.solve(self._matrix.T, full_cost[basic])
        w = np.zeros(sc.m)
        w[self.rows] = sc.row_duals(w_kept, self.rows)
        return sc.values(z), w, basic


def _two_phase(form, scaled, options):
    driver = _TwoPhase(form, scaled, options)
    try:
        z, w, basic = driver.solve()
    except _Stop as stop:
        return stop.status, stop.message, None, None, driver.nit, driver.ex.basic()
    return 0, _MESSAGES[0], z, w, driver.nit, basic


# ---------------------------------------------------------------------------
# the public functions
# ---------------------------------------------------------------------------


def _options(options):
    """The driver's settings: the defaults with ``options`` applied, each checked."""
    settings = dict(_DEFAULTS)
    if options is None:
        return settings
    if not isinstance(options, dict):
        raise ValueError(f"options must be a dict, not {type(options).__name__}")
    unknown = set(options) - set(settings)
    if unknown:
        raise ValueError(f"unknown options: {sorted(unknown)}; known: {sorted(settings)}")
    for key, value in options.items():
        if key == "pricing":
            if value not in ("devex", "steepest-edge"):
                raise ValueError(f"options['pricing'] must be 'devex' or 'steepest-edge', "
                                 f"not {value!r}")
            settings[key] = value
            continue
        integral = key in ("maxiter", "restarts")
        if key == "maxiter" and value is None:
            continue
        if integral:
            ok = isinstance(value, (int, np.integer)) and not isinstance(value, bool) \
                and value >= (1 if key == "maxiter" else 0)
            if not ok:
                raise ValueError(f"options['{key}'] must be an integer of at least "
                                 f"{1 if key == 'maxiter' else 0}, not {value!r}")
        else:
            ok = isinstance(value, (int, float, np.integer, np.floating)) \
                and not isinstance(value, bool) and np.isfinite(value) and value >= 0
            if not ok:
                raise ValueError(f"options['{key}'] must be a finite number >= 0, "
                                 f"not {value!r}")
        # Plain numbers: a numpy scalar would make the arithmetic with it its own type's.
        settings[key] = int(value) if integral else float(value)
    return settings


def linprog(c, A_ub=None, b_ub=None, A_eq=None, b_eq=None, bounds=(0, None),
            method="two-phase", options=None):
    """Minimise a linear objective subject to linear constraints and bounds.

    Solves ``min c @ x`` subject to ``A_ub @ x <= b_ub``, ``A_eq @ x == b_eq``
    and ``low <= x <= high``, the problem of ``scipy.optimize.linprog``, with the
    library's revised simplex exports.

    Parameters
    ----------
    c : array_like, shape (n,)
        Costs to minimise.
    A_ub, A_eq : array_like or scipy sparse matrix, shape (k, n), optional
        Inequality and equality constraint matrices (sparse input is made dense).
    b_ub, b_eq : array_like, shape (k,), optional
        Their right-hand sides.
    bounds : (low, high) or sequence of (low, high), optional
        Bounds of every variable, or one pair per variable; ``None`` for no
        bound. The default keeps every variable non-negative.
    method : {"two-phase", "big-m"}, optional
        ``"two-phase"`` (default) drives ``IterSimplex2`` with the safeguards
        described in the Notes. ``"big-m"`` makes one ``Simplex`` call and
        reports its outcome as it is; that call cannot be bounded from Python
        (on the Netlib problem GROW7 it runs for more than a minute, and 16 of
        the 23 Netlib problems end singular or with an artificial variable
        basic).
    options : dict, optional
        For ``"two-phase"`` (on the equilibrated problem, see Notes):
        ``maxiter`` (calls of ``IterSimplex2``, default ``10 * (n + m) + 1000``
        for the converted problem), ``tol`` (1e-9: scaled reduced costs up to it
        count as zero), ``pivot_tol`` (1e-9: scaled tableau entries up to
        ``pivot_tol * max(1, max|column|)`` are not pivots), ``perturbation``
        (1e-7: relative size of the right-hand-side perturbation) and
        ``restarts`` (2: new starts, with a perturbation 100 times smaller and
        the last without, when the final basis is infeasible for the true
        right-hand side), ``pricing`` (``"devex"``: the entering column by
        devex's estimate of its edge's length, with the steps between the calls
        in compiled code when the companion library ``OrvaneArrays`` is present;
        ``"steepest-edge"``: by the exact length, read from the whole tableau,
        which costs more per call and often saves calls). For both methods, the
        certificate's tolerances: ``feas_tol`` (1e-9, primal) and ``dual_tol``
        (1e-9, dual feasibility and complementary slackness), both relative as
        the Notes state.

    Returns
    -------
    OptimizeResult
        ``x, fun, slack, con, ineqlin, eqlin, lower, upper, status, success,
        message, nit, basis``, as in scipy. Status 0 optimal (proven, see
        Notes), 1 iteration limit or cycling, 2 infeasible, 3 unbounded, 4
        numerical difficulties (an answer that failed its certificate among
        them). ``ineqlin``, ``eqlin``, ``lower`` and ``upper`` each hold
        ``residual`` (``b_ub - A_ub x``, ``b_eq - A_eq x``, ``x - low``,
        ``high - x``; ``inf`` for a missing bound) and ``marginals``, the
        derivatives of ``fun`` with respect to ``b_ub``, ``b_eq``, ``low`` and
        ``high``: ``ineqlin.marginals <= 0``, ``lower.marginals >= 0``,
        ``upper.marginals <= 0``, and ``c = A_ub' ineqlin.marginals + A_eq'
        eqlin.marginals + lower.marginals + upper.marginals``. They come from
        the final basis ``B`` (the duals solving ``B' y = c_B``); a marginal
        that the certificate bounds as a rounding residue (within
        ``dual_tol`` of its scale) is given as 0.

    Raises
    ------
    ValueError
        Wrong shapes, NaN or infinite data, an unknown method or option, or a
        problem too large for ``Simplex`` with ``method="big-m"``.

    Notes
    -----
    Both methods bring the problem to the exports' form
    ``max -c' z, A' z = b', z >= 0`` first: bounds are shifted, mirrored or
    split, finite upper bounds become rows, fixed variables are replaced by
    their values and every inequality gets a slack column.

    The two-phase driver then equilibrates rows and columns by powers of two
    (geometric scaling; the right-hand side and the costs brought near 1), so
    the scaling rounds nothing and the answer maps back exactly. Its
    tolerances apply to that scaled problem, which makes them relative to the
    data's scale. It starts from the slack of every inequality whose
    right-hand side is not negative, with artificial variables only for the
    other rows. The exports decide with exact comparisons; on real problems a
    tie at a value of 0 can be won by a rounding residue and a reduced cost
    of 1e-14 keeps entering. The driver therefore perturbs the right-hand
    side deterministically (by ``B delta`` for a small positive ``delta``),
    lets each call price and then picks the entering column itself (devex by
    default, or exact steepest edge: the tableau gives every edge's length)
    with a two-pass ratio test that refuses pivots below ``pivot_tol``, ends a phase when no
    reduced cost exceeds ``tol``, pivots zero-level artificial variables out
    after phase one (dropping rows that turn out redundant), stops on a
    repeated basis and after ``maxiter`` calls. At the end the true
    right-hand side is restored and the basic values solved again (numpy,
    with one step of refinement) for the final basis; a basis whose scaled
    matrix has a condition number above 1e13 gives status 4.

    Status 0 is a certificate, checked in the problem as given: the point
    and the marginals of the final basis pass primal feasibility (each
    constraint's miss at most ``feas_tol`` times ``|b_i| + sum_j |a_ij|
    (|x_j| + xi_j)``, each bound's at most ``feas_tol`` times ``|bound| +
    |x_j| + xi_j``), dual feasibility (each reduced cost that no finite
    bound takes, and each inequality marginal above 0, at most ``dual_tol``
    times ``|c_j| + sum_i |a_ij| (|y_i| + eta_i)`` and ``|y_i| + eta_i``)
    and complementary slackness (no marginal above that tolerance on a
    constraint or bound that is slack by more than ``dual_tol`` of its
    scale). ``xi_j`` and ``eta_i`` are the sizes the equilibration gives
    each variable and each row's marginal, so that a rounding residue of a
    value that should be 0 counts against the size its variable has. An
    answer that fails gets status 4 with a message naming the test, the row
    or variable and the amount, never status 0.

    Status 2 and 3 are proven too. Infeasible: the phase-one multipliers
    ``w`` of the final basis satisfy ``w' A >= 0`` and ``w' b < 0`` in the
    exports' form (so no ``z >= 0`` solves ``A z = b``). Unbounded: the
    direction of the last step keeps every constraint and bound of the
    problem as given and lowers ``c @ x``. Both up to ``feas_tol``, relative
    to the terms' sizes; a claim that fails gets status 4.

    Examples
    --------
    >>> from orvane import linprog
    >>> res = linprog([-3, -5], A_ub=[[1, 0], [0, 2], [3, 2]], b_ub=[4, 12, 18])
    >>> res.status, round(res.fun, 9), res.x.round(9).tolist()
    (0, -36.0, [2.0, 6.0])
    """
    settings = _options(options)
    if not isinstance(method, str) or method not in ("two-phase", "big-m"):
        raise ValueError(f"method must be 'two-phase' or 'big-m', not {method!r}")
    problem = check_problem(c, A_ub, b_ub, A_eq, b_eq, bounds)
    form = StandardForm(problem)
    scaled = Equilibrated(form)
    if form.infeasible_bounds:
        status, message, z, w, nit, basic = 2, "The problem is infeasible: a lower bound " \
            "exceeds its upper bound.", None, None, 0, np.zeros(0, dtype=np.intp)
    elif method == "big-m":
        status, message, z, w, nit, basic = _big_m(form, settings["feas_tol"])
    else:
        status, message, z, w, nit, basic = _two_phase(form, scaled, settings)

    result = OptimizeResult(x=None, fun=None, slack=None, con=None, ineqlin=None, eqlin=None,
                            lower=None, upper=None, status=status, success=False,
                            message=message, nit=nit, basis=np.asarray(basic, dtype=np.intp))
    if status == 0:
        x = form.solution(z)
        # A basic column's multiplier is 0 by definition, not the rounding residue that
        # solving for it leaves: the rows whose slack is basic, the variables with a
        # basic column.
        columns = np.asarray(basic)[np.asarray(basic) < form.n]
        w = np.where(np.isin(form.slack_of_row, columns), 0.0, w)
        y_ub = -w[:form.rows_ub]
        y_eq = -w[form.rows_ub:form.rows_ub + form.rows_eq]
        # A variable's column in the basis, and the slack of its upper-bound row too when
        # it has one (else that row's multiplier is its upper bound's marginal).
        free_of_bound = np.isin(np.arange(form.structural), columns)
        bound_slacks = form.slack_of_row[form.rows_ub + form.rows_eq:]
        free_of_bound[form.bounded_column] &= np.isin(bound_slacks, columns)
        in_basis = np.any(form.recover[:, free_of_bound] != 0, axis=1)
        duals, reduced = marginals(problem, x, y_ub, y_eq, in_basis)
        sizes = scaled.sizes(form)
        failure = certify(problem, x, duals, reduced, sizes, settings["feas_tol"],
                          settings["dual_tol"])
        if failure:
            result.status = 4
            result.message = f"Numerical difficulties: the answer is not proven optimal: {failure}."
        else:
            drop_residues(problem, duals, sizes, settings["dual_tol"])
        result.update(x=x, fun=float(problem.c @ x), slack=duals["ineqlin"].residual,
                      con=duals["eqlin"].residual, **duals)
    result.success = result.status == 0
    if result.status != 0:
        for key in ("x", "fun", "slack", "con", "ineqlin", "eqlin", "lower", "upper"):
            result[key] = None
    return result
