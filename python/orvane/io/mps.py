"""Linear programs in MPS files, fixed and free.

A file holds sections in this order: ``NAME``, ``ROWS``, ``COLUMNS``, ``RHS``,
optionally ``RANGES`` and ``BOUNDS``, then ``ENDATA``. Lines starting with
``*`` are comments. The first ``N`` row is the objective; further ``N`` rows
are free rows and are dropped, with their entries.

Fixed MPS places its fields in columns 2-3, 5-12, 15-22, 25-36, 40-47 and
50-61, so names may hold blanks and a blank field is meaningful (an RHS line
without a set name). Free MPS separates fields by blanks. ``format="auto"``
reads a file as fixed when every token of every data line sits inside one of
those fields, one token a field, and as free otherwise.
"""

import codecs
from dataclasses import dataclass, field
import math
import re

import numpy as np

from ._output import write_text
from ._tokens import BLANKS, numbered_lines, open_file, parse_real, split_fields, strip_blanks
from .errors import FormatError

__all__ = ["LinearProgram", "read_mps", "write_mps"]

# Fixed-format fields as 0-based slices, and the columns that lie between them.
_FIXED_FIELDS = ((1, 3), (4, 12), (14, 22), (24, 36), (39, 47), (49, 61))
_FIXED_GAPS = ((0, 1), (3, 4), (12, 14), (22, 24), (36, 39), (47, 49))
_FIXED_WIDTH = 61

_SECTIONS = ("NAME", "ROWS", "COLUMNS", "RHS", "RANGES", "BOUNDS", "ENDATA")
_BOUND_TYPES = ("UP", "LO", "FX", "FR", "MI", "PL", "BV")
_BOUNDS_WITH_VALUE = ("UP", "LO", "FX")
# Bounds at or beyond this magnitude mean "no bound" in the direction their sign
# points, as most writers use it.
_INFINITE_BOUND = 1e30
_FIELD = re.compile(r"[^ \t\r\v\f]+")


