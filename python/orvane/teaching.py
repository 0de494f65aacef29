"""The simplex method step by step, laid out as a teacher writes it on the board.

Every tableau comes from the library: each step is one ``IterSimplex2`` call,
which factorises the basis and writes ``B^-1 A``, the reduced costs and the
objective value; the column of basic values ``B^-1 b`` comes from a second call
on the same basis in which one nonbasic column is ``b`` and every cost is zero
(a call that cannot pivot), so it is the library's solve of ``b`` with the
same factors. This module only chooses the starting basis, names the columns,
orders the rows and turns the maximisation of the exports back into the
problem as the user gave it.
"""

import ctypes
import html

import numpy as np

from . import raw
from ._arrays import int_ref, ptr
from ._result import Result
from ._standard_form import StandardForm, check_problem

__all__ = ["simplex_steps", "SimplexStep"]

PHASE_ONE, PHASE_TWO = "phase one", "phase two"


class SimplexStep(Result):
    """One step of :func:`simplex_steps`: a tableau and what the method does with it.

    Everything named ``*_before`` or without a suffix describes the tableau on
    which the step decides (the basis *before* the step's pivot);
    ``basis_after`` is the basis the pivot leads to.

    Attributes
    ----------
    call : int
        Number of the step, from 1.
    phase : str
        ``"phase one"`` (minimise ``w``, the sum of the artificial variables)
        or ``"phase two"`` (the problem's own objective).
    action : str
        ``"pivot"``, ``"end of phase one"``, ``"optimal"``, ``"unbounded"``,
        ``"infeasible"``, ``"artificial driven out"``, ``"singular basis"`` or
        ``"step limit"``.
    code : int
        Code of the ``IterSimplex2`` call (5 pivoted, 3 end of phase one,
        0 optimal, 2 an artificial still basic, 4 unbounded, 1 singular);
        -1 for a step made outside the exports' rule (an artificial
        variable driven out at level zero).
    variables : list of str
        Column labels: ``x1 ...`` (or the given names), then slack ``s<i>`` or
        surplus ``e<i>`` of row ``i``, then artificial ``a<i>`` of row ``i``.
        Artificial columns that have left the basis are not shown in phase
        two.
    basis_before : list of str
        The basic variable of each tableau row (row ``i`` of the tableau is
        constraint ``i``; an entering variable takes the row of the one it
        replaces).
    tableau : ndarray, shape (m, len(variables))
        ``B^-1 A`` for the basis before the step.
    rhs : ndarray, shape (m,)
        ``B^-1 b``: the basic variables' values before the step (the
        right-hand side column).
    objective_row : ndarray, shape (len(variables),)
        ``z_j - c_j`` of the phase's objective in the user's terms: for a
        maximisation the most negative entry enters, for a minimisation
        (phase one included) the most positive.
    objective : float
        Value of the phase's objective before the step (``w`` in phase one,
        ``z`` in phase two, as the user states the problem).
    sense, objective_name : str
        ``"max"`` or ``"min"``, and ``"w"`` or ``"z"``.
    entering, leaving : str or None
        The variables entering and leaving the basis in this step.
    pivot_row, pivot_column : int or None
        Position of the pivot element in ``tableau``.
    pivot : float or None
        The pivot element.
    ratios : ndarray, shape (m,)
        The ratio test before the step: ``rhs / tableau[:, pivot_column]``
        in every row whose entry is positive, NaN elsewhere (all NaN when
        nothing enters).
    basis_after : list of str
        The basic variable of each row after the step.
    x : ndarray
        The user's variables at the basic solution before the step.
    shadow_prices : ndarray or None
        At the optimal step only: ``dz/db`` of each constraint as given (the
        rows of ``A_ub``, then those of ``A_eq``), read from the optimal
        tableau (the objective row under each row's artificial column, which
        the library prices too). ``None`` at every other step.
    """

    def __str__(self):
        return _text(self)

    def _repr_html_(self):
        return _html(self)

    def as_dict(self):
        """The step as plain lists and numbers (``None`` for NaN), ready for JSON."""
        def plain(value):
            if isinstance(value, np.ndarray):
                return [plain(v) for v in value.tolist()]
            if isinstance(value, list):
                return [plain(v) for v in value]
            if isinstance(value, float) and not np.isfinite(value):
                return None
            return value
        return {key: plain(value) for key, value in self.items()}


