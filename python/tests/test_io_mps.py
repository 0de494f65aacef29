"""MPS reading and writing: meaning of every section, round trips, malformed lines."""

import io
import math
import re

import numpy as np
import pytest

from orvane.io import FormatError, LinearProgram, read_mps, write_mps
from shared_data import netlib_table

INF = math.inf

# Every row type, a range of each kind, every bound type, an objective constant.
SAMPLE = """\
* a comment
NAME          SAMPLE
ROWS
 N  COST
 L  LIM1
 G  LIM2
 E  EQPLUS
 E  EQMINUS
 N  SPARE
COLUMNS
    X1        COST                1.   LIM1                1.
    X1        LIM2                1.   SPARE               9.
    X2        COST                2.   LIM1                1.
    X2        EQPLUS             -1.
    X3        COST               -1.   EQPLUS              1.
    X3        EQMINUS             1.
    X4        LIM2                3.   EQMINUS             2.
    X5        COST               0.5   LIM1               -2.
    X6        COST                1.   LIM2                1.
    X7        LIM1                1.
    X8        COST                4.   LIM2               1e1
    X9        COST               -3.
RHS
    RHS       COST              -3.5   LIM1                4.
    RHS       LIM2                1.   EQPLUS              7.
    RHS       EQMINUS             2.
RANGES
    RNG       LIM1              -2.5   LIM2              -1.5
    RNG       EQPLUS             1.5   EQMINUS            -4.
BOUNDS
 UP BND       X1                  4.
 MI BND       X2
 FX BND       X3                2.25
 FR BND       X4
 LO BND       X5                 -1.
 PL BND       X5
 BV BND       X6
 UP BND       X7                 -2.
 LO BND       X8                  1.
 UP BND       X8                1e30
ENDATA
"""


def write(tmp_path, text, name="test.mps"):
    path = tmp_path / name
    path.write_text(text)
    return path


def assert_same(a, b):
    assert a.row_names == b.row_names and a.column_names == b.column_names
    for field in ("c", "A", "row_lower", "row_upper", "col_lower", "col_upper"):
        np.testing.assert_array_equal(getattr(a, field), getattr(b, field), err_msg=field)
    assert a.objective_constant == b.objective_constant
    assert a.binary == b.binary


@pytest.mark.parametrize("form", ["auto", "fixed"])
def test_every_section_has_its_meaning(tmp_path, form):
    lp = read_mps(write(tmp_path, SAMPLE), format=form)
    assert lp.name == "SAMPLE" and lp.objective_name == "COST"
    assert lp.row_names == ["LIM1", "LIM2", "EQPLUS", "EQMINUS"]  # the second N row is dropped
    assert lp.column_names == [f"X{j}" for j in range(1, 10)]
    np.testing.assert_array_equal(lp.c, [1, 2, -1, 0, 0.5, 1, 0, 4, -3])
    assert lp.objective_constant == 3.5
    np.testing.assert_array_equal(lp.A[:, 0], [1, 1, 0, 0])
    np.testing.assert_array_equal(lp.A[1], [1, 0, 0, 3, 0, 1, 0, 10, 0])
    # L: [rhs - |R|, rhs]; G: [rhs, rhs + |R|] (both given R < 0 here); E: R > 0 widens
    # upward, R < 0 downward.
    np.testing.assert_array_equal(lp.row_lower, [1.5, 1, 7, -2])
    np.testing.assert_array_equal(lp.row_upper, [4, 2.5, 8.5, 2])
    np.testing.assert_array_equal(lp.col_lower, [0, -INF, 2.25, -INF, -1, 0, -INF, 1, 0])
    np.testing.assert_array_equal(lp.col_upper, [4, INF, 2.25, INF, INF, 1, -2, INF, INF])
    assert lp.binary == [5]


def test_free_format_reads_the_same_problem(tmp_path):
    fixed = read_mps(write(tmp_path, SAMPLE), format="fixed")
    free_text = "\n".join(" " * (line[:1] == " ") + " ".join(line.split())
                          for line in SAMPLE.splitlines())
    free = read_mps(write(tmp_path, free_text, "free.mps"))
    assert_same(fixed, free)
    # An RHS line without a set name: two or four fields (allowed in free files too).
    no_set = free_text.replace(" RHS COST", " COST").replace(" RHS LIM2", " LIM2") \
        .replace(" RHS EQMINUS", " EQMINUS")
    assert_same(fixed, read_mps(write(tmp_path, no_set, "noset.mps")))


