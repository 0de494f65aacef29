"""A minimal reader of fixed-format MPS files, enough for the Netlib problems of the tests.

Reads NAME, ROWS, COLUMNS, RHS, RANGES, BOUNDS and ENDATA; the first N row is the
objective (an RHS entry on it is minus a constant term). Returns the problem in
the arguments of ``orvane.linprog``.
"""

import numpy as np


def _fields(line):
    # Fixed columns: 2-3, 5-12, 15-22, 25-36, 40-47, 50-61 (names may hold blanks).
    cuts = [(1, 3), (4, 12), (14, 22), (24, 36), (39, 47), (49, 61)]
    return [line[a:b].strip() for a, b in cuts]


def read_mps(path):
    rows, kinds, objective = {}, [], None
    entries, rhs, ranges, bounds = [], {}, {}, []
    columns = {}
    section = None
    with open(path) as handle:
        for raw in handle:
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("*"):
                continue
            if not line[0].isspace():
                section = line.split()[0]
                continue
            f = _fields(line)
            if section == "ROWS":
                kind, name = f[0], f[1]
                if kind == "N":
                    if objective is None:
                        objective = name
                    continue
                rows[name] = len(kinds)
                kinds.append(kind)
            elif section == "COLUMNS":
                if "'MARKER'" in line:
                    continue
                column = columns.setdefault(f[1], len(columns))
                for name, value in ((f[2], f[3]), (f[4], f[5])):
                    if name:
                        entries.append((name, column, float(value)))
            elif section in ("RHS", "RANGES"):
                target = rhs if section == "RHS" else ranges
                for name, value in ((f[2], f[3]), (f[4], f[5])):
                    if name:
                        target[name] = float(value)
            elif section == "BOUNDS":
                bounds.append((f[0], f[2], float(f[3]) if f[3] else 0.0))
    m, n = len(kinds), len(columns)
    A = np.zeros((m, n))
    c = np.zeros(n)
    for name, column, value in entries:
        if name == objective:
            c[column] = value
        elif name in rows:
            A[rows[name], column] = value
    b = np.zeros(m)
    for name, value in rhs.items():
        if name in rows:
            b[rows[name]] = value
    constant = -rhs.get(objective, 0.0)
    low_row, high_row = np.full(m, -np.inf), np.full(m, np.inf)
    for i, kind in enumerate(kinds):
        if kind in ("L", "E"):
            high_row[i] = b[i]
        if kind in ("G", "E"):
            low_row[i] = b[i]
    for name, r in ranges.items():
        i = rows[name]
        kind = kinds[i]
        if kind == "L" or (kind == "E" and r < 0):
            low_row[i] = b[i] - abs(r)
        if kind == "G" or (kind == "E" and r > 0):
            high_row[i] = b[i] + abs(r)
    low, high = np.zeros(n), np.full(n, np.inf)
    for kind, name, value in bounds:
        j = columns[name]
        if kind == "UP":
            high[j] = value
            if value < 0 and low[j] == 0:
                low[j] = -np.inf
        elif kind == "LO":
            low[j] = value
        elif kind == "FX":
            low[j] = high[j] = value
        elif kind == "FR":
            low[j], high[j] = -np.inf, np.inf
        elif kind == "MI":
            low[j] = -np.inf
        elif kind == "PL":
            high[j] = np.inf
        elif kind == "BV":
            low[j], high[j] = 0.0, 1.0
        else:
            raise ValueError(f"{path}: bound type {kind} is not read")
    equal = low_row == high_row
    upper = ~equal & np.isfinite(high_row)
    lower = ~equal & np.isfinite(low_row)
    A_ub = np.vstack([A[upper], -A[lower]])
    b_ub = np.concatenate([high_row[upper], -low_row[lower]])
    bounds = [(None if np.isinf(lo) else lo, None if np.isinf(hi) else hi)
              for lo, hi in zip(low, high)]
    return dict(c=c, A_ub=A_ub, b_ub=b_ub, A_eq=A[equal], b_eq=b[equal], bounds=bounds,
                constant=constant)