def simplex_steps(c, A_ub=None, b_ub=None, A_eq=None, b_eq=None, bounds=(0, None),
                  maxiter=1000, maximize=False, names=None):
    """Iterate over the steps of a two-phase simplex solve, one tableau each.

    The problem is ``min c @ x`` (or ``max`` with ``maximize=True``) subject
    to ``A_ub @ x <= b_ub``, ``A_eq @ x == b_eq`` and ``bounds``, as for
    :func:`orvane.linprog`. A row with a negative right-hand side is
    multiplied by -1 first, so that its slack becomes a surplus. The method
    starts from the slack basis in every row that has a slack; only the
    other rows (equalities, and inequalities that became ``>=``) get an
    artificial variable. Without artificial variables there is no phase one.

    Each pivot is the exports' exact rule: the column with the best
    ``z_j - c_j`` enters (lowest index on ties), the row with the smallest
    ratio leaves (on ties the basic variable with the lowest index). No
    tolerance is added, which is what keeps every number the library's
    (and why :func:`orvane.linprog`, with its safeguards, may succeed where
    this stops on a singular basis or cycles up to ``maxiter``).

    A basic artificial variable left at level zero by phase one is driven
    out by a pivot on the first nonzero entry of its row (a step whose code
    is -1); a row with no such entry is redundant and keeps its artificial
    variable, which then never changes.

    Parameters
    ----------
    c, A_ub, b_ub, A_eq, b_eq, bounds
        As for :func:`orvane.linprog`.
    maxiter : int, optional
        Most steps yielded.
    maximize : bool, optional
        Maximise ``c @ x`` instead of minimising it; the steps then show the
        problem in that form.
    names : sequence of str, optional
        Names of the variables (default ``x1``, ``x2``, ...).

    Yields
    ------
    SimplexStep
        One per tableau; the last one is ``"optimal"``, ``"unbounded"``,
        ``"infeasible"``, ``"singular basis"`` or the ``maxiter``-th.

    Raises
    ------
    ValueError
        For the calling mistakes :func:`orvane.linprog` refuses, crossed
        bounds, and ``names`` of the wrong length.

    Examples
    --------
    Wyndor Glass: the slack basis is feasible, so phase two starts at once.

    >>> from orvane import simplex_steps
    >>> steps = list(simplex_steps([3, 5], A_ub=[[1, 0], [0, 2], [3, 2]], b_ub=[4, 12, 18],
    ...                            maximize=True))
    >>> [(s.entering, s.leaving, s.pivot) for s in steps]
    [('x2', 's2', 2.0), ('x1', 's3', 3.0), (None, None, None)]
    >>> steps[-1].objective, steps[-1].x.tolist()
    (36.0, [2.0, 6.0])
    >>> print(steps[0])
    Step 1, phase two: max z = 3 x1 + 5 x2
    Tableau before the step (basis s1, s2, s3):
    basic | x1  x2 s1 s2 s3 | RHS | ratio
       s1 |  1   0  1  0  0 |   4 |
       s2 |  0 [2]  0  1  0 |  12 |     6
       s3 |  3   2  0  0  1 |  18 |     9
        z | -3  -5  0  0  0 |   0 |
    x2 enters (z_j - c_j = -5, the most negative); s2 leaves (smallest ratio 6); pivot 2.
    Basis after the step: s1, x2, s3.
    """
    maximize = bool(maximize)
    problem = check_problem(c, A_ub, b_ub, A_eq, b_eq, bounds)
    if maximize:
        problem.c = -problem.c  # the standard form minimises
    form = StandardForm(problem)
    if form.infeasible_bounds:
        raise ValueError("bounds: a lower bound exceeds its upper bound")
    count = problem.c.size
    if names is None:
        names = [f"x{j + 1}" for j in range(count)]
    else:
        names = [str(name) for name in names]
        if len(names) != count:
            raise ValueError(f"names must have {count} entries, one per variable, "
                             f"not {len(names)}")
    if int(maxiter) < 1:
        raise ValueError(f"maxiter must be at least 1, not {maxiter}")
    return _Steps(form, problem, maximize, names).run(int(maxiter))