def test_auto_format_is_not_fooled_by_short_free_names(tmp_path):
    # Every character here lies in a fixed field, but "COST 1" would be one name.
    text = "NAME T\nROWS\n N COST\n L R\nCOLUMNS\n X1 COST 1 R 2\nRHS\n RHS R 4\nENDATA\n"
    lp = read_mps(write(tmp_path, text))
    assert (lp.column_names, lp.c.tolist(), lp.A.tolist()) == (["X1"], [1.0], [[2.0]])
    # A name with a blank reads only as fixed, and only when asked.
    fixed = SAMPLE.replace("X9        COST", "X 9       COST")
    assert read_mps(write(tmp_path, fixed), format="fixed").column_names[-1] == "X 9"


@pytest.mark.parametrize("form", ["free", "fixed"])
def test_round_trip_of_the_sample(tmp_path, form):
    lp = read_mps(write(tmp_path, SAMPLE))
    buffer = io.StringIO()
    write_mps(buffer, lp, format=form)
    again = read_mps(write(tmp_path, buffer.getvalue(), "again.mps"), format=form)
    assert_same(lp, again)


def test_round_trip_from_linprog_arguments_keeps_every_bit(tmp_path):
    rng = np.random.default_rng(7)
    c = rng.normal(size=6)
    A_ub, b_ub = rng.normal(size=(3, 6)), rng.normal(size=3)
    A_eq, b_eq = rng.normal(size=(2, 6)), rng.normal(size=2)
    bounds = [(0, None), (None, 3.0), (-1.5, 2.0), (None, None), (1.0, 1.0), (0, 1e-300)]
    lp = LinearProgram.from_linprog(c, A_ub, b_ub, A_eq, b_eq, bounds)
    write_mps(tmp_path / "r.mps", lp)
    args = read_mps(tmp_path / "r.mps").linprog_args()
    for key, value in (("c", c), ("A_ub", A_ub), ("b_ub", b_ub), ("A_eq", A_eq), ("b_eq", b_eq)):
        np.testing.assert_array_equal(args[key], value, err_msg=key)
    assert args["bounds"] == [(0.0, None), (None, 3.0), (-1.5, 2.0), (None, None), (1.0, 1.0),
                              (0.0, 1e-300)]


def test_linprog_arguments_split_ranged_rows():
    lp = LinearProgram.from_linprog([1, 1], A_eq=[[1, 2]], b_eq=[3])
    lp.row_types = ["L"]
    lp.row_lower = np.array([1.0])  # 1 <= x1 + 2 x2 <= 3
    args = lp.linprog_args()
    assert args["A_eq"] is None
    np.testing.assert_array_equal(args["A_ub"], [[1, 2], [-1, -2]])
    np.testing.assert_array_equal(args["b_ub"], [3, -1])


def test_netlib_files_match_the_table_and_scipy(tmp_path):
    """All 23 files, both ways: the optimum of what was read (scipy's HiGHS as the
    oracle) is the table's, and free and fixed rewrites read back identically."""
    linprog = pytest.importorskip("scipy.optimize").linprog
    for name, path, optimum in netlib_table():
        lp = read_mps(path)
        result = linprog(**lp.linprog_args(), method="highs")
        assert result.status == 0, name
        assert abs(result.fun - optimum) <= 1e-9 * abs(optimum), (name, result.fun, optimum)
        for form in ("free", "fixed"):
            write_mps(tmp_path / "x.mps", lp, format=form)
            assert_same(lp, read_mps(tmp_path / "x.mps", format=form))
    # E226 states an objective constant on its objective row (RHS -7.113).
    assert read_mps(path.parent / "e226.mps").objective_constant == 7.113