@dataclass
class LinearProgram:
    """A linear program as an MPS file states it: minimise ``c @ x + objective_constant``
    subject to ``row_lower <= A @ x <= row_upper`` and ``col_lower <= x <= col_upper``.

    Attributes
    ----------
    name : str
        The NAME of the problem.
    objective_name : str
        Name of the objective (``N``) row.
    row_names, column_names : list of str
        Constraint and variable names, in file order.
    row_types : list of str
        ``"E"``, ``"L"`` or ``"G"`` per constraint, as in the file.
    c : ndarray, shape (n,)
    objective_constant : float
        The objective row's RHS value with its sign reversed (the row reads
        ``c @ x - rhs``); glpsol adds the value unchanged instead.
    A : ndarray, shape (m, n)
    row_lower, row_upper : ndarray, shape (m,)
        ``-inf`` / ``inf`` where a side is open.
    col_lower, col_upper : ndarray, shape (n,)
    binary : list of int
        Columns given a ``BV`` bound: read as ``0 <= x <= 1``; a linear
        program solves their relaxation.
    """

    name: str
    objective_name: str
    row_names: list
    column_names: list
    row_types: list
    c: np.ndarray
    objective_constant: float
    A: np.ndarray
    row_lower: np.ndarray
    row_upper: np.ndarray
    col_lower: np.ndarray
    col_upper: np.ndarray
    binary: list = field(default_factory=list)

    @property
    def shape(self):
        """(constraints, variables)."""
        return self.A.shape

    def linprog_args(self):
        """The keyword arguments of ``linprog`` for this problem.

        Equality rows (an ``E`` row, or a ranged row of width 0) go to
        ``A_eq``; every finite side of the other rows becomes one row of
        ``A_ub``, the ``>=`` sides negated. ``objective_constant`` is not
        part of them: add it to the optimum.

        Examples
        --------
        >>> lp = LinearProgram.from_linprog([1, 2], A_ub=[[1, 1]], b_ub=[4])
        >>> lp.row_lower[0] = 1.0          # now 1 <= x1 + x2 <= 4
        >>> args = lp.linprog_args()
        >>> args["A_ub"].tolist(), args["b_ub"].tolist()
        ([[1.0, 1.0], [-1.0, -1.0]], [4.0, -1.0])
        """
        eq = self.row_lower == self.row_upper
        ub_rows, ub_rhs = [], []
        for i in np.flatnonzero(~eq):
            if math.isfinite(self.row_upper[i]):
                ub_rows.append(self.A[i])
                ub_rhs.append(self.row_upper[i])
            if math.isfinite(self.row_lower[i]):
                ub_rows.append(-self.A[i])
                ub_rhs.append(-self.row_lower[i])
        n = self.A.shape[1]
        bounds = [(None if math.isinf(lo) else float(lo), None if math.isinf(hi) else float(hi))
                  for lo, hi in zip(self.col_lower, self.col_upper)]
        return {
            "c": self.c.copy(),
            "A_ub": np.array(ub_rows).reshape(-1, n) if ub_rows else None,
            "b_ub": np.array(ub_rhs) if ub_rows else None,
            "A_eq": self.A[eq].copy() if eq.any() else None,
            "b_eq": self.row_lower[eq].copy() if eq.any() else None,
            "bounds": bounds,
        }

    @classmethod
    def from_linprog(cls, c, A_ub=None, b_ub=None, A_eq=None, b_eq=None, bounds=(0, None),
                     name="LP"):
        """Build a problem from ``linprog`` arguments (rows ``R1..``, columns ``X1..``)."""
        c = np.asarray(c, dtype=float).ravel()
        n = c.size
        blocks, types, lower, upper = [], [], [], []
        if A_ub is not None:
            A_ub = np.asarray(A_ub, dtype=float).reshape(-1, n)
            blocks.append(A_ub)
            types += ["L"] * len(A_ub)
            lower += [-np.inf] * len(A_ub)
            upper += list(np.asarray(b_ub, dtype=float).ravel())
        if A_eq is not None:
            A_eq = np.asarray(A_eq, dtype=float).reshape(-1, n)
            blocks.append(A_eq)
            types += ["E"] * len(A_eq)
            rhs = list(np.asarray(b_eq, dtype=float).ravel())
            lower += rhs
            upper += rhs
        A = np.vstack(blocks) if blocks else np.zeros((0, n))
        if isinstance(bounds, tuple) and len(bounds) == 2 and not isinstance(bounds[0], tuple):
            bounds = [bounds] * n
        col_lower = np.array([-np.inf if lo is None else lo for lo, _ in bounds], dtype=float)
        col_upper = np.array([np.inf if hi is None else hi for _, hi in bounds], dtype=float)
        return cls(name=name, objective_name="COST",
                   row_names=[f"R{i + 1}" for i in range(len(A))],
                   column_names=[f"X{j + 1}" for j in range(n)],
                   row_types=types, c=c, objective_constant=0.0, A=A,
                   row_lower=np.array(lower, dtype=float), row_upper=np.array(upper, dtype=float),
                   col_lower=col_lower, col_upper=col_upper)


# ---- reading -----------------------------------------------------------------

def _fits_fixed(line):
    """True when a data line keeps to the fixed-format columns."""
    if "\t" in line or len(line) > _FIXED_WIDTH:
        return False
    return all(not strip_blanks(line[a:b]) for a, b in _FIXED_GAPS)


def _data_lines(text):
    for number, raw in numbered_lines(text):
        line = raw.rstrip(BLANKS)
        if line and not line.startswith("*"):
            yield number, line


def _one_token_per_field(line):
    """True when every blank-separated token of a data line lies inside one fixed
    field and no field holds two: the file then reads the same either way, except
    for what only the columns can say (a blank set name)."""
    if "\t" in line or len(line) > _FIXED_WIDTH:
        return False
    used = set()
    for token in _FIELD.finditer(line):
        field = next((k for k, (a, b) in enumerate(_FIXED_FIELDS)
                      if a <= token.start() and token.end() <= b), None)
        if field is None or field in used:
            return False
        used.add(field)
    return True


def _guess_fixed(text):
    # Short names in a free file can fit the fixed columns by chance (" X1 COST 1"),
    # so tokens must also map one to one onto fields. A fixed file whose names hold
    # blanks reads as free this way: give format="fixed" for it.
    return all(_one_token_per_field(line) for _, line in _data_lines(text)
               if line[0] in BLANKS)