class _Steps:
    """The teaching form of a problem and the calls that walk through it."""

    def __init__(self, form, problem, maximize, names):
        self.form, self.maximize = form, maximize
        m, n = form.m, form.n
        self.m, self.n = m, n
        # Rows with a negative right-hand side are negated, so that every
        # starting value is non-negative: their slack becomes a surplus.
        flip = np.where(form.b < 0, -1.0, 1.0)
        self.flip = flip
        self.rows_given = problem.A_ub.shape[0] + problem.A_eq.shape[0]
        A = form.A * flip[:, None]
        self.b = np.ascontiguousarray(form.b * flip)
        # Which row each slack column belongs to, and its sign there.
        slack_rows = {}
        for k in range(form.structural, n):
            row = int(np.flatnonzero(A[:, k])[0])
            slack_rows[row] = k
        self.labels = self._structural_labels(problem, names)
        for k in range(form.structural, n):
            row = next(r for r, col in slack_rows.items() if col == k)
            self.labels.append(("s" if A[row, k] > 0 else "e") + str(row + 1))
        self.labels += [f"a{i + 1}" for i in range(m)]
        # The starting basis: the slack of each row that has a positive one,
        # the artificial variable of every other row.
        start = np.zeros(n + m, dtype=np.uint8)
        self.needs_artificial = np.ones(m, dtype=bool)
        for row, k in slack_rows.items():
            if A[row, k] > 0:
                start[k] = 1
                self.needs_artificial[row] = False
        start[n + np.flatnonzero(self.needs_artificial)] = 1
        self.base = start
        # The row of the tableau that each basic variable holds (the textbook's
        # order: a variable takes the row of the one it replaces).
        self.row_of = {}
        for row in range(m):
            self.row_of[slack_rows[row] if not self.needs_artificial[row] else n + row] = row
        full = np.zeros((m, n + m))
        full[:, :n] = A
        full[np.arange(m), n + np.arange(m)] = 1.0
        self.columns = np.ascontiguousarray(full.T).reshape(-1)
        self.phase_one_cost = np.zeros(n + m)
        self.phase_one_cost[n:][self.needs_artificial] = -1.0  # max -w
        self.phase_two_cost = np.concatenate([form.cost, np.zeros(m)])
        # What the user's objective is in the exports' terms: z = sign * Z + shift.
        self.user_cost = -form.cost if not maximize else form.cost
        self.sign = 1.0 if maximize else -1.0
        self.shift = form.constant if not maximize else -form.constant
        user_c = problem.c if not maximize else -problem.c
        self.statement = _statement(maximize, user_c, names)

    def _structural_labels(self, problem, names):
        """A label per structural column: the variable's name, primed when shifted or
        mirrored by a bound, with + and - for the two halves of a free variable."""
        form = self.form
        labels = []
        for k in range(form.structural):
            j = int(np.flatnonzero(form.recover[:, k])[0])
            sign = form.recover[j, k]
            free = not np.isfinite(problem.low[j]) and not np.isfinite(problem.high[j])
            if free:
                labels.append(names[j] + ("+" if sign > 0 else "-"))
            elif sign < 0 or problem.low[j] != 0:
                labels.append(names[j] + "'")
            else:
                labels.append(names[j])
        return labels

    # -- the calls ------------------------------------------------------------

    def _call(self, cost, base, phase, columns):
        m, n = self.m, self.n
        phase_flag = np.array([phase], dtype=np.uint8)
        tableau = np.zeros(m * (n + m))
        reduced = np.zeros(n + m)
        z = ctypes.c_double(0.0)
        iterations = ctypes.c_int32(0)
        code = int(raw.IterSimplex2(int_ref(n), int_ref(m), ptr(cost), ptr(base), ptr(columns),
                                    ptr(self.b), ptr(phase_flag), ptr(tableau),
                                    ctypes.byref(z), ctypes.byref(iterations), ptr(reduced)))
        return code, tableau.reshape(n + m, m).T, reduced, float(z.value), int(phase_flag[0])

    def _values(self):
        """``B^-1 b`` from the library: a call that cannot pivot (zero costs, phase two)
        with ``b`` in place of one nonbasic column; None for a singular basis."""
        m, n = self.m, self.n
        spare = int(np.flatnonzero(self.base == 0)[-1])
        columns = self.columns.copy()
        columns[spare * m:(spare + 1) * m] = self.b
        code, tableau, _, _, _ = self._call(np.zeros(n + m), self.base.copy(), 1, columns)
        return tableau[:, spare].copy() if code == raw.ITER_OPTIMAL else None

    # -- the walk ---------------------------------------------------------------

    def run(self, maxiter):
        m, n = self.m, self.n
        phase = PHASE_ONE if self.needs_artificial.any() else PHASE_TWO
        call = 0
        while call < maxiter:
            call += 1
            cost = self.phase_one_cost if phase == PHASE_ONE else self.phase_two_cost
            before = self.base.copy()
            values = self._values()
            code, tableau, reduced, z, _ = self._call(cost, self.base, int(phase == PHASE_TWO),
                                                      self.columns)
            if code in (raw.ITER_REFUSED, raw.ITER_NO_STORAGE):
                raise RuntimeError(f"IterSimplex2 refused the problem (code {code})")
            if code == raw.ITER_SINGULAR or values is None:
                yield self._step(call, phase, "singular basis", raw.ITER_SINGULAR, before,
                                 None, None, None, None, None)
                return
            entering = leaving = None
            if code == raw.ITER_PIVOTED:
                entering, leaving = _changed(before, self.base)
                action = "pivot"
            elif code == raw.ITER_UNBOUNDED:
                entering, _ = _changed(before, self.base)
                action = "unbounded"
            elif code == raw.ITER_PHASE_ONE_DONE:
                action = "end of phase one"
            elif code == raw.ITER_OPTIMAL:
                action = "optimal"
            else:  # ITER_INFEASIBLE: phase one is over with an artificial variable basic
                action = "infeasible"
                basic = np.flatnonzero(before)
                stuck = basic[basic >= n]
                if np.all(values[_positions(before, stuck)] == 0.0):
                    # All at level zero: w = 0, the problem is feasible.
                    out = self._drive_out(tableau, before, stuck)
                    if out is not None:
                        entering, leaving = out
                        action, code = "artificial driven out", -1
                    else:  # every such row is redundant
                        action = "end of phase one"
            yield self._step(call, phase, action, code, before, tableau, reduced, z, values,
                             (entering, leaving))
            if action in ("pivot", "artificial driven out"):
                self.row_of[entering] = self.row_of.pop(leaving)
                continue
            if action == "end of phase one":
                phase = PHASE_TWO
                continue
            return
        # maxiter reached: the last step yielded stands as it is.

    def _drive_out(self, tableau, before, stuck):
        """A pivot that takes a zero-level artificial variable out of the basis, on the
        first nonzero entry of its row among the other columns; None when every such
        row is redundant (then those artificial variables stay basic, at zero)."""
        n = self.n
        for variable in stuck:
            position = _positions(before, np.array([variable]))[0]
            row = tableau[position, :n]
            candidates = np.flatnonzero((row != 0.0) & (before[:n] == 0))
            if candidates.size:
                entering = int(candidates[0])
                self.base[variable] = 0
                self.base[entering] = 1
                return entering, int(variable)
        return None

    def _step(self, call, phase, action, code, before, tableau, reduced, z, values, change):
        m, n = self.m, self.n
        basic = np.flatnonzero(before)
        order = sorted(basic, key=lambda v: self.row_of[int(v)])  # basic variable by row
        shown = [k for k in range(n + m)
                 if k < n or (self.needs_artificial[k - n]
                              and (phase == PHASE_ONE or before[k]))]
        labels = [self.labels[k] for k in shown]
        step = SimplexStep(call=call, phase=phase, action=action, code=code, variables=labels,
                           basis_before=[self.labels[v] for v in order])
        one = phase == PHASE_ONE
        step.sense = "min" if one or not self.maximize else "max"
        step.objective_name = "w" if one else "z"
        if tableau is None:
            step.update(tableau=None, rhs=None, objective_row=None, objective=None,
                        entering=None, leaving=None, pivot_row=None, pivot_column=None,
                        pivot=None, ratios=None, basis_after=step.basis_before, x=None,
                        shadow_prices=None)
            step.statement = self._objective_statement(one)
            return step
        positions = _positions(before, np.array(order))  # library position of each row
        table = tableau[positions][:, shown] + 0.0
        row_values = values[positions] + 0.0
        # The exports maximise; the user's row is z_j - c_j of the problem as stated.
        flip = 1.0 if step.sense == "min" else -1.0
        objective_row = flip * reduced[shown] + 0.0
        if one:
            objective = -z + 0.0
        else:
            objective = self.sign * z + self.shift + 0.0
        entering, leaving = change
        ratios = np.full(m, np.nan)
        pivot_row = pivot_column = pivot = None
        if entering is not None:
            pivot_column = shown.index(entering)
            column = table[:, pivot_column]
            eligible = column > 0.0
            ratios[eligible] = row_values[eligible] / column[eligible]
            if leaving is not None:
                pivot_row = self.row_of[leaving]
                pivot = float(table[pivot_row, pivot_column])
                if code == -1:  # a drive-out pivot is not a ratio test
                    ratios[:] = np.nan
        after = dict(self.row_of)
        if entering is not None and leaving is not None:
            after[entering] = after.pop(leaving)
        after_order = sorted(after, key=after.get)
        z_values = np.zeros(n + m)
        z_values[basic] = values
        x = self.form.solution(z_values[:n])  # negating rows left the columns as they were
        step.update(tableau=table, rhs=row_values, objective_row=objective_row,
                    objective=float(objective),
                    entering=None if entering is None else self.labels[entering],
                    leaving=None if leaving is None else self.labels[leaving],
                    pivot_row=pivot_row, pivot_column=pivot_column, pivot=pivot, ratios=ratios,
                    basis_after=(step.basis_before if action not in
                                 ("pivot", "artificial driven out")
                                 else [self.labels[v] for v in after_order]),
                    x=x, shadow_prices=self._shadow_prices(reduced) if action == "optimal" else None)
        step.statement = self._objective_statement(one)
        return step

    def _shadow_prices(self, reduced):
        """dz/db of each row as given (A_ub's, then A_eq's), from the optimal tableau: the
        artificial column of row i is the unit column e_i at cost 0, so the library's
        reduced cost of it is minus the row's dual in the exports' maximisation."""
        n, rows = self.n, self.rows_given
        dual = -reduced[n:n + rows] * self.flip[:rows]  # dZ/db_i, Z the exports' objective
        return (dual if self.maximize else -dual) + 0.0

    def _objective_statement(self, one):
        if one:
            used = [f"a{i + 1}" for i in np.flatnonzero(self.needs_artificial)]
            return "min w = " + " + ".join(used)
        return self.statement