# (line to replace, replacement, line number reported, expected message part)
MALFORMED = [
    (" L  LIM1", " X  LIM1", 5, "expected a row type N, E, L or G, found 'X'"),
    (" G  LIM2", " G  LIM1", 6, "expected a new row name, found 'LIM1'"),
    ("    X2        EQPLUS             -1.", "    X2        NOPE               -1.", 14,
     "expected a row declared in ROWS for column 'X2', found 'NOPE'"),
    ("    X2        EQPLUS             -1.", "    X2        EQPLUS           1.2.3", 14,
     "expected a number for column 'X2' in row 'EQPLUS', found '1.2.3'"),
    ("    X2        EQPLUS             -1.", "    X2        EQPLUS             nan", 14,
     "expected a number for column 'X2' in row 'EQPLUS', found 'nan'"),
    ("    X2        EQPLUS             -1.", "    X2        LIM1                1.", 14,
     "expected one entry of column 'X2' in row 'LIM1'"),
    ("    X4        LIM2                3.   EQMINUS             2.",
     "    MARKER    'MARKER'                 'INTORG'", 17,
     "integer MARKER lines are not supported"),
    ("    X9        COST               -3.", "    X1        COST               -3.", 22,
     "expected the entries of column 'X1' on consecutive lines"),
    ("    RHS       EQMINUS             2.", "    RHS2      EQMINUS             2.", 26,
     "expected the RHS set 'RHS' (one RHS set per file), found 'RHS2'"),
    ("    RNG       LIM1              -2.5   LIM2              -1.5",
     "    RNG       COST               2.5", 28, "the objective has no range"),
    (" UP BND       X1                  4.", " XX BND       X1                  4.", 31,
     "expected a bound type UP, LO, FX, FR, MI, PL, BV, found 'XX'"),
    (" UP BND       X1                  4.", " UP BND       Y1                  4.", 31,
     "expected a column declared in COLUMNS, found 'Y1'"),
    (" UP BND       X1                  4.", " UP BND       X1", 31,
     "expected a value for the UP bound of column 'X1'"),
    (" UP BND       X1                  4.", " UP BND       X1                  x4", 31,
     "expected a number for the UP bound of column 'X1', found 'x4'"),
    ("RANGES", "OBJSENSE", 27, "expected a section name (NAME, ROWS, COLUMNS, RHS, RANGES, "
     "BOUNDS, ENDATA), found 'OBJSENSE'"),
    ("RANGES", "ROWS", 27, "expected each section once, in the order NAME, ROWS"),
    ("NAME          SAMPLE", " N  COST0", 2, "expected a section name before data"),
    ("ENDATA", "* no end", None, "expected ENDATA before the end of the file"),
    ("    X3        EQMINUS             1.", "   X3        EQMINUS             1.", 16,
     "expected fields in columns 2-3, 5-12, 15-22, 25-36, 40-47, 50-61"),
]


@pytest.mark.parametrize("old, new, line, message", MALFORMED,
                         ids=[m[3][:40] for m in MALFORMED])
def test_malformed_line_is_named(tmp_path, old, new, line, message):
    assert SAMPLE.count(old + "\n") == 1
    path = write(tmp_path, SAMPLE.replace(old + "\n", new + "\n"))
    with pytest.raises(FormatError) as caught:
        read_mps(path, format="fixed")
    error = caught.value
    assert error.line == line
    where = f"{path}:{line}: " if line else f"{path}: "
    assert str(error).startswith(where), str(error)
    assert message in str(error)


FREE_MALFORMED = [
    (" L LIM1", " L LIM1 EXTRA", "expected a row type and a row name, found 'L LIM1 EXTRA'"),
    (" X2 EQPLUS -1.", " X2 EQPLUS -1. LIM2", "expected a column name and one or two (row, value)"),
    (" RHS EQMINUS 2.", " RHS EQMINUS 2. LIM1 1. X", "expected an optional set name and one"),
    (" MI BND X2", " MI BND X2 0 0", "expected 'MI [set] column [value]'"),
]


@pytest.mark.parametrize("old, new, message", FREE_MALFORMED,
                         ids=[m[2][:30] for m in FREE_MALFORMED])
def test_malformed_free_line_is_named(tmp_path, old, new, message):
    free = "\n".join(" " * (line[:1] == " ") + " ".join(line.split())
                     for line in SAMPLE.splitlines()) + "\n"
    assert free.count(old + "\n") == 1, old
    path = write(tmp_path, free.replace(old + "\n", new + "\n"))
    with pytest.raises(FormatError) as caught:
        read_mps(path, format="free")
    assert re.match(re.escape(str(path)) + r":\d+: ", str(caught.value))
    assert message in str(caught.value)