class _Reader:
    """One pass over the lines; every fault raises FormatError at its line."""

    def __init__(self, path, fixed):
        self.path = path
        self.fixed = fixed
        self.line = None

    def fail(self, expected, found=None, line="current"):
        raise FormatError(self.path, self.line if line == "current" else line, expected, found)

    def number(self, text, what):
        value = parse_real(text)
        if value is None:
            self.fail(f"a number for {what}", text)
        if value == "range":
            self.fail(f"a number for {what} within the range of doubles (it would become "
                      "infinite)", text)
        return value

    def fields(self, line):
        """Fields of a data line: for fixed files the six column fields, blank ones
        kept as ''; for free files the blank-separated tokens."""
        if not self.fixed:
            return split_fields(line)
        if not _fits_fixed(line):
            self.fail("fields in columns 2-3, 5-12, 15-22, 25-36, 40-47, 50-61 "
                      "(fixed MPS; read the file as free MPS if it is one)", line)
        return [strip_blanks(line[a:b]) for a, b in _FIXED_FIELDS]

    # Each section turns its fields into one record, the same for both formats.

    def row_record(self, f):
        if self.fixed:
            if any(f[2:]):
                self.fail("a row type and a row name only", " ".join(x for x in f if x))
            return f[0], f[1]
        if len(f) != 2:
            self.fail("a row type and a row name", " ".join(f))
        return f[0], f[1]

    def column_record(self, f):
        if self.fixed:
            if f[0]:
                self.fail("a blank field in columns 2-3 of a COLUMNS line", f[0])
            col, pairs = f[1], [(f[2], f[3]), (f[4], f[5])]
        else:
            if len(f) not in (3, 5):
                self.fail("a column name and one or two (row, value) pairs", " ".join(f))
            col, pairs = f[0], [(f[1], f[2])] + ([(f[3], f[4])] if len(f) == 5 else [])
        if pairs[0][0] == "'MARKER'":
            self.fail("a column entry; integer MARKER lines are not supported "
                      "(this reader reads linear programs only)", "'MARKER'")
        return col, [(r, v) for r, v in pairs if r or v]

    def vector_record(self, f):
        """RHS and RANGES lines: an optional set name, then (row, value) pairs."""
        if self.fixed:
            return f[1], [(r, v) for r, v in ((f[2], f[3]), (f[4], f[5])) if r or v]
        if len(f) not in (2, 3, 4, 5):
            self.fail("an optional set name and one or two (row, value) pairs", " ".join(f))
        name, rest = (f[0], f[1:]) if len(f) % 2 else ("", f)
        return name, list(zip(rest[0::2], rest[1::2]))

    def bound_record(self, f, columns):
        """BOUNDS lines: (type, set name, column, value text or None)."""
        if self.fixed:
            return f[0], f[1], f[2], f[3] or None
        kind = f[0] if f else ""
        if kind in _BOUNDS_WITH_VALUE:
            if len(f) == 4:
                return kind, f[1], f[2], f[3]
            if len(f) == 3 and f[2] in columns and f[1] not in columns:
                self.fail(f"a value for the {kind} bound of column {f[2]!r}")
            if len(f) == 3:
                return kind, "", f[1], f[2]
            self.fail(f"'{kind} [set] column value'", " ".join(f))
        if len(f) == 4:
            return kind, f[1], f[2], f[3]
        if len(f) == 3:
            # "BV set column" or "BV column value": a known column decides.
            if f[1] in columns and f[2] not in columns:
                return kind, "", f[1], f[2]
            return kind, f[1], f[2], None
        if len(f) == 2:
            return kind, "", f[1], None
        self.fail(f"'{kind} [set] column [value]'", " ".join(f))