def _positions(base, variables):
    """The library's basis position of each variable: how many basic ones have a lower
    index (basis positions follow ascending index)."""
    basic = np.flatnonzero(base)
    return np.searchsorted(basic, variables)


def _changed(before, after):
    entering = np.flatnonzero((after != 0) & (before == 0))
    leaving = np.flatnonzero((after == 0) & (before != 0))
    return (int(entering[0]) if entering.size else None,
            int(leaving[0]) if leaving.size else None)


def _number(value):
    """A tableau entry as a teacher writes it: an integer without a point, otherwise
    up to six significant digits."""
    if value is None or (isinstance(value, float) and np.isnan(value)):
        return ""
    value = float(value) + 0.0
    if value == int(value) and abs(value) < 1e15:
        return str(int(value))
    return f"{value:.6g}"


def _statement(maximize, c, names):
    terms = []
    for coefficient, name in zip(c, names):
        if coefficient == 0:
            continue
        sign = "-" if coefficient < 0 else "+"
        size = abs(coefficient)
        text = name if size == 1 else f"{_number(size)} {name}"
        terms.append((sign, text))
    if not terms:
        body = "0"
    else:
        body = ("- " if terms[0][0] == "-" else "") + terms[0][1]
        body += "".join(f" {sign} {text}" for sign, text in terms[1:])
    return f"{'max' if maximize else 'min'} z = {body}"