@pytest.mark.parametrize("text, message", [
    ("ROWS\n E  R\nCOLUMNS\n X R 1\nENDATA\n", "expected an objective (N) row in ROWS"),
    ("NAME\nCOLUMNS\nENDATA\n", "expected a ROWS section"),
    ("", "expected ENDATA before the end of the file"),
])
def test_whole_file_faults_name_the_file(tmp_path, text, message):
    path = write(tmp_path, text)
    with pytest.raises(FormatError) as caught:
        read_mps(path, format="free")
    assert str(caught.value) == f"{path}: {message}"


def test_writer_refuses_names_the_format_cannot_hold(tmp_path):
    lp = LinearProgram.from_linprog([1.0], A_ub=[[1.0]], b_ub=[1.0])
    lp.column_names = ["A_LONG_NAME"]
    write_mps(tmp_path / "ok.mps", lp, format="free")
    with pytest.raises(ValueError, match="cannot be written in fixed MPS"):
        write_mps(tmp_path / "no.mps", lp, format="fixed")


# ---- bytes, numbers and bounds that must not lose or invent data ----------------------

def test_names_are_read_in_the_stated_encoding(tmp_path):
    body = "NAME T\nROWS\n N COST\n L R\nCOLUMNS\n X\u00e9 COST 1 R 1\n X\u00e8 COST 2 R 1\n" \
           "RHS\n RHS R 4\nENDATA\n"
    utf8 = tmp_path / "utf8.mps"
    utf8.write_bytes(body.encode("utf-8"))
    latin = tmp_path / "latin.mps"
    latin.write_bytes(body.encode("latin-1"))
    for path, encoding in ((utf8, "utf-8"), (latin, "latin-1")):
        lp = read_mps(path, encoding=encoding)
        assert lp.column_names == ["X\u00e9", "X\u00e8"] and lp.c.tolist() == [1, 2]
    with pytest.raises(FormatError) as caught:
        read_mps(latin)  # Latin-1 bytes are not UTF-8
    assert caught.value.line == 6
    assert "expected text in utf-8 (read the file with encoding='latin-1'" in str(caught.value)
    # Read as Latin-1, every byte is one character: UTF-8 names stay distinct.
    assert read_mps(utf8, encoding="latin-1").column_names == ["X\u00c3\u00a9", "X\u00c3\u00a8"]


@pytest.mark.parametrize("encoding", ["utf-8", "latin-1"])
def test_non_ascii_names_round_trip(tmp_path, encoding):
    lp = LinearProgram.from_linprog([1.0, 2.0], A_ub=[[1.0, 1.0]], b_ub=[4.0])
    lp.column_names = ["X\u00e9", "X\u00e8"]
    lp.row_names = ["\u00c5\x85\xa0"]  # NEL and NBSP are name characters, not blanks
    for form in ("free", "fixed"):
        write_mps(tmp_path / "n.mps", lp, format=form, encoding=encoding)
        assert_same(lp, read_mps(tmp_path / "n.mps", format=form, encoding=encoding))


# (bound line, column bounds read, or the FormatError's message part)
INFINITE_BOUNDS = [
    (" UP BND X 1e30", (0, INF)),
    (" UP BND X inf", (0, INF)),
    (" LO BND X -1e30", (-INF, INF)),
    (" LO BND X -1e31", (-INF, INF)),
    (" UP BND X -1e30", "a finite UP bound for column 'X', or one of 1e30 or more in the "
                        "direction of no bound (an upper bound of -infinity"),
    (" LO BND X 1e30", "(a lower bound of +infinity leaves the column no value), found '1e+30'"),
    (" FX BND X 1e30", "(a column fixed at infinity"),
    (" FX BND X -1e30", "(a column fixed at infinity"),
    (" UP BND X 9.99e29", (0, 9.99e29)),
]


@pytest.mark.parametrize("line, expected", INFINITE_BOUNDS, ids=[c[0] for c in INFINITE_BOUNDS])
def test_bounds_of_1e30_are_read_by_their_sign(tmp_path, line, expected):
    text = f"NAME T\nROWS\n N COST\nCOLUMNS\n X COST 1\nRHS\nBOUNDS\n{line}\nENDATA\n"
    path = write(tmp_path, text)
    if isinstance(expected, str):
        with pytest.raises(FormatError) as caught:
            read_mps(path, format="free")
        assert caught.value.line == 8 and expected in str(caught.value)
    else:
        lp = read_mps(path, format="free")
        assert (lp.col_lower[0], lp.col_upper[0]) == expected