def _infinite_bound(rd, kind, col, value):
    """A bound of magnitude 1e30 or more means "no bound" only where its sign points
    away from the column's values: UP +1e30 and LO -1e30. The others (LO +1e30,
    UP -1e30, FX at either) would leave the column no finite value; they are
    refused rather than read as a free column."""
    if (kind, value > 0) in (("UP", True), ("LO", False)):
        return math.copysign(math.inf, value)
    meaning = {"UP": "an upper bound of -infinity", "LO": "a lower bound of +infinity",
               "FX": "a column fixed at infinity"}[kind]
    rd.fail(f"a finite {kind} bound for column {col!r}, or one of 1e30 or more in the "
            f"direction of no bound ({meaning} leaves the column no value)", repr(value))


def _check_encoding(encoding):
    try:
        codecs.lookup(encoding)
    except (LookupError, TypeError):
        raise ValueError(f"encoding must name a text encoding such as 'utf-8' or 'latin-1', "
                         f"not {encoding!r}") from None


def read_mps(path, format="auto", encoding="utf-8"):
    """Read a linear program from an MPS file.

    Parameters
    ----------
    path : str or path-like
    format : {"auto", "fixed", "free"}
        ``"auto"`` reads the file as fixed MPS when every token of every data
        line sits inside one fixed field, one token a field, else as free MPS
        (give ``"fixed"`` for a fixed file whose names hold blanks).
    encoding : str, optional
        How the file's bytes become names: ``"utf-8"`` (the default; a byte
        sequence that is not UTF-8 is a FormatError at its line) or
        ``"latin-1"``, which reads every byte as one character, so any file
        reads and distinct names stay distinct. Fixed-format columns count
        characters.

    Returns
    -------
    LinearProgram

    Raises
    ------
    FormatError
        On the first line that breaks the format (the message names the file,
        the line and what was expected), or for a missing section or ENDATA.
        Lines end at ``\\n`` only; fields are separated by ASCII blanks (space,
        tab, carriage return, vertical tab, form feed). Numbers are written in
        ASCII (``1_0`` is not one); a finite number beyond the range of doubles
        is refused, as are NaN and bytes the encoding cannot read.
    OSError
        When the file cannot be read.
    ValueError
        An unknown ``format`` or ``encoding``.

    Notes
    -----
    Supported: ROWS of types N, E, L, G; RHS, including one on the objective
    row (it sets ``objective_constant`` to its negative); RANGES (on an E row
    the sign of R says which side moves); BOUNDS UP, LO, FX, FR, MI, PL, BV.
    An UP bound below 0 on a column whose lower bound is still 0 makes the
    lower bound -inf, as is customary. A bound of magnitude 1e30 or more
    (``inf`` included) is read by its sign: ``UP`` of +1e30 or more is no
    upper bound and ``LO`` of -1e30 or less no lower bound; ``LO`` of +1e30,
    ``UP`` of -1e30 and ``FX`` of either leave the column no finite value and
    are a FormatError. Integer MARKER lines, other bound types and a second
    RHS, RANGES or BOUNDS set are refused.
    """
    if format not in ("auto", "fixed", "free"):
        raise ValueError(f"format must be 'auto', 'fixed' or 'free', not {format!r}")
    _check_encoding(encoding)
    with open_file(path) as handle:
        data = handle.read()
    try:
        text = data.decode(encoding)
    except UnicodeDecodeError as error:
        line = data.count(b"\n", 0, error.start) + 1
        raise FormatError(str(path), line, f"text in {encoding} (read the file with "
                          "encoding='latin-1' if it uses another 8-bit encoding)",
                          data[error.start:error.end]) from None
    fixed = _guess_fixed(text) if format == "auto" else format == "fixed"
    return _parse(_Reader(str(path), fixed), text)


