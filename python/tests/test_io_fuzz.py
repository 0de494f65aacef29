"""Fuzzing the readers and the command line with damaged files and arguments.

A reader may accept a file or refuse it with a FormatError; any other exception
is a fault. What it accepts must survive its writer and come back the same.
The command line may end with 0, 1 or 2, and every refusal of its own is one
line on stderr. The examples are derandomised (the same on every run) and
their number is bounded; ORVANE_FUZZ_EXAMPLES raises it for a longer hunt.
"""

import contextlib
import io
import os

import numpy as np
import pytest

hypothesis = pytest.importorskip("hypothesis")
from hypothesis import HealthCheck, given, settings, strategies as st  # noqa: E402

from orvane.cli import main  # noqa: E402
from orvane.io import (FormatError, read_dimacs, read_mps, read_wt, read_wt_values,  # noqa: E402
                       write_dimacs, write_mps, write_wt)

EXAMPLES = int(os.environ.get("ORVANE_FUZZ_EXAMPLES", "150"))
FUZZ = settings(derandomize=True, database=None, deadline=None, max_examples=EXAMPLES,
                suppress_health_check=[HealthCheck.too_slow])

MPS = b"""NAME          FUZZ
ROWS
 N  COST
 L  LIM1
 G  LIM2
 E  MYEQN
COLUMNS
    X1        COST         1.0   LIM1         1.0
    X1        LIM2         1.0
    X2        COST         2.0   LIM1         1.0
    X2        MYEQN       -1.0
    X3        COST        -1.0   MYEQN        1.0
RHS
    RHS       LIM1         4.0   LIM2         1.0
    RHS       MYEQN        7.0
RANGES
    RNG       LIM1         2.5
BOUNDS
 UP BND       X1           4.0
 MI BND       X2
 LO BND       X3          -1e30
ENDATA
"""
SP = b"c graph\np sp 4 5\na 1 2 7\na 1 3 2\na 3 2 3\na 2 4 1\na 3 4 -8\n"
MAX = b"p max 4 5\nn 1 s\nn 4 t\na 1 2 3\na 1 3 2\na 2 3 1\na 2 4 2\na 3 4 3\n"
WT = b"3 4 1 2 5 6\n7 8 3 4 9 10\n"
VALUES = b"913\n1225\n\n"

# Text that has broken readers: numbers beyond every range, numbers in other
# scripts or with underscores, separators str.split and str.splitlines take
# for blanks or line ends, bytes that are not UTF-8, and the words of the formats.
HOSTILE = [b"99999999999999999999", b"-9223372036854775809", b"2147483648", b"9" * 5000,
           b"1_0", "\u0661\u0660".encode(), "\uff11".encode(), b"1e400", b"-1e30", b"1e30",
           b"nan", b"inf", b"-0", b"0", b"1", b"-1", b"\x0c", b"\x0b", b"\x1c", b"\x1e",
           b"\x85", b"\xc2\x85", b"\xa0", b"\r", b"\n", b"\t", b" ", b"\xff\xfe", b"\xe9",
           "X\u00e9".encode(), b"ROWS", b"COLUMNS", b"RHS", b"RANGES", b"BOUNDS", b"ENDATA",
           b" UP BND X1 1e30", b" LO BND X1 1e30", b" FX BND X3 -1e30", b" N COST", b"'MARKER'",
           b"p sp 3 1", b"p max 2 1", b"a 1 2 3", b"n 1 s", b"n 2 t", b"c", b"*"]

# Mostly the hostile text, in place of a token: that is where readers broke.
edits = st.lists(st.tuples(st.sampled_from(["replace", "replace", "insert", "delete", "repeat"]),
                           st.floats(0, 1),
                           st.one_of(st.sampled_from(HOSTILE), st.sampled_from(HOSTILE),
                                     st.binary(max_size=6))),
                 min_size=1, max_size=3)


def damaged(seed, changes):
    """``seed`` with each edit applied at a fraction of its length; "replace" takes
    the place of one blank-separated token, "repeat" doubles a line."""
    data = seed
    for kind, where, text in changes:
        at = int(where * len(data))
        if kind == "insert":
            data = data[:at] + text + data[at:]
        elif kind == "delete":
            data = data[:at] + data[at + len(text) + 1:]
        elif kind == "repeat":
            lines = data.split(b"\n")
            k = min(int(where * len(lines)), len(lines) - 1)
            data = b"\n".join(lines[:k + 1] + lines[k:])
        else:
            tokens = data.split(b" ")
            k = min(int(where * len(tokens)), len(tokens) - 1)
            tokens[k] = text
            data = b" ".join(tokens)
    return data