@pytest.mark.parametrize("separator", ["\f", "\v", "\x1c", "\x1d", "\x1e", "\x85", "\u2028", "\r"])
def test_lines_are_counted_at_newlines_only(tmp_path, separator):
    # The separator sits inside a comment line: only "\n" ends a line.
    text = f"* one{separator}two\nNAME T\nROWS\n N COST\n Q R\nENDATA\n"
    path = tmp_path / "t.mps"
    path.write_bytes(text.encode("utf-8"))
    with pytest.raises(FormatError) as caught:
        read_mps(path, format="free")
    assert caught.value.line == 5


@pytest.mark.parametrize("value, message", [
    ("1_0", "expected a number for column 'X' in row 'COST', found '1_0'"),
    ("\u0661\u0660", "found '\u0661\u0660'"),         # Arabic-Indic 10
    ("\uff11", "found '\uff11'"),                     # full-width 1
    ("1e400", "within the range of doubles (it would become infinite), found '1e400'"),
    ("nan", "found 'nan'"),
    ("0x10", "found '0x10'"),
])
def test_only_ascii_numbers_in_range_are_numbers(tmp_path, value, message):
    text = f"NAME T\nROWS\n N COST\nCOLUMNS\n X COST {value}\nRHS\nENDATA\n"
    with pytest.raises(FormatError) as caught:
        read_mps(write(tmp_path, text), format="free")
    assert caught.value.line == 5 and message in str(caught.value)


def test_ranged_rows_whose_width_rounds_read_back_exactly(tmp_path):
    # 0.3 - 0.1 rounds, and 0.3 - (0.3 - 0.1) is not 0.1.
    lp = LinearProgram.from_linprog([1.0, 1.0], A_ub=[[1.0, 2.0]] * 3, b_ub=[0.3, 1e17, 7.0])
    lp.row_lower = np.array([0.1, -3.0, 7.0 - 1e-15])
    for kind in ("L", "G", "E"):
        lp.row_types = [kind] * 3
        write_mps(tmp_path / "r.mps", lp)
        assert_same(lp, read_mps(tmp_path / "r.mps", format="free"))


def small_lp(**change):
    lp = LinearProgram.from_linprog([1.0, 2.0], A_ub=[[1.0, 1.0]], b_ub=[4.0],
                                    bounds=[(0, 5), (None, None)])
    for key, value in change.items():
        setattr(lp, key, value)
    return lp


# What the writer refuses: each would read back as another problem, or not at all.
WRITER_REFUSALS = [
    (small_lp(column_names=["X 1", "X2"]), {}, "column name 'X 1' cannot be written in free"),
    (small_lp(column_names=["X\t1", "X2"]), {"format": "fixed"},
     "column name 'X\\t1' cannot be written in fixed"),
    (small_lp(row_names=["R\n"]), {}, "row name 'R\\n' cannot be written"),
    (small_lp(column_names=["X", "X"]), {}, "column name 'X' is used twice"),
    (small_lp(row_names=["COST"]), {}, "row name 'COST' is used twice"),
    (small_lp(row_names=["'MARKER'"]), {}, "it marks integer columns"),
    (small_lp(name="TWO WORDS"), {}, "the name on the NAME line is one word"),
    (small_lp(column_names=["X\u0100", "X2"]), {"encoding": "latin-1"},
     "name 'X\u0100' cannot be written in latin-1"),
    (small_lp(c=np.array([1.0, np.nan])), {}, "problem.c holds NaN"),
    (small_lp(col_upper=np.array([2e30, np.inf])), {}, "the finite bound 2e+30 would be read back"),
    (small_lp(col_lower=np.array([np.inf, 0.0])), {}, "a lower bound of +inf"),
    (small_lp(row_lower=np.array([5.0])), {}, "lower side is above its upper side"),
    (small_lp(), {"encoding": "klingon"}, "encoding must name a text encoding"),
]


@pytest.mark.parametrize("lp, options, message", WRITER_REFUSALS,
                         ids=[case[2][:35] for case in WRITER_REFUSALS])
def test_writer_refuses_what_would_not_read_back(lp, options, message):
    with pytest.raises(ValueError) as caught:
        write_mps(io.StringIO(), lp, **options)
    assert message in str(caught.value)
