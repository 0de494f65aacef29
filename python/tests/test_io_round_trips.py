"""Every writer, then its reader, on generated data: the same data comes back, to the
bit, the largest numbers each format holds included."""

import math

import numpy as np
import pytest

hypothesis = pytest.importorskip("hypothesis")
from hypothesis import given, settings, strategies as st  # noqa: E402

from orvane.io import (DimacsGraph, LinearProgram, read_dimacs, read_mps, read_wt,  # noqa: E402
                       write_dimacs, write_mps, write_wt)

# Derandomised: the same examples on every run, so that CI is stable.
ROUND_TRIP = settings(derandomize=True, database=None, deadline=None, max_examples=60)

INT32 = st.integers(-2**31, 2**31 - 1)
INT64_MAX = 2**63 - 1
# Finite doubles of every size, the extremes and signed zeros included.
REALS = st.one_of(st.floats(allow_nan=False, allow_infinity=False),
                  st.sampled_from([0.0, -0.0, 1e-300, 5e-324, 1.7976931348623157e308, 0.1]))
BOUNDS = st.floats(-9.999e29, 9.999e29, allow_nan=False)


def names(alphabet, count):
    """``count`` distinct names without blanks or line breaks."""
    return st.lists(st.text(alphabet, min_size=1, max_size=8), min_size=count, max_size=count,
                    unique=True)


def blank_free(maximum):
    # No blanks, no line breaks, no surrogates (they cannot be encoded).
    return st.characters(max_codepoint=maximum, blacklist_categories=("Cs",),
                         blacklist_characters=" \t\r\v\f\n")


@st.composite
def linear_programs(draw):
    encoding = draw(st.sampled_from(["utf-8", "latin-1"]))
    alphabet = blank_free(0x10FFFF if encoding == "utf-8" else 0xFF)
    m, n = draw(st.integers(0, 3)), draw(st.integers(1, 4))
    rows = draw(names(alphabet, m + 1))
    columns = draw(names(alphabet, n))
    A = np.array(draw(st.lists(REALS, min_size=m * n, max_size=m * n))).reshape(m, n)
    sides = []
    for _ in range(m):
        kind = draw(st.sampled_from(["L", "G", "E", "ranged"]))
        lo, hi = sorted(draw(st.lists(REALS, min_size=2, max_size=2)))
        sides.append({"L": (-math.inf, hi), "G": (lo, math.inf), "E": (lo, lo),
                      "ranged": (lo, hi) if lo < hi else (lo, lo)}[kind])
    col_bounds = []
    for _ in range(n):
        lo, hi = sorted(draw(st.lists(BOUNDS, min_size=2, max_size=2)))
        lo = draw(st.sampled_from([lo, 0.0, -math.inf]))
        hi = draw(st.sampled_from([hi, math.inf, lo if math.isfinite(lo) else math.inf]))
        col_bounds.append((lo, hi))
    lp = LinearProgram(
        name=draw(st.text(alphabet, max_size=8)), objective_name=rows[0], row_names=rows[1:],
        column_names=columns, row_types=[("L" if math.isinf(lo) else "G" if math.isinf(hi)
                                          else "E") for lo, hi in sides],
        c=np.array(draw(st.lists(REALS, min_size=n, max_size=n))),
        objective_constant=draw(REALS), A=A,
        row_lower=np.array([lo for lo, _ in sides], dtype=float),
        row_upper=np.array([hi for _, hi in sides], dtype=float),
        col_lower=np.array([lo for lo, _ in col_bounds]),
        col_upper=np.array([hi for _, hi in col_bounds]))
    return lp, encoding


@pytest.fixture(scope="module")
def folder(tmp_path_factory):
    return tmp_path_factory.mktemp("round_trips")


@ROUND_TRIP
@given(linear_programs())
def test_mps(folder, case):
    lp, encoding = case
    path = folder / "lp.mps"
    try:
        write_mps(path, lp, encoding=encoding)
    except ValueError as error:
        # The one refusal valid data can meet: a range whose far side no value of R
        # reaches after rounding (ranged rows near a power of two, or a width
        # beyond the largest double).
        assert "cannot be written so that it reads back exactly" in str(error)
        hypothesis.reject()
    back = read_mps(path, format="free", encoding=encoding)
    assert (back.name, back.objective_name, back.row_names, back.column_names) == \
        (lp.name, lp.objective_name, lp.row_names, lp.column_names)
    for field in ("c", "A", "row_lower", "row_upper", "col_lower", "col_upper"):
        np.testing.assert_array_equal(getattr(back, field), getattr(lp, field), err_msg=field)
    assert back.objective_constant == lp.objective_constant


@st.composite
def graphs(draw):
    kind = draw(st.sampled_from(["sp", "max"]))
    n = draw(st.integers(2, 40))
    arcs = draw(st.integers(0, 30))
    node = st.integers(0, n - 1)
    values = INT32 if kind == "sp" else st.integers(0, 2**31 - 1)
    tail, head = (draw(st.lists(node, min_size=arcs, max_size=arcs)) for _ in range(2))
    graph = DimacsGraph(kind, n, np.array(tail, dtype=np.int64), np.array(head, dtype=np.int64),
                        np.array(draw(st.lists(values, min_size=arcs, max_size=arcs)),
                                 dtype=np.int64))
    if kind == "max":
        graph.source, graph.sink = draw(st.lists(node, min_size=2, max_size=2, unique=True))
    return graph


@ROUND_TRIP
@given(graphs())
def test_dimacs(folder, graph):
    path = folder / "g.txt"
    write_dimacs(path, graph, comment="generated\nround trip")
    back = read_dimacs(path, kind=graph.kind)
    assert (back.kind, back.n, back.source, back.sink, back.edges) == \
        (graph.kind, graph.n, graph.source, graph.sink, graph.edges)


@st.composite
def wt_instances(draw):
    n = draw(st.integers(1, 25))
    count = draw(st.integers(1, 3))

    def block(low):
        return draw(st.lists(st.one_of(st.integers(low, 999), st.integers(low, INT64_MAX)),
                             min_size=n, max_size=n))
    return n, [(block(1), block(0), block(0)) for _ in range(count)]


@ROUND_TRIP
@given(wt_instances())
def test_wt(folder, case):
    n, instances = case
    path = folder / "instances.txt"
    write_wt(path, instances)
    back = read_wt(path, n=n)
    assert [(i.p.tolist(), i.w.tolist(), i.d.tolist()) for i in back] == \
        [tuple(map(list, instance)) for instance in instances]