def _parse(rd, text):
    name = ""
    section = None
    seen = []
    objective = None
    rows = {}            # name -> index among constraints, or -1 for dropped N rows
    row_names, row_types = [], []
    columns = {}
    column_names = []
    entries = {}         # (row index, column index) -> value
    objective_entries = {}
    rhs = {}
    objective_rhs = 0.0
    ranges = {}
    bounds = {}          # column index -> [lower, upper]
    binary = []
    set_names = {}
    last_column = None

    def row_index(row_name, what):
        if row_name not in rows and row_name != objective:
            rd.fail(f"a row declared in ROWS for {what}", row_name)
        return -2 if row_name == objective else rows[row_name]

    def one_set(kind, set_name):
        first = set_names.setdefault(kind, set_name)
        if set_name != first:
            rd.fail(f"the {kind} set {first!r} (one {kind} set per file)", set_name)

    for number, line in _data_lines(text):
        rd.line = number
        if line[0] not in BLANKS:
            words = split_fields(line)
            head = words[0]
            if head not in _SECTIONS:
                rd.fail("a section name (" + ", ".join(_SECTIONS) + ")", head)
            if seen and _SECTIONS.index(head) <= _SECTIONS.index(seen[-1]):
                rd.fail("each section once, in the order " + ", ".join(_SECTIONS), head)
            if head == "NAME":
                # One word: NAME lines often go on with a description.
                name = words[1] if len(words) > 1 else ""
            elif len(words) > 1:
                rd.fail(f"nothing after {head}", " ".join(words[1:]))
            seen.append(head)
            section = head
            if head == "ENDATA":
                break
            continue
        if section in (None, "NAME"):
            rd.fail("a section name before data (ROWS, COLUMNS, ...)", strip_blanks(line))
        f = rd.fields(line)
        if section == "ROWS":
            kind, row_name = rd.row_record(f)
            if kind not in ("N", "E", "L", "G"):
                rd.fail("a row type N, E, L or G", kind)
            if not row_name:
                rd.fail("a row name after the row type")
            if row_name in rows or row_name == objective:
                rd.fail("a new row name", row_name)
            if kind == "N":
                if objective is None:
                    objective = row_name
                else:
                    rows[row_name] = -1
                continue
            rows[row_name] = len(row_names)
            row_names.append(row_name)
            row_types.append(kind)
        elif section == "COLUMNS":
            col, pairs = rd.column_record(f)
            if not col:
                rd.fail("a column name")
            if col != last_column:
                if col in columns:
                    rd.fail(f"the entries of column {col!r} on consecutive lines", col)
                columns[col] = len(column_names)
                column_names.append(col)
                last_column = col
            j = columns[col]
            if not pairs:
                rd.fail("a (row, value) pair")
            for row_name, value_text in pairs:
                i = row_index(row_name, f"column {col!r}")
                value = rd.number(value_text, f"column {col!r} in row {row_name!r}")
                key = (i, j)
                if i == -2:
                    if j in objective_entries:
                        rd.fail(f"one entry of column {col!r} in row {row_name!r}", row_name)
                    objective_entries[j] = value
                elif i >= 0:
                    if key in entries:
                        rd.fail(f"one entry of column {col!r} in row {row_name!r}", row_name)
                    entries[key] = value
        elif section in ("RHS", "RANGES"):
            set_name, pairs = rd.vector_record(f)
            one_set(section, set_name)
            if not pairs:
                rd.fail("a (row, value) pair")
            for row_name, value_text in pairs:
                i = row_index(row_name, section)
                value = rd.number(value_text, f"{section} of row {row_name!r}")
                if section == "RHS":
                    if i == -2:
                        objective_rhs = value
                    elif i >= 0:
                        rhs[i] = value
                else:
                    if i == -2:
                        rd.fail("a constraint row in RANGES (the objective has no range)",
                                row_name)
                    if i >= 0:
                        ranges[i] = value
        elif section == "BOUNDS":
            kind, set_name, col, value_text = rd.bound_record(f, columns)
            if kind not in _BOUND_TYPES:
                rd.fail("a bound type " + ", ".join(_BOUND_TYPES), kind)
            one_set("BOUNDS", set_name)
            if col not in columns:
                rd.fail("a column declared in COLUMNS", col)
            j = columns[col]
            lo, hi = bounds.setdefault(j, [0.0, math.inf])
            value = None
            if kind in _BOUNDS_WITH_VALUE:
                if value_text is None:
                    rd.fail(f"a value for the {kind} bound of column {col!r}")
                value = rd.number(value_text, f"the {kind} bound of column {col!r}")
                if abs(value) >= _INFINITE_BOUND:
                    value = _infinite_bound(rd, kind, col, value)
            if kind == "UP":
                if value < 0 and lo == 0.0:
                    lo = -math.inf
                hi = value
            elif kind == "LO":
                lo = value
            elif kind == "FX":
                lo = hi = value
            elif kind == "FR":
                lo, hi = -math.inf, math.inf
            elif kind == "MI":
                lo = -math.inf
            elif kind == "PL":
                hi = math.inf
            elif kind == "BV":
                lo, hi = 0.0, 1.0
                binary.append(j)
            bounds[j] = [lo, hi]
    rd.line = None
    if "ENDATA" not in seen:
        rd.fail("ENDATA before the end of the file", line=None)
    for required in ("ROWS", "COLUMNS"):
        if required not in seen:
            rd.fail(f"a {required} section", line=None)
    if objective is None:
        rd.fail("an objective (N) row in ROWS", line=None)

    m, n = len(row_names), len(column_names)
    A = np.zeros((m, n))
    for (i, j), value in entries.items():
        A[i, j] = value
    c = np.zeros(n)
    for j, value in objective_entries.items():
        c[j] = value
    b = np.zeros(m)
    for i, value in rhs.items():
        b[i] = value
    lower = np.where([t == "L" for t in row_types], -np.inf, b) if m else np.zeros(0)
    upper = np.where([t == "G" for t in row_types], np.inf, b) if m else np.zeros(0)
    for i, r in ranges.items():
        kind = row_types[i]
        if kind == "L":
            lower[i] = b[i] - abs(r)
        elif kind == "G":
            upper[i] = b[i] + abs(r)
        elif r >= 0:
            upper[i] = b[i] + r
        else:
            lower[i] = b[i] + r
    col_lower = np.zeros(n)
    col_upper = np.full(n, np.inf)
    for j, (lo, hi) in bounds.items():
        col_lower[j], col_upper[j] = lo, hi
    return LinearProgram(name=name, objective_name=objective, row_names=row_names,
                         column_names=column_names, row_types=row_types, c=c,
                         objective_constant=-objective_rhs if objective_rhs else 0.0, A=A,
                         row_lower=lower.astype(float), row_upper=upper.astype(float),
                         col_lower=col_lower, col_upper=col_upper, binary=sorted(set(binary)))