def _decision(step):
    name = step.objective_name
    if step.action in ("pivot", "unbounded"):
        which = "most negative" if step.sense == "max" else "most positive"
        value = step.objective_row[step.pivot_column]
        text = f"{step.entering} enters ({name}_j - c_j = {_number(value)}, the {which}); "
        if step.action == "unbounded":
            return text + "no entry of its column is positive: the problem is unbounded."
        ratio = step.ratios[step.pivot_row]
        return text + (f"{step.leaving} leaves (smallest ratio {_number(ratio)}); "
                       f"pivot {_number(step.pivot)}.")
    if step.action == "artificial driven out":
        return (f"w = 0 with {step.leaving} basic at zero: {step.entering} replaces it "
                f"(pivot {_number(step.pivot)}, any nonzero entry will do).")
    if step.action == "end of phase one":
        return ("No entry of row w can improve it and w = 0: phase one ends, phase two "
                "starts from this basis with the problem's objective.")
    if step.action == "optimal":
        text = (f"No entry of row z can improve it: optimal, z = {_number(step.objective)} "
                f"at x = ({', '.join(_number(v) for v in step.x)}).")
        if step.shadow_prices is not None and step.shadow_prices.size:
            text += (" Shadow prices dz/db of the rows: "
                     + ", ".join(f"y{i + 1} = {_number(v)}"
                                 for i, v in enumerate(step.shadow_prices)) + ".")
        return text
    if step.action == "infeasible":
        return (f"Phase one cannot lower w = {_number(step.objective)} below zero: "
                "the problem is infeasible.")
    if step.action == "singular basis":
        return "The basis matrix is singular: the exact steps stop here."
    return step.action


