"""DIMACS shortest-path and maximum-flow files: round trips and malformed lines."""

import re

import numpy as np
import pytest

from orvane.io import DimacsGraph, FormatError, read_dimacs, write_dimacs

SP = """\
c a small network
p sp 4 5
a 1 2 7
a 1 3 2
c comments may come anywhere
a 3 2 3
a 2 4 1
a 3 4 -8
"""

MAX = """\
p max 4 5
n 1 s
n 4 t
a 1 2 3
a 1 3 2
a 2 3 1
a 2 4 2
a 3 4 3
"""


def test_reads_arcs_in_file_order_numbered_from_zero(tmp_path):
    (tmp_path / "g.gr").write_text(SP)
    g = read_dimacs(tmp_path / "g.gr")
    assert (g.kind, g.n, g.source, g.sink) == ("sp", 4, None, None)
    assert g.edges == [(0, 1, 7), (0, 2, 2), (2, 1, 3), (1, 3, 1), (2, 3, -8)]
    (tmp_path / "g.max").write_text(MAX)
    f = read_dimacs(tmp_path / "g.max", kind="max")
    assert (f.kind, f.n, f.source, f.sink) == ("max", 4, 0, 3)
    np.testing.assert_array_equal(f.value, [3, 2, 1, 2, 3])


@pytest.mark.parametrize("text", [SP, MAX])
def test_round_trip(tmp_path, text):
    (tmp_path / "in").write_text(text)
    graph = read_dimacs(tmp_path / "in")
    write_dimacs(tmp_path / "out", graph, comment="written\nby a test")
    again = read_dimacs(tmp_path / "out")
    assert (again.kind, again.n, again.source, again.sink, again.edges) == \
        (graph.kind, graph.n, graph.source, graph.sink, graph.edges)
    assert (tmp_path / "out").read_text().startswith("c written\nc by a test\np ")


# (base file, line number to replace or None to append, new line, line reported, message)
MALFORMED = [
    (SP, 2, "p sp 4", 2, "expected 'p sp or max NODES ARCS', found 'p sp 4'"),
    (SP, 2, "p sp four 5", 2, "expected an integer node count, found 'four'"),
    (SP, 2, "p sp 0 5", 2, "expected a positive node count"),
    (SP, 2, "p flow 4 5", 2, "expected 'p sp or max NODES ARCS'"),
    (SP, 3, "a 1 5 7", 3, "expected a head node between 1 and 4, found '5'"),
    (SP, 3, "a 0 2 7", 3, "expected a tail node between 1 and 4, found '0'"),
    (SP, 3, "a 1 2 7.5", 3, "expected an integer weight, found '7.5'"),
    (SP, 3, "a 1 2", 3, "expected 'a TAIL HEAD WEIGHT', found 'a 1 2'"),
    (SP, 3, "e 1 2 7", 3, "expected a line starting with c, p, a or n, found 'e 1 2 7'"),
    (SP, 3, "n 1 s", 3, "expected no n lines in a shortest-path file"),
    (SP, 1, "a 1 2 7", 1, "expected the p line before any a or n line"),
    (SP, None, "p sp 4 5", 9, "expected one p line (the first is line 2)"),
    (SP, 3, "c one arc fewer", 2, "expected 5 arc lines as announced here, found '4 arcs'"),
    (MAX, 4, "a 1 2 -3", 4, "expected a capacity of 0 or more, found '-3'"),
    (MAX, 3, "n 4 x", 3, "expected 'n NODE s' or 'n NODE t', found 'n 4 x'"),
    (MAX, 3, "n 4 s", 3, "expected one 's' line, found 'n 4 s'"),
    (MAX, 3, "c no sink", None, "expected an 'n NODE t' line naming the sink"),
    (MAX, 3, "n 1 t", None, "expected a sink other than the source"),
]


@pytest.mark.parametrize("base, replace, line, where, message", MALFORMED,
                         ids=[m[4][9:45] for m in MALFORMED])
def test_malformed_line_is_named(tmp_path, base, replace, line, where, message):
    lines = base.splitlines()
    if replace is None:
        lines.append(line)
    else:
        lines[replace - 1] = line
    path = tmp_path / "bad.txt"
    path.write_text("\n".join(lines) + "\n")
    with pytest.raises(FormatError) as caught:
        read_dimacs(path)
    assert caught.value.line == where
    prefix = f"{path}:{where}: " if where else f"{path}: "
    assert str(caught.value).startswith(prefix + message), str(caught.value)