# ---- writing -----------------------------------------------------------------

def _fixed_number(value):
    """Shortest text of value that fits the 12 columns of a fixed number field."""
    text = repr(float(value))
    if text.endswith(".0"):
        text = text[:-1]
    if len(text) <= 12:
        return text
    for digits in range(11, 0, -1):
        text = f"{value:.{digits}g}"
        if len(text) <= 12:
            return text
    raise ValueError(f"{value!r} does not fit a fixed MPS number field")


def _check_names(problem, fixed, encoding):
    """Names the reader reads back as they are, or a ValueError naming the one that is not."""
    form = "fixed" if fixed else "free"
    name = problem.name or ""
    if any(c in name for c in BLANKS + "\n"):
        raise ValueError(f"problem.name {name!r} cannot be written: the name on the NAME line "
                         "is one word")
    rows = [problem.objective_name] + list(problem.row_names)
    for what, names in (("row", rows), ("column", problem.column_names)):
        for text in names:
            if fixed:
                fits = 0 < len(text) <= 8 and text == strip_blanks(text) and \
                    not any(c in text for c in "\t\r\v\f\n")
            else:
                fits = bool(text) and not any(c in text for c in BLANKS + "\n")
            if not fits:
                raise ValueError(f"{what} name {text!r} cannot be written in {form} MPS")
        if len(set(names)) != len(names):
            twice = next(text for text in names if names.count(text) > 1)
            raise ValueError(f"{what} name {twice!r} is used twice; MPS files need unique names")
    if "'MARKER'" in rows:
        raise ValueError("row name \"'MARKER'\" cannot be written: it marks integer columns")
    for text in [name] + rows + list(problem.column_names):
        try:
            text.encode(encoding)
        except UnicodeEncodeError:
            raise ValueError(f"name {text!r} cannot be written in {encoding}") from None


