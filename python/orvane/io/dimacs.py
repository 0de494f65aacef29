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
        and what was expected; or at the ``p`` line when the number of arcs
        differs from the count it announces.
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

    def integer(number, text, what):
        try:
            return int(text)
        except ValueError:
            fail(number, f"an integer {what}", text)

    def node(number, text, what):
        value = integer(number, text, what)
        if not 1 <= value <= n:
            fail(number, f"a {what} between 1 and {n}", text)
        return value - 1

    with open(path, encoding="ascii", errors="replace") as handle:
        for number, raw in enumerate(handle, start=1):
            words = raw.split()
            if not words or words[0] == "c":
                continue
            tag = words[0]
            if tag == "p":
                if problem is not None:
                    fail(number, f"one p line (the first is line {p_line})", raw.strip())
                wanted = kind or "sp or max"
                if len(words) != 4 or words[1] not in ("sp", "max") or \
                        (kind is not None and words[1] != kind):
                    fail(number, f"'p {wanted} NODES ARCS'", raw.strip())
                problem, p_line = words[1], number
                n = integer(number, words[2], "node count")
                arcs_expected = integer(number, words[3], "arc count")
                if n < 1 or arcs_expected < 0:
                    fail(number, "a positive node count and an arc count of 0 or more",
                         raw.strip())
                continue
            if tag not in ("a", "n"):
                fail(number, "a line starting with c, p, a or n", raw.strip())
            if problem is None:
                fail(number, "the p line before any a or n line", raw.strip())
            if tag == "n":
                if problem != "max":
                    fail(number, "no n lines in a shortest-path file (the source is chosen "
                                 "when solving)", raw.strip())
                if len(words) != 3 or words[2] not in ("s", "t"):
                    fail(number, "'n NODE s' or 'n NODE t'", raw.strip())
                if words[2] in terminals:
                    fail(number, f"one '{words[2]}' line", raw.strip())
                terminals[words[2]] = node(number, words[1], "node")
                continue
            if len(words) != 4:
                what = "weight" if problem == "sp" else "capacity"
                fail(number, f"'a TAIL HEAD {what.upper()}'", raw.strip())
            tails.append(node(number, words[1], "tail node"))
            heads.append(node(number, words[2], "head node"))
            value = integer(number, words[3], "weight" if problem == "sp" else "capacity")
            if problem == "max" and value < 0:
                fail(number, "a capacity of 0 or more", words[3])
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
    """
    lines = [f"c {text}" for text in (comment.splitlines() if comment else [])]
    lines.append(f"p {graph.kind} {graph.n} {len(graph.tail)}")
    if graph.kind == "max":
        lines += [f"n {graph.source + 1} s", f"n {graph.sink + 1} t"]
    lines += [f"a {u + 1} {v + 1} {w}" for u, v, w in graph.edges]
    text = "\n".join(lines) + "\n"
    write_text(path, text)
