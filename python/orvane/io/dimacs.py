"""Graphs in the DIMACS shortest-path and maximum-flow formats.

Shortest path (``.gr``)::

    c a comment
    p sp 4 5          nodes, arcs
    a 1 2 7           tail, head, weight

Maximum flow (``.max``)::

    p max 4 5
    n 1 s             the source
    n 4 t             the sink
    a 1 2 3           tail, head, capacity

Nodes are numbered from 1 in the file and from 0 in the arrays returned, so
that they index the package's functions directly. Arcs keep the file's order.
"""

from dataclasses import dataclass

import numpy as np

from ._output import write_text
from .errors import FormatError
from ._tokens import (INT32_MAX, INT32_MIN, integer_array, open_file, parse_integer, shown,
                      split_fields)

__all__ = ["DimacsGraph", "read_dimacs", "write_dimacs"]


@dataclass
class DimacsGraph:
    """A directed graph read from a DIMACS file, numbered from 0.

    Attributes
    ----------
    kind : {"sp", "max"}
        The problem named on the ``p`` line.
    n : int
        Number of nodes.
    tail, head : ndarray of int64, shape (arcs,)
        Ends of each arc, in file order, 0-based.
    value : ndarray of int64, shape (arcs,)
        Weight (``sp``) or capacity (``max``) of each arc.
    source, sink : int or None
        0-based terminals of a ``max`` file.
    """

    kind: str
    n: int
    tail: np.ndarray
    head: np.ndarray
    value: np.ndarray
    source: int = None
    sink: int = None

    @property
    def edges(self):
        """Arcs as a list of ``(tail, head, value)`` tuples, 0-based, in file order."""
        return list(zip(self.tail.tolist(), self.head.tolist(), self.value.tolist()))


def read_dimacs(path, kind=None):
    """Read a DIMACS shortest-path or maximum-flow file.

    Parameters
    ----------
    path : str or path-like
    kind : {None, "sp", "max"}
        The problem the file must state on its ``p`` line; None takes either.

    Returns
    -------
    DimacsGraph

    Raises
    ------
    FormatError
        On the first line that breaks the format, naming the file, the line
        and what was expected; or at the ``p`` line when the file has fewer
        arcs than it announces. Every number must be an integer in ASCII
        digits within the library's 32-bit range (-2147483648..2147483647):
        ``1_0``, ``7.0`` or a larger integer are refused at their line.
    OSError
        When the file cannot be read.
    """
    if kind not in (None, "sp", "max"):
        raise ValueError(f"kind must be None, 'sp' or 'max', not {kind!r}")
    path_text = str(path)
    problem = None
    n = arcs_expected = 0
    p_line = None
    terminals = {}
    tails, heads, values = [], [], []

    def fail(number, expected, found=None):
        raise FormatError(path_text, number, expected, found)

    def integer(number, token, what, low=INT32_MIN, high=INT32_MAX):
        value = parse_integer(token, INT32_MIN, INT32_MAX)
        if value is None:
            fail(number, f"an integer {what}", shown(token))
        if value == "range":
            fail(number, f"an integer {what} within the library's 32-bit range "
                         f"({INT32_MIN}..{INT32_MAX})", shown(token))
        if not low <= value <= high:
            fail(number, f"a {what} between {low} and {high}", shown(token))
        return value

    # Bytes, lines ending at b"\n" only: the format is ASCII, and any other byte
    # is simply not part of a valid token.
    with open_file(path) as handle:
        for number, raw in enumerate(handle, start=1):
            words = split_fields(raw)
            if not words or words[0] == b"c":
                continue
            tag = words[0]
            line = shown(raw.strip())
            if tag == b"p":
                if problem is not None:
                    fail(number, f"one p line (the first is line {p_line})", line)
                wanted = kind or "sp or max"
                if len(words) != 4 or words[1] not in (b"sp", b"max") or \
                        (kind is not None and shown(words[1]) != kind):
                    fail(number, f"'p {wanted} NODES ARCS'", line)
                problem, p_line = shown(words[1]), number
                n = integer(number, words[2], "node count")
                arcs_expected = integer(number, words[3], "arc count")
                if n < 1 or arcs_expected < 0:
                    fail(number, "a positive node count and an arc count of 0 or more", line)
                continue
            if tag not in (b"a", b"n"):
                fail(number, "a line starting with c, p, a or n", line)
            if problem is None:
                fail(number, "the p line before any a or n line", line)
            if tag == b"n":
                if problem != "max":
                    fail(number, "no n lines in a shortest-path file (the source is chosen "
                                 "when solving)", line)
                if len(words) != 3 or words[2] not in (b"s", b"t"):
                    fail(number, "'n NODE s' or 'n NODE t'", line)
                end = shown(words[2])
                if end in terminals:
                    fail(number, f"one '{end}' line", line)
                terminals[end] = integer(number, words[1], "node", 1, n) - 1
                continue
            what = "weight" if problem == "sp" else "capacity"
            if len(words) != 4:
                fail(number, f"'a TAIL HEAD {what.upper()}'", line)
            if len(tails) == arcs_expected:
                fail(number, f"no more than the {arcs_expected} arc lines announced on line "
                             f"{p_line}", line)
            tails.append(integer(number, words[1], "tail node", 1, n) - 1)
            heads.append(integer(number, words[2], "head node", 1, n) - 1)
            value = integer(number, words[3], what)
            if problem == "max" and value < 0:
                fail(number, "a capacity of 0 or more", shown(words[3]))
            values.append(value)
    if problem is None:
        fail(None, "a p line ('p sp NODES ARCS' or 'p max NODES ARCS')")
    if len(tails) != arcs_expected:
        fail(p_line, f"{arcs_expected} arc lines as announced here", f"{len(tails)} arcs")
    if problem == "max":
        for tag, name in (("s", "source"), ("t", "sink")):
            if tag not in terminals:
                fail(None, f"an 'n NODE {tag}' line naming the {name}")
        if terminals["s"] == terminals["t"]:
            fail(None, "a sink other than the source")
    return DimacsGraph(kind=problem, n=n, tail=np.array(tails, dtype=np.int64),
                       head=np.array(heads, dtype=np.int64),
                       value=np.array(values, dtype=np.int64),
                       source=terminals.get("s"), sink=terminals.get("t"))