def _check_values(problem):
    """Numbers the reader reads back as they are."""
    m, n = len(problem.row_names), len(problem.column_names)
    for what, shape in (("c", (n,)), ("A", (m, n)), ("row_lower", (m,)), ("row_upper", (m,)),
                        ("col_lower", (n,)), ("col_upper", (n,))):
        if np.shape(getattr(problem, what)) != shape:
            raise ValueError(f"problem.{what} must have shape {shape} for {m} rows and {n} "
                             f"columns, not {np.shape(getattr(problem, what))}")
    for what in ("c", "A", "row_lower", "row_upper", "col_lower", "col_upper"):
        if np.isnan(np.asarray(getattr(problem, what), dtype=float)).any():
            raise ValueError(f"problem.{what} holds NaN, which MPS cannot state")
    if math.isnan(problem.objective_constant):
        raise ValueError("problem.objective_constant is NaN, which MPS cannot state")
    for what, values in (("col_lower", problem.col_lower), ("col_upper", problem.col_upper)):
        values = np.asarray(values, dtype=float)
        big = np.isfinite(values) & (np.abs(values) >= _INFINITE_BOUND)
        if big.any():
            raise ValueError(f"problem.{what}: the finite bound {values[big][0]!r} would be "
                             f"read back as infinite (bounds of {_INFINITE_BOUND:g} or more "
                             "mean no bound)")
    if np.any(np.asarray(problem.col_lower) == math.inf) or \
            np.any(np.asarray(problem.col_upper) == -math.inf):
        raise ValueError("a column with a lower bound of +inf or an upper bound of -inf "
                         "cannot be written (it has no value)")
    lower, upper = np.asarray(problem.row_lower), np.asarray(problem.row_upper)
    if np.any(lower == math.inf) or np.any(upper == -math.inf) or np.any(lower > upper):
        raise ValueError("a row whose lower side is above its upper side cannot be written "
                         "as an MPS row")


def _ranged_row(kind, lo, hi):
    """(type, rhs, range) of a row with two finite sides that reads back exactly.

    The reader forms the far side as rhs - |R| (L) or rhs + |R| (G; E with
    R >= 0). hi - lo does not always give the far side back after rounding,
    so R moves by ulps, in the direction that closes the gap, until it does;
    the row's own type is tried first.
    """
    lo, hi = float(lo), float(hi)
    forms = [("L", hi, lo, -1.0), ("G", lo, hi, 1.0)]
    if kind != "L":
        forms.reverse()
    for form, rhs, far, sign in forms:
        r = hi - lo  # Python floats: an overflow is inf, without a warning
        for _ in range(16):
            got = rhs + sign * r
            if got == far:
                return ("E" if form == "G" and kind == "E" else form), rhs, r
            r = math.nextafter(r, math.inf if sign * (far - got) > 0 else 0.0)
    # Rare: near a power of two, or a width beyond the largest double.
    raise ValueError(f"the row range [{lo!r}, {hi!r}] cannot be written so that it reads "
                     "back exactly")