def _text(step):
    lines = [f"Step {step.call}, {step.phase}: {step.statement}"]
    if step.tableau is None:
        return "\n".join(lines + [_decision(step)])
    lines.append(f"Tableau before the step (basis {', '.join(step.basis_before)}):")
    head = ["basic"] + step.variables + ["RHS", "ratio"]
    rows = []
    for i, name in enumerate(step.basis_before):
        cells = [_number(v) for v in step.tableau[i]]
        if i == step.pivot_row and step.pivot_column is not None:
            cells[step.pivot_column] = f"[{cells[step.pivot_column]}]"
        rows.append([name] + cells + [_number(step.rhs[i]), _number(step.ratios[i])])
    rows.append([step.objective_name] + [_number(v) for v in step.objective_row]
                + [_number(step.objective), ""])
    widths = [max(len(r[k]) for r in [head] + rows) for k in range(len(head))]
    k = len(step.variables)

    def line(cells):
        left = " ".join(c.rjust(w) for c, w in zip(cells[1:k + 1], widths[1:k + 1]))
        return (f"{cells[0].rjust(widths[0])} | {left} | {cells[k + 1].rjust(widths[k + 1])} "
                f"| {cells[k + 2].rjust(widths[k + 2])}").rstrip()
    lines += [line(head)] + [line(r) for r in rows]
    lines.append(_decision(step))
    if step.basis_after != step.basis_before:
        lines.append(f"Basis after the step: {', '.join(step.basis_after)}.")
    return "\n".join(lines)


def _html(step):
    e = html.escape
    parts = [f"<div class='orvane-step'><p><b>Step {step.call}</b>, {e(step.phase)}: "
             f"{e(step.statement)}</p>"]
    if step.tableau is not None:
        parts.append(f"<table style='border-collapse:collapse;text-align:right'>"
                     f"<caption style='text-align:left'>Tableau before the step</caption><tr>"
                     + "".join(f"<th style='padding:0 .5em'>{e(h)}</th>" for h in
                               ["basic"] + step.variables + ["RHS", "ratio"]) + "</tr>")
        for i, name in enumerate(step.basis_before):
            cells = []
            for j, v in enumerate(step.tableau[i]):
                style = "padding:0 .5em"
                if i == step.pivot_row and j == step.pivot_column:
                    style += ";background:#ffd54f;font-weight:bold;outline:2px solid #e65100"
                elif j == step.pivot_column or i == step.pivot_row:
                    style += ";background:#fff8e1"
                cells.append(f"<td style='{style}'>{_number(v)}</td>")
            parts.append(f"<tr><th style='padding:0 .5em'>{e(name)}</th>{''.join(cells)}"
                         f"<td style='padding:0 .5em;border-left:1px solid #888'>"
                         f"{_number(step.rhs[i])}</td><td style='padding:0 .5em'>"
                         f"{_number(step.ratios[i])}</td></tr>")
        parts.append(f"<tr style='border-top:1px solid #888'><th>{e(step.objective_name)}</th>"
                     + "".join(f"<td style='padding:0 .5em'>{_number(v)}</td>"
                               for v in step.objective_row)
                     + f"<td style='padding:0 .5em;border-left:1px solid #888'>"
                       f"{_number(step.objective)}</td><td></td></tr></table>")
    parts.append(f"<p>{e(_decision(step))}</p>")
    if step.basis_after != step.basis_before:
        parts.append(f"<p>Basis after the step: {e(', '.join(step.basis_after))}.</p>")
    parts.append("</div>")
    return "".join(parts)