def test_kind_asked_for_must_match(tmp_path):
    (tmp_path / "g.gr").write_text(SP)
    with pytest.raises(FormatError, match=r"g\.gr:2: expected 'p max NODES ARCS'"):
        read_dimacs(tmp_path / "g.gr", kind="max")
    with pytest.raises(FormatError, match=r"empty\.gr: expected a p line"):
        (tmp_path / "empty.gr").write_text("c nothing\n")
        read_dimacs(tmp_path / "empty.gr")


def test_graph_built_in_memory_writes_a_readable_file(tmp_path):
    g = DimacsGraph("max", 3, np.array([0, 1]), np.array([1, 2]), np.array([5, 4]), 0, 2)
    write_dimacs(tmp_path / "m.max", g)
    assert (tmp_path / "m.max").read_text() == "p max 3 2\nn 1 s\nn 3 t\na 1 2 5\na 2 3 4\n"


# Numbers the library cannot hold, or that are not numbers: a FormatError at their line.
NUMBER_FAULTS = [
    ("a 1 2 2147483648", "expected an integer weight within the library's 32-bit range "
                         "(-2147483648..2147483647), found '2147483648'"),
    ("a 1 2 -2147483649", "within the library's 32-bit range"),
    ("a 1 2 99999999999999999999999", "within the library's 32-bit range"),
    ("a 1 2 " + "9" * 5000, "range (-2147483648..2147483647), found '" + "9" * 60 +
     "... (5000 characters)'"),  # beyond int()'s digit limit, and shortened
    ("a 1 99999999999999999999 3", "expected an integer head node within the library's 32-bit"),
    ("a 1 2 1_0", "expected an integer weight, found '1_0'"),
    ("a 1 2 \u0661\u0660", "expected an integer weight, found"),  # Arabic-Indic digits
    ("a 1 2 +3\xa0", "expected an integer weight, found '+3\\xa0'"),  # NBSP is no blank
]


@pytest.mark.parametrize("line, message", NUMBER_FAULTS, ids=[m[0][:20] for m in NUMBER_FAULTS])
def test_numbers_beyond_the_library_or_not_ascii_are_refused(tmp_path, line, message):
    path = tmp_path / "bad.gr"
    path.write_bytes(("p sp 4 1\n" + line + "\n").encode("utf-8"))
    with pytest.raises(FormatError) as caught:
        read_dimacs(path)
    assert caught.value.line == 2
    assert message in str(caught.value)


def test_lines_are_counted_at_newlines_only_and_extra_arcs_named(tmp_path):
    path = tmp_path / "g.gr"
    path.write_bytes(b"c form\x0cfeed\x1c and\rreturn\np sp 2 1\na 1 2 3\na 2 1 3\n")
    with pytest.raises(FormatError) as caught:
        read_dimacs(path)
    assert caught.value.line == 4
    assert "no more than the 1 arc lines announced on line 2" in str(caught.value)


@pytest.mark.parametrize("graph, message", [
    (DimacsGraph("sp", 2, [0], [1], [2**31]), "graph.value must hold integers in"),
    (DimacsGraph("sp", 2, [0], [1], [1.5]), "graph.value must hold integers"),
    (DimacsGraph("sp", 2, [0], [2], [1]), "graph.head must hold integers in 0..1"),
    (DimacsGraph("sp", 2, [0, 1], [1], [1]), "one entry per arc"),
    (DimacsGraph("sp", 0, [], [], []), "graph.n must be an integer in 1.."),
    (DimacsGraph("max", 2, [0], [1], [-1], 0, 1), "capacities must be 0 or more"),
    (DimacsGraph("max", 2, [0], [1], [1], 0, 0), "different nodes"),
    (DimacsGraph("max", 2, [0], [1], [1]), "graph.source must be an integer"),
    (DimacsGraph("flow", 2, [0], [1], [1]), "graph.kind must be 'sp' or 'max'"),
])
def test_writer_refuses_graphs_the_reader_would_not_read_back(tmp_path, graph, message):
    with pytest.raises(ValueError, match=re.escape(message)):
        write_dimacs(tmp_path / "g", graph)
    assert not (tmp_path / "g").exists()