def write_mps(path, problem, format="free", encoding="utf-8"):
    """Write a problem as an MPS file.

    Parameters
    ----------
    path : str, path-like or writable text file
    problem : LinearProgram
    format : {"free", "fixed"}
        Free MPS keeps every value exactly (shortest round-trip text). Fixed
        MPS needs names of at most 8 characters and writes numbers in 12
        columns, rounding those that do not fit.
    encoding : str, optional
        Encoding of the file written to a path (default ``"utf-8"``); read it
        back with the same ``encoding``.

    Raises
    ------
    ValueError
        Anything :func:`read_mps` would not read back as it is: a name that
        does not fit the format (blanks, a line break, more than 8 characters
        in fixed MPS), is used twice or cannot be encoded; NaN; a finite column
        bound of magnitude 1e30 or more (read as infinite); a column bound of
        +inf below or -inf above; a row whose lower side is above its upper.

    Examples
    --------
    >>> import io
    >>> text = io.StringIO()
    >>> write_mps(text, LinearProgram.from_linprog([1, -1], A_eq=[[1, 1]], b_eq=[2],
    ...                                            bounds=[(0, 3), (None, None)]))
    >>> print(text.getvalue(), end="")
    NAME LP
    ROWS
     N COST
     E R1
    COLUMNS
     X1 COST 1.0 R1 1.0
     X2 COST -1.0 R1 1.0
    RHS
     RHS R1 2.0
    BOUNDS
     UP BND X1 3.0
     FR BND X2
    ENDATA
    """
    if format not in ("free", "fixed"):
        raise ValueError(f"format must be 'free' or 'fixed', not {format!r}")
    if not isinstance(problem, LinearProgram):
        raise ValueError(f"problem must be a LinearProgram (LinearProgram.from_linprog builds "
                         f"one), not {type(problem).__name__}")
    _check_encoding(encoding)
    fixed = format == "fixed"
    _check_names(problem, fixed, encoding)
    _check_values(problem)

    def number(value):
        return _fixed_number(value) if fixed else repr(float(value))

    def data(f1="", f2="", f3="", f4="", f5="", f6=""):
        if not fixed:
            return " " + " ".join(x for x in (f1, f2, f3, f4, f5, f6) if x)
        return (f" {f1:<2} {f2:<8}  {f3:<8}  {f4:>12}   {f5:<8}  {f6:>12}").rstrip(BLANKS)

    title = f"NAME          {problem.name}" if fixed else f"NAME {problem.name}"
    lines = [title.rstrip(BLANKS),
             "ROWS", data("N", problem.objective_name)]
    row_rhs, row_range = [], []
    for i, row in enumerate(problem.row_names):
        lo, hi = problem.row_lower[i], problem.row_upper[i]
        kind = problem.row_types[i] if i < len(problem.row_types) else "E"
        if lo == hi:
            kind, rhs, rng = "E", lo, None
        elif math.isinf(lo) and math.isinf(hi):
            raise ValueError(f"row {row!r} has no finite side")
        elif math.isinf(lo):
            kind, rhs, rng = "L", hi, None
        elif math.isinf(hi):
            kind, rhs, rng = "G", lo, None
        else:
            kind, rhs, rng = _ranged_row(kind, lo, hi)
        lines.append(data(kind, row))
        row_rhs.append(rhs)
        row_range.append(rng)
    lines.append("COLUMNS")
    for j, col in enumerate(problem.column_names):
        pairs = [(problem.objective_name, problem.c[j])] if problem.c[j] != 0 else []
        pairs += [(problem.row_names[i], problem.A[i, j]) for i in np.flatnonzero(problem.A[:, j])]
        if not pairs:
            # A column without entries must still be declared.
            pairs = [(problem.objective_name, 0.0)]
        for k in range(0, len(pairs), 2):
            chunk = pairs[k:k + 2]
            fields = [x for r, v in chunk for x in (r, number(v))]
            lines.append(data("", col, *fields))
    lines.append("RHS")
    vector = [(problem.row_names[i], v) for i, v in enumerate(row_rhs) if v != 0]
    if problem.objective_constant:
        vector.insert(0, (problem.objective_name, -problem.objective_constant))
    for row, value in vector:
        lines.append(data("", "RHS", row, number(value)))
    ranged = [(problem.row_names[i], r) for i, r in enumerate(row_range) if r is not None]
    if ranged:
        lines.append("RANGES")
        for row, value in ranged:
            lines.append(data("", "RNG", row, number(value)))
    bound_lines = []
    for j, col in enumerate(problem.column_names):
        lo, hi = problem.col_lower[j], problem.col_upper[j]
        if j in problem.binary and (lo, hi) == (0.0, 1.0):
            bound_lines.append(data("BV", "BND", col))
        elif lo == hi:
            bound_lines.append(data("FX", "BND", col, number(lo)))
        elif math.isinf(lo) and math.isinf(hi):
            bound_lines.append(data("FR", "BND", col))
        else:
            # UP first: a negative UP on a default lower bound opens it, so an
            # explicit lower bound must follow.
            if not math.isinf(hi):
                bound_lines.append(data("UP", "BND", col, number(hi)))
            if math.isinf(lo):
                bound_lines.append(data("MI", "BND", col))
            elif lo != 0 or hi < 0:
                bound_lines.append(data("LO", "BND", col, number(lo)))
    if bound_lines:
        lines += ["BOUNDS"] + bound_lines
    lines.append("ENDATA")
    text = "\n".join(lines) + "\n"
    write_text(path, text, encoding)