@pytest.fixture(scope="module")
def folder(tmp_path_factory):
    return tmp_path_factory.mktemp("fuzz")


def same_lp(a, b):
    assert (a.row_names, a.column_names) == (b.row_names, b.column_names)
    for field in ("c", "A", "row_lower", "row_upper", "col_lower", "col_upper"):
        np.testing.assert_array_equal(getattr(a, field), getattr(b, field), err_msg=field)


@FUZZ
@given(edits, st.sampled_from(["auto", "fixed", "free"]), st.sampled_from(["utf-8", "latin-1"]))
def test_mps_reader(folder, changes, form, encoding):
    path = folder / "f.mps"
    path.write_bytes(damaged(MPS, changes))
    try:
        lp = read_mps(path, format=form, encoding=encoding)
    except FormatError:
        return
    try:  # names read from fixed columns may hold blanks, which free MPS cannot write
        write_mps(folder / "again.mps", lp, encoding=encoding)
    except ValueError as error:
        assert "cannot be written" in str(error), error
        return
    same_lp(lp, read_mps(folder / "again.mps", format="free", encoding=encoding))


@FUZZ
@given(edits, st.sampled_from([SP, MAX]), st.sampled_from([None, "sp", "max"]))
def test_dimacs_reader(folder, changes, seed, kind):
    path = folder / "f.gr"
    path.write_bytes(damaged(seed, changes))
    try:
        graph = read_dimacs(path, kind=kind)
    except FormatError:
        return
    write_dimacs(folder / "again.gr", graph)
    again = read_dimacs(folder / "again.gr")
    assert (again.kind, again.n, again.source, again.sink, again.edges) == \
        (graph.kind, graph.n, graph.source, graph.sink, graph.edges)


@FUZZ
@given(edits, st.integers(1, 4))
def test_wt_readers(folder, changes, n):
    path = folder / "wt.txt"
    path.write_bytes(damaged(WT, changes))
    try:
        instances = read_wt(path, n=n)
    except FormatError:
        pass
    else:
        write_wt(folder / "again.txt", instances)
        again = read_wt(folder / "again.txt", n=n)
        assert [(i.p.tolist(), i.w.tolist(), i.d.tolist()) for i in again] == \
            [(i.p.tolist(), i.w.tolist(), i.d.tolist()) for i in instances]
    path.write_bytes(damaged(VALUES, changes))
    try:
        read_wt_values(path)
    except FormatError:
        pass


# Arguments of each command: flags with values drawn from the hostile text too.
OPTIONS = {
    "lp": ["--format", "--method", "--encoding", "--plot-steps", "--json"],
    "sp": ["--source", "--target", "--json"],
    "mst": ["--root", "--json"],
    "maxflow": ["--json"],
    "wt": ["--rule", "--jobs", "--instances", "--optima", "--json"],
}
VALUES_OF = ["1", "2", "0", "-1", "4", "1-3", "5-3,1", "1-100000000000", "2,1", "1_0",
             "\u0661", "free", "fixed", "auto", "big-m", "two-phase", "latin-1", "utf-8",
             "klingon", "all", "atrad", "critical_ratio", "99999999999999999999", ""]
SEEDS = {"lp": MPS, "sp": SP, "mst": SP, "maxflow": MAX, "wt": WT}


@st.composite
def command_lines(draw):
    command = draw(st.sampled_from(sorted(OPTIONS)))
    argv = [command, "{file}"]
    for option in draw(st.lists(st.sampled_from(OPTIONS[command]), max_size=3, unique=True)):
        argv.append(option)
        if option == "--optima":
            argv.append("{values}")
        elif option != "--json":
            argv.append(draw(st.sampled_from(VALUES_OF)))
    if command == "sp" and "--source" not in argv:
        argv += ["--source", "1"]
    return command, argv, draw(edits)


@FUZZ
@given(command_lines())
def test_command_line(folder, case):
    command, argv, changes = case
    path = folder / ("wt2.txt" if command == "wt" else f"f.{command}")
    path.write_bytes(damaged(SEEDS[command], changes))
    (folder / "values.txt").write_bytes(damaged(VALUES, changes))
    argv = [a.replace("{file}", str(path)).replace("{values}", str(folder / "values.txt"))
            for a in argv]
    out, err = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        try:
            code = main(argv)
            refused_by_parser = False
        except SystemExit as stop:  # argparse: usage and its error, exit 2
            code, refused_by_parser = stop.code, True
    assert code in (0, 1, 2), (argv, err.getvalue())
    if code == 2 and not refused_by_parser:
        assert err.getvalue().count("\n") == 1 and out.getvalue() == "", (argv, err.getvalue())