def write_dimacs(path, graph, comment=None):
    """Write a graph as a DIMACS ``sp`` or ``max`` file (nodes numbered from 1).

    Parameters
    ----------
    path : str, path-like or writable text file
    graph : DimacsGraph
    comment : str, optional
        Written as ``c`` lines at the top.

    Raises
    ------
    ValueError
        A graph that :func:`read_dimacs` would not read back as it is: an
        unknown kind, a node outside ``0..n-1``, a value that is not an integer
        within the 32-bit range, a negative capacity, or terminals of a ``max``
        graph missing or equal.
    """
    if not isinstance(graph, DimacsGraph):
        raise ValueError(f"graph must be a DimacsGraph, not {type(graph).__name__}")
    if graph.kind not in ("sp", "max"):
        raise ValueError(f"graph.kind must be 'sp' or 'max', not {graph.kind!r}")
    n = _count(graph.n, "graph.n", 1)
    # The reader's limits: nodes 1..n in the file, values within 32 bits.
    tail = integer_array(graph.tail, "graph.tail", 0, n - 1)
    head = integer_array(graph.head, "graph.head", 0, n - 1)
    value = integer_array(graph.value, "graph.value", INT32_MIN, INT32_MAX)
    if not tail.size == head.size == value.size:
        raise ValueError("graph.tail, graph.head and graph.value must have one entry per arc, "
                         f"not {tail.size}, {head.size} and {value.size}")
    lines = [f"c {text}" for text in (comment.split("\n") if comment else [])]
    lines.append(f"p {graph.kind} {n} {tail.size}")
    if graph.kind == "max":
        if value.size and value.min() < 0:
            raise ValueError("graph.value: capacities must be 0 or more")
        source = _count(graph.source, "graph.source", 0, n - 1)
        sink = _count(graph.sink, "graph.sink", 0, n - 1)
        if source == sink:
            raise ValueError("graph.source and graph.sink must be different nodes")
        lines += [f"n {source + 1} s", f"n {sink + 1} t"]
    lines += [f"a {u + 1} {v + 1} {w}" for u, v, w in
              zip(tail.tolist(), head.tolist(), value.tolist())]
    text = "\n".join(lines) + "\n"
    write_text(path, text)


def _count(value, name, low, high=INT32_MAX):
    """An integer argument of the writer in low..high."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, np.integer)) \
            or not low <= value <= high:
        raise ValueError(f"{name} must be an integer in {low}..{high}, not {value!r}")
    return int(value)

