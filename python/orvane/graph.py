"""Shortest paths, minimum spanning trees and maximum flows on the graph exports.

Every function takes the graph in one of three forms:

- a scipy sparse matrix: every stored entry ``(i, j)`` is an arc ``i -> j``
  (explicit zeros included, as in ``scipy.sparse.csgraph``), in CSR order;
- a dense array (or nested lists) of shape ``(n, n)``: every entry that is
  nonzero and finite is an arc, in row-major order (0, inf and NaN mean "no
  arc", as in ``scipy.sparse.csgraph``);
- an edge list: a list of tuples ``(tail, head)`` or ``(tail, head, weight)``
  (weight 1 when omitted), or an ``EdgeList``; the arcs keep the order given.
  The nodes are ``0 .. n_nodes - 1``; ``n_nodes`` defaults to one more than
  the largest node named.

The exports take integer weights (capacities) of 0 or more within the 32-bit
range and at most 300 nodes; these are checked before any call, and a
failing check raises ``ValueError`` naming it. Results follow scipy's
conventions: unreached distances are ``inf`` and missing predecessors -9999.
"""

import numpy as np

from . import raw
from ._arrays import int_array, integer_input, integer_scalar, real_input
from ._result import Result

__all__ = ["EdgeList", "shortest_paths", "minimum_spanning_tree", "maximum_flow", "path",
           "NO_PREDECESSOR", "MAX_NODES"]

NO_PREDECESSOR = -9999
MAX_NODES = raw.GRAPH_MAX_NODES
INT32_MAX = 2**31 - 1


class EdgeList:
    """Arcs as parallel arrays, in the order given.

    Parameters
    ----------
    tails, heads : array_like of int
    weights : array_like, optional
        One weight (or capacity) per arc; 1 when omitted.
    n_nodes : int, optional
        Number of nodes; one more than the largest node named by default.

    Raises
    ------
    ValueError
        Nodes that are not whole numbers (``None``, NaN, fractions, booleans)
        or lie outside ``0..n_nodes - 1``, weights that are not real and
        finite, or arrays of different lengths.
    """

    def __init__(self, tails, heads, weights=None, n_nodes=None):
        self.tails = integer_input("tails", tails).reshape(-1)
        self.heads = integer_input("heads", heads).reshape(-1)
        self.weights = (np.ones(self.tails.size) if weights is None
                        else real_input("weights", weights).reshape(-1))
        if not (self.tails.size == self.heads.size == self.weights.size):
            raise ValueError("an edge list needs as many heads and weights as tails, not "
                             f"{self.tails.size} tails, {self.heads.size} heads and "
                             f"{self.weights.size} weights")
        largest = int(max(self.tails.max(initial=-1), self.heads.max(initial=-1)))
        self.n_nodes = (largest + 1 if n_nodes is None
                        else integer_scalar("n_nodes", n_nodes, low=1))
        if self.tails.size and (min(self.tails.min(), self.heads.min()) < 0
                                or largest >= self.n_nodes):
            raise ValueError(f"edge list: every node must lie in 0..{self.n_nodes - 1}")


def _compiled_routines():
    """scipy's compiled CSR routines ``(csr_tocsc, csr_hstack)``, or None without scipy.

    Both are stable (a counting sort and a row-wise concatenation) and write into
    arrays given to them; they are called directly because the matrix objects cost
    more than the work on small graphs.
    """
    try:
        from scipy.sparse import _sparsetools
        return _sparsetools.csr_tocsc, _sparsetools.csr_hstack
    except (ImportError, AttributeError):
        return None


def _carve(block, *sizes):
    """Consecutive slices of ``block`` of the given sizes, and the rest.

    The large working arrays of a call are carved from one block: several
    blocks of a few hundred KiB would be given back to the system at every call
    (glibc trims its heap beyond twice the largest block it has unmapped) and
    cost a page fault per 4 KiB at the next call, more than the work itself.
    """
    parts, at = [], 0
    for size in sizes:
        parts.append(block[at:at + size])
        at += size
    return parts + [block[at:]]


class _ForwardStar:
    """A graph as the exports take it: the arcs leaving node i are first[i] .. first[i+1]-1.

    ``value`` holds the arcs' weights (capacities) as int32; ``order[k]`` is
    the position, in the order the caller gave them, of arc k (None when the
    two orders agree, as for a CSR matrix or a dense one). ``given`` holds the
    tails, heads and values as int32 in the order given, where they differ.
    """

    def __init__(self, n, first, head, value, order=None, given=None):
        self.n, self.first, self.head, self.value = n, first, head, value
        self._order, self.given = order, given
        self._addresses = None

    @property
    def addresses(self):
        """The addresses of ``value``, ``head`` and ``first``, as the exports take them."""
        if self._addresses is None:
            self._addresses = (self.value.ctypes.data, self.head.ctypes.data,
                               self.first.ctypes.data)
        return self._addresses

    @property
    def order(self):
        """Each arc's position in the order given (None where the orders agree)."""
        if self._order is None and self.given is not None:
            tails = self.given[0]
            self._order = _group(tails, self.n)[0]
        return self._order

    @classmethod
    def from_arcs(cls, n, tails, heads, values):
        """Arcs grouped by tail, keeping the given order within each tail.

        ``values`` are int32 already (checked weights or capacities).
        """
        routines = _compiled_routines()
        if routines is None:
            order, first = _group(tails, n, compiled=False)
            return cls(n, first, int_array(heads[order]), int_array(values[order]), order)
        to_columns = routines[0]
        m = tails.size
        # The counting sort keyed by tail carries the heads, then the values, along;
        # the row numbers it also writes (all 0) are not used.
        given_tails, given_heads, first, head, value, rows = _carve(
            np.empty(n + 1 + 5 * m, dtype=np.int32), m, m, n + 1, m, m)
        given_tails[:], given_heads[:] = tails, heads
        one_row = np.array([0, m], dtype=np.int32)
        to_columns(1, n, one_row, given_tails, given_heads, first, rows, head)
        to_columns(1, n, one_row, given_tails, values, first, rows, value)
        return cls(n, first, head, value, given=(given_tails, given_heads, values))

    def tails(self):
        """The tail of every arc, in forward-star order."""
        return np.repeat(np.arange(self.n, dtype=np.int32), np.diff(self.first))

    def undirected(self):
        """Every arc also in the opposite direction. A node's arcs are its own, then those
        reaching it, each group in the order given."""
        routines = _compiled_routines()
        if routines is None:
            if self._order is None:
                return self._undirected_by_numpy()
            # Back to the order given, then grouped anew.
            tails, heads, values = self.tails(), self.head, self.value
            inverse = np.empty_like(self._order)
            inverse[self._order] = np.arange(self._order.size)
            tails, heads, values = tails[inverse], heads[inverse], values[inverse]
            return _ForwardStar.from_arcs(self.n, np.concatenate([tails, heads]),
                                          np.concatenate([heads, tails]),
                                          np.concatenate([values, values]))
        to_columns, side_by_side = routines
        n, m = self.n, self.head.size
        # The inputs of the concatenation side by side (a node's own arcs, then the
        # reversed ones, which the counting sort writes in place), then the result.
        sides_first, sides_head, sides_value, first, head, value = _carve(
            np.empty(3 * (n + 1) + 8 * m, dtype=np.int32), 2 * (n + 1), 2 * m, 2 * m, n + 1,
            2 * m)
        sides_first[:n + 1], sides_head[:m], sides_value[:m] = self.first, self.head, self.value
        reversed_first, reversed_head, reversed_value = (sides_first[n + 1:], sides_head[m:],
                                                         sides_value[m:])
        if self.given is None:  # the grouped order is the order given
            to_columns(n, n, self.first, self.head, self.value, reversed_first, reversed_head,
                       reversed_value)
        else:  # keyed by head in the order given; the row numbers go where `head` will be
            tails, heads, values = self.given
            one_row = np.array([0, m], dtype=np.int32)
            to_columns(1, n, one_row, heads, tails, reversed_first, head[:m], reversed_head)
            to_columns(1, n, one_row, heads, values, reversed_first, head[:m], reversed_value)
        # Row i of [own | reversed]. The widths 0 and n put both blocks' columns at
        # offset 0, so the heads come out as node numbers.
        side_by_side(2, n, np.array([0, n], dtype=np.int32), sides_first, sides_head,
                     sides_value, first, head, value)
        return _ForwardStar(n, first, head, value)

    def _undirected_by_numpy(self):
        tails, heads, values = self.tails(), self.head, self.value
        m = heads.size
        reverse, reverse_first = _group(heads, self.n)
        own_at = np.arange(m) + np.repeat(reverse_first[:-1], np.diff(self.first))
        reverse_at = np.arange(m) + np.repeat(self.first[1:], np.diff(reverse_first))
        head = np.empty(2 * m, dtype=np.int32)
        value = np.empty(2 * m, dtype=np.int32)
        head[own_at], head[reverse_at] = heads, tails[reverse]
        value[own_at], value[reverse_at] = values, values[reverse]
        return _ForwardStar(self.n, self.first + reverse_first, head, value)


def _group(keys, n, compiled=True):
    """``(order, first)``: positions that group ``keys`` (0..n-1) stably, and each group's start.

    A counting sort: scipy's compiled CSR-to-CSC conversion of one row whose
    entries are the positions, at column = key; numpy's stable argsort (a
    comparison sort, far slower here) without scipy.
    """
    m = keys.size
    try:
        from scipy.sparse import _sparsetools
        to_columns = _sparsetools.csr_tocsc
    except (ImportError, AttributeError):
        compiled = False
    if not compiled:
        order = np.argsort(keys, kind="stable")
        first = np.zeros(n + 1, dtype=np.int32)
        np.cumsum(np.bincount(keys, minlength=n), out=first[1:])
        return order, first
    first = np.empty(n + 1, dtype=np.int32)
    rows = np.empty(m, dtype=np.int32)
    order = np.empty(m, dtype=np.int32)
    to_columns(1, n, np.array([0, m], dtype=np.int32), int_array(keys),
               np.arange(m, dtype=np.int32), first, rows, order)
    return order, first


def _int32_values(values, what):
    """Weights (capacities) as the exports take them: whole numbers in 0..2**31-1.

    Integer arrays are checked by their range alone; others must be real, finite
    and whole. ``what`` names them (plural) in the message.
    """
    array = np.asarray(values)
    kind, size = array.dtype.kind, array.dtype.itemsize
    if kind in "iu" and array.size:
        if kind == "i" and array.min() < 0:
            raise ValueError(f"negative {what} are not allowed")
        # Only wider types, and unsigned ones of 32 bits, can hold more than int32 does.
        if (size > 4 or (kind == "u" and size == 4)) and array.max() > INT32_MAX:
            raise ValueError(f"{what} must stay within the 32-bit range (at most {INT32_MAX})")
        return int_array(array)
    if array.dtype.kind == "b":
        return int_array(array)
    reals = real_input(what, array, finite=False)
    if not np.isfinite(reals).all():
        raise ValueError(f"{what} must be finite")
    low, high = (reals.min(), reals.max()) if reals.size else (0, 0)
    if reals.size and -2.0**31 <= low and high <= INT32_MAX:
        # Within int32, the floor converts exactly: the whole numbers are those equal
        # to it, and it is the result (no temporary the size of the values).
        ints = np.empty(reals.shape, dtype=np.int32)
        np.floor(reals, out=ints, casting="unsafe")
        if not np.array_equal(ints, reals):
            raise ValueError(f"{what} must be integers (the exports take int32 values)")
        if low < 0:
            raise ValueError(f"negative {what} are not allowed")
        return ints
    if reals.size:
        if not np.all(reals == np.floor(reals)):
            raise ValueError(f"{what} must be integers (the exports take int32 values)")
        if reals.min() < 0:
            raise ValueError(f"negative {what} are not allowed")
        if reals.max() > INT32_MAX:
            raise ValueError(f"{what} must stay within the 32-bit range (at most {INT32_MAX})")
    return int_array(reals)


def _check_size(n):
    if not 1 <= n <= MAX_NODES:
        raise ValueError(f"the graph has {n} nodes; the exports take 1 to {MAX_NODES}")


def _is_networkx(graph):
    return hasattr(graph, "adj") and hasattr(graph, "is_directed") and hasattr(graph, "nodes")


def _star(graph, n_nodes, what, nx_attribute):
    """The forward star of any accepted graph form, its values checked as ``what``."""
    if hasattr(graph, "tocsr") and hasattr(graph, "shape"):
        return _from_sparse(graph, what)
    if _is_networkx(graph):
        graph = _from_networkx(graph, nx_attribute)
    elif isinstance(graph, (list, tuple)) and graph and isinstance(graph[0], tuple):
        graph = _from_tuples(graph, n_nodes)
    if isinstance(graph, EdgeList):
        n = graph.n_nodes if n_nodes is None else integer_scalar("n_nodes", n_nodes, low=1)
        if graph.tails.size and max(graph.tails.max(), graph.heads.max()) >= n:
            raise ValueError(f"edge list: every node must lie in 0..{n - 1}")
        _check_size(n)
        values = _int32_values(graph.weights, what)
        return _ForwardStar.from_arcs(n, graph.tails, graph.heads, values)
    if hasattr(graph, "tocsr") and hasattr(graph, "shape"):  # a networkx graph, converted
        return _from_sparse(graph, what)
    if isinstance(graph, (list, tuple)) and not graph:
        raise ValueError("graph: an empty list has no nodes; give n_nodes with an EdgeList")
    return _from_dense(graph, what)


def _from_tuples(edges, n_nodes):
    try:
        table = np.array(edges)
    except ValueError:
        table = None
    if table is None or table.ndim != 2 or table.shape[1] not in (2, 3):
        raise ValueError("graph: an edge list holds tuples (tail, head) or (tail, head, weight), "
                         "all of one length")
    if table.dtype.kind == "c":  # name the column that is complex, not the first one
        columns = np.flatnonzero((table.imag != 0).any(axis=0))
        column = int(columns[0]) if columns.size else table.shape[1] - 1
        raise ValueError(f"{('tails', 'heads', 'weights')[column]} must be real, not complex")
    weights = table[:, 2] if table.shape[1] == 3 else None
    return EdgeList(table[:, 0], table[:, 1], weights, n_nodes)


def _from_networkx(graph, attribute):
    import networkx

    if graph.is_multigraph():
        raise ValueError("graph: a networkx multigraph is not taken (its parallel edges "
                         "would be merged); give an EdgeList of its edges")
    n = graph.number_of_nodes()
    # Nodes 0..n-1 keep their numbers; other labels are numbered in graph.nodes order.
    nodes = range(n) if set(graph) == set(range(n)) else None
    return networkx.to_scipy_sparse_array(graph, nodelist=nodes, weight=attribute,
                                          dtype=None, format="csr")


def _from_sparse(graph, what):
    csr = graph if getattr(graph, "format", None) == "csr" else graph.tocsr()
    if csr.shape[0] != csr.shape[1]:
        raise ValueError(f"graph: the matrix must be square, not of shape {csr.shape}")
    n = csr.shape[0]
    _check_size(n)
    # A CSR matrix is a forward star already: its arrays are used as they are.
    return _ForwardStar(n, int_array(csr.indptr), int_array(csr.indices),
                        _int32_values(csr.data, what))


def _from_dense(graph, what):
    try:
        dense = np.asarray(graph)
    except ValueError as error:
        raise ValueError("graph: give a sparse matrix, a dense matrix or an edge list "
                         f"({error})") from None
    if dense.dtype.kind not in "biuf":
        dense = real_input("graph", dense, finite=False)
    if dense.ndim != 2 or dense.shape[0] != dense.shape[1]:
        raise ValueError(f"graph: a dense graph must be a square matrix, not of shape "
                         f"{dense.shape}; give an edge list as a list of tuples or an EdgeList")
    n = dense.shape[0]
    _check_size(n)
    # 0, inf and NaN mean "no arc"; the arcs come in row-major order, a forward star's.
    arcs = dense != 0
    if dense.dtype.kind == "f":
        arcs &= np.isfinite(dense)
    first = np.zeros(n + 1, dtype=np.int32)
    np.cumsum(np.count_nonzero(arcs, axis=1), out=first[1:])
    # The heads straight as int32, from a broadcast row of column numbers (np.nonzero
    # would make two int64 arrays of the arcs' size).
    heads = np.broadcast_to(np.arange(n, dtype=np.int32), (n, n))[arcs]
    return _ForwardStar(n, first, heads, _int32_values(dense[arcs], what))


def _node(name, value, n):
    return integer_scalar(name, value, low=0, high=n - 1)


def _flag(name, value):
    if not isinstance(value, (bool, np.bool_)):
        raise ValueError(f"{name} must be True or False, not {value!r}")
    return bool(value)


def _label_setting(export, star, source, permanent=None):
    """Labels, predecessors and the count of nodes made permanent by one call of the
    export named ``export`` (``Dijkstra``, ``Prim``); ``permanent`` is updated in place
    when given."""
    n = star.n
    # n, source, the count, the labels, the predecessors and (unless given) the
    # permanent flags, cleared, in one block at one address.
    frame = np.zeros(3 + 2 * n + (0 if permanent is not None else (n + 3) // 4),
                     dtype=np.int32)
    frame[0], frame[1] = n, source
    at = frame.ctypes.data
    flags = at + 12 + 8 * n if permanent is None else permanent.ctypes.data
    ok = raw._by_address(export)(at, at + 4, *star.addresses, at + 8, flags, at + 12,
                                 at + 12 + 4 * n)
    if not ok:  # the checks above make this unreachable; never report garbage
        raise RuntimeError("the export refused a graph that passed the package's checks")
    return frame[3:3 + n], frame[3 + n:3 + 2 * n], int(frame[2])


def shortest_paths(graph, source=0, directed=True, return_predecessors=False, *, n_nodes=None):
    """Shortest path lengths from one or more sources (``Dijkstra``).

    Parameters
    ----------
    graph : sparse matrix, dense matrix, list of tuples, EdgeList or networkx graph
        Arc weights: integers, 0 or more, within the 32-bit range. A networkx
        graph gives its edges' ``weight`` (1 where missing); an undirected
        one counts every edge in both directions.
    source : int or 1-D sequence of int
        Start node(s).
    directed : bool, optional
        If False, every arc can be used in both directions.
    return_predecessors : bool, optional
        Also return the predecessor of every node on its path.
    n_nodes : int, optional
        Number of nodes of an edge list.

    Returns
    -------
    dist : ndarray of float, shape (n,) or (len(source), n)
        Path lengths; ``inf`` where a node is not reached.
    predecessors : ndarray of int32, same shape
        Only with ``return_predecessors``: the node before each one on its
        path, -9999 for the source and for unreached nodes.

    Raises
    ------
    ValueError
        More than 300 nodes, a source that is not a node number (or a
        sequence of them), weights negative, not integers or beyond the
        32-bit range, weights so large that a path length could leave the
        32-bit range, complex values, or a flag that is not a bool.

    Notes
    -----
    Ties are settled as the export settles them: the lowest node number is
    finished first, and of two equally short paths the first one found stays.
    A scipy CSR matrix of int32 weights with int32 indices is passed to the
    export as it is, without a copy.

    Examples
    --------
    >>> from orvane.graph import shortest_paths
    >>> shortest_paths([(0, 1, 4), (0, 2, 1), (2, 1, 2)], 0).tolist()
    [0.0, 3.0, 1.0]
    """
    directed = _flag("directed", directed)
    return_predecessors = _flag("return_predecessors", return_predecessors)
    star = _star(graph, n_nodes, "weights", "weight")
    n = star.n
    single = type(source) is int and 0 <= source < n
    if single:
        sources = [source]
    elif source is None or np.ndim(source) > 1:
        raise ValueError(f"source must be a node number or a 1-D sequence of them, not "
                         f"{source!r}")
    elif np.ndim(source) == 0:
        single, sources = True, [integer_scalar("source", source, low=0, high=n - 1)]
    else:
        sources = integer_input("source", source, low=0, high=n - 1).tolist()
        if not sources:
            raise ValueError("source must name at least one node")
    _check_path_lengths(star.value, n)
    if not directed:
        star = star.undirected()
    dist, preds = [], []
    for s in sources:
        label, pred, _ = _label_setting("Dijkstra", star, s)
        reached = label >= 0
        dist.append(np.where(reached, label, np.inf))
        if return_predecessors:
            pred = np.where(reached, pred, np.int32(NO_PREDECESSOR))
            pred[s] = NO_PREDECESSOR
            preds.append(pred)
    if single:
        dist, preds = dist[0], (preds[0] if preds else None)
    else:
        dist, preds = np.stack(dist), (np.stack(preds) if preds else None)
    return (dist, preds) if return_predecessors else dist


def _check_path_lengths(values, n):
    """No path of at most n-1 arcs may exceed the 32-bit range: the n-1 largest weights."""
    if values.size == 0 or int(values.max()) * (n - 1) <= INT32_MAX:
        return
    k = min(n - 1, values.size)
    largest = np.partition(values.astype(np.int64), values.size - k)[values.size - k:]
    if int(largest.sum()) > INT32_MAX:
        raise ValueError("the weights are so large that a path length could exceed the 32-bit "
                         "range (the n-1 largest weights sum beyond 2**31 - 1)")


def minimum_spanning_tree(graph, *, n_nodes=None):
    """A minimum spanning forest of the undirected graph (``Prim`` from each component).

    Every arc counts as an undirected edge. The first tree grows from node 0,
    each further one from the lowest node not yet in a tree.

    Parameters
    ----------
    graph : sparse matrix, dense matrix, list of tuples, EdgeList or networkx graph
        Edge weights: integers, 0 or more, within the 32-bit range.
    n_nodes : int, optional
        Number of nodes of an edge list.

    Returns
    -------
    Result
        ``weight`` (total weight of the forest, an int), ``predecessors``
        (each node's parent, -9999 for the roots), ``labels`` (the weight of
        the edge by which each node joined, 0 for roots), ``edges`` (k x 3
        array of parent, child, weight, by child) and ``tree``: a scipy CSR
        matrix with the weight at ``[parent, child]`` as
        ``scipy.sparse.csgraph`` gives it (``None`` without scipy).

    Raises
    ------
    ValueError
        As for :func:`shortest_paths`.

    Notes
    -----
    ``tree`` is assembled from arrays already in canonical CSR form (int32
    indices, ascending within each row, no duplicates), without the checks of
    scipy's constructor, which would cost more than the tree on small graphs.

    Examples
    --------
    >>> from orvane.graph import minimum_spanning_tree
    >>> minimum_spanning_tree([(0, 1, 4), (0, 2, 1), (2, 1, 2)]).weight
    3
    """
    star = _star(graph, n_nodes, "weights", "weight").undirected()
    n = star.n
    # Nodes already in a tree are flagged permanent, so that each further call
    # grows the new root's component alone. A connected graph takes one call.
    in_tree = np.zeros(n, dtype=np.uint8)
    label, pred, in_trees = _label_setting("Prim", star, 0, permanent=in_tree)
    if in_trees == n:  # connected: every node but the root joined, by slices alone
        parent, labels = pred.copy(), label.astype(np.int64)
        parent[0] = NO_PREDECESSOR
        children, parents, weights = np.arange(1, n), parent[1:], labels[1:]
        joined = np.ones(n, dtype=bool)
        joined[0] = False
        return _spanning_forest(n, parent, labels, joined, children, parents, weights)
    joined = label >= 0
    joined[0] = False
    while in_trees < n:
        root = int(np.argmin(in_tree))
        before = in_tree.copy()
        more_label, more_pred, count = _label_setting("Prim", star, root, permanent=in_tree)
        more = (more_label >= 0) & (before == 0)
        more[root] = False
        label[more], pred[more] = more_label[more], more_pred[more]
        joined |= more
        in_trees += count
    parent = np.where(joined, pred, np.int32(NO_PREDECESSOR))
    labels = np.where(joined, label, np.int64(0))
    children = np.flatnonzero(joined)
    return _spanning_forest(n, parent, labels, joined, children, parent[children],
                            labels[children])


def _spanning_forest(n, parent, labels, joined, children, parents, weights):
    """The result of minimum_spanning_tree from each node's parent and label, and the
    nodes that joined a tree (``children``) with their parents and weights."""
    edges = np.empty((children.size, 3), dtype=np.int64)
    edges[:, 0], edges[:, 1], edges[:, 2] = parents, children, weights
    return Result(weight=int(weights.sum()), predecessors=parent, labels=labels, edges=edges,
                  tree=_tree_matrix(n, joined, parents, weights))


def _tree_matrix(n, joined, parents, weights):
    """The weight at [parent, child], in CSR form, as scipy.sparse.csgraph gives a tree.

    ``parents`` and ``weights`` belong to the nodes flagged in ``joined``, in node
    order: a matrix with one entry per such row, at column = parent, whose
    transpose (scipy's compiled conversion, a stable counting sort) is the tree
    with each parent's children in ascending order.
    """
    try:
        from scipy.sparse import _sparsetools
        to_columns = _sparsetools.csr_tocsc
    except (ImportError, AttributeError):
        return None
    by_child = np.zeros(n + 1, dtype=np.int32)
    np.cumsum(joined, out=by_child[1:])
    k = parents.size
    indptr, indices, data = (np.empty(n + 1, dtype=np.int32), np.empty(k, dtype=np.int32),
                             np.empty(k))
    to_columns(n, n, by_child, parents, weights.astype(np.float64), indptr, indices, data)
    return _canonical_csr(n, data, indices, indptr)


_EMPTY_CSR = {}


def _canonical_csr(n, data, indices, indptr):
    """An n x n scipy CSR matrix of arrays already in canonical form (int32 indices in
    range, ascending within each row, no duplicates), without the constructor.

    The constructor's checks and conversions cost more than building a small tree;
    the arrays are made here and known to be well formed. The other attributes
    are those the constructor gives an empty matrix of the same shape (public
    ``data``, ``indices`` and ``indptr`` replaced); where a scipy version does not
    allow that, the constructor is used.
    """
    from scipy.sparse import csr_matrix
    empty = _EMPTY_CSR.get(n)
    if empty is None:
        empty = _EMPTY_CSR.setdefault(n, csr_matrix((n, n)))
    try:
        matrix = csr_matrix.__new__(csr_matrix)
        matrix.__dict__.update(empty.__dict__)
    except (AttributeError, TypeError):
        return csr_matrix((data, indices, indptr), shape=(n, n))
    matrix.data, matrix.indices, matrix.indptr = data, indices, indptr
    return matrix


def maximum_flow(graph, source, sink, *, n_nodes=None):
    """A maximum flow from ``source`` to ``sink`` (``FordFulkerson``).

    Parameters
    ----------
    graph : sparse matrix, dense matrix, list of tuples, EdgeList or networkx graph
        Arc capacities: integers, 0 or more, within the 32-bit range. A
        networkx graph gives its edges' ``capacity`` (1 where missing, as
        networkx's sparse conversion fills it); an undirected one has an arc
        each way per edge.
    source, sink : int
        Distinct nodes.
    n_nodes : int, optional
        Number of nodes of an edge list.

    Returns
    -------
    Result
        ``flow_value`` (int); ``arc_flow``, the flow of every arc in the order
        the arcs were given; ``flow``, the net flow as a scipy CSR matrix
        (``flow[i, j] == -flow[j, i]``, as ``scipy.sparse.csgraph.maximum_flow``
        gives it; ``None`` without scipy).

    Raises
    ------
    ValueError
        More than 300 nodes, source or sink not a node number or equal,
        capacities negative, not integers or beyond the 32-bit range, or
        capacities whose sums (out of the source, or between two nodes) could
        leave the 32-bit range.

    Examples
    --------
    >>> from orvane.graph import maximum_flow
    >>> maximum_flow([(0, 1, 3), (0, 2, 2), (1, 2, 1), (1, 3, 2), (2, 3, 3)], 0, 3).flow_value
    5
    """
    star = _star(graph, n_nodes, "capacities", "capacity")
    n = star.n
    source, sink = _node("source", source, n), _node("sink", sink, n)
    if source == sink:
        raise ValueError("source and sink must be different nodes")
    _check_capacity_sums(star, source)
    flow = np.zeros(star.head.size, dtype=np.int32)
    ends = np.array([n, source, sink], dtype=np.int32)
    at = ends.ctypes.data
    capacity, head, first = star.addresses
    value = int(raw._by_address("FordFulkerson")(at, capacity, flow.ctypes.data, head, first,
                                                 at + 4, at + 8))
    if value == raw.FLOW_NO_STORAGE:
        raise MemoryError("FordFulkerson could not obtain its working storage")
    if value < 0:
        raise RuntimeError("the export refused a graph that passed the package's checks")
    if star.order is None:
        arc_flow = flow
    else:
        arc_flow = np.empty_like(flow)
        arc_flow[star.order] = flow
    return Result(flow_value=value, arc_flow=arc_flow, flow=_net_flow(star, flow))


def _check_capacity_sums(star, source):
    """The residual matrix holds, per pair of nodes, the capacities of both directions
    summed, and the flow out of the source is at most their sum: all must fit int32."""
    total = int(star.value.sum(dtype=np.int64))
    if total <= INT32_MAX:
        return  # no part of the total can exceed it
    out_of_source = int(star.value[star.first[source]:star.first[source + 1]].sum(dtype=np.int64))
    tails = star.tails()
    pairs = (np.minimum(tails, star.head).astype(np.int64) * star.n
             + np.maximum(tails, star.head))
    _, pair = np.unique(pairs, return_inverse=True)
    pair_sums = np.bincount(pair, weights=star.value.astype(np.float64))
    if out_of_source > INT32_MAX or pair_sums.max() > INT32_MAX:
        raise ValueError("capacity sums (out of the source, or between two nodes in both "
                         "directions) must stay within the 32-bit range")


def _net_flow(star, flow):
    """The net flow as a CSR matrix, from the arcs that carry flow alone."""
    try:
        from scipy.sparse import _sparsetools as compiled
    except ImportError:
        return None
    n = star.n
    carried = np.flatnonzero(flow)
    k = carried.size
    # Each carrying arc at [tail, head] and, negated, at [head, tail]; opposite and
    # parallel arcs are summed and the zeros dropped, by scipy's compiled routines
    # (as its constructor and eliminate_zeros would, without their overhead).
    rows, columns = np.empty(2 * k, dtype=np.int32), np.empty(2 * k, dtype=np.int32)
    data = np.empty(2 * k, dtype=np.int64)
    rows[:k] = np.searchsorted(star.first, carried, side="right") - 1
    columns[:k] = star.head[carried]
    rows[k:], columns[k:] = columns[:k], rows[:k]
    data[:k] = flow[carried]
    np.negative(data[:k], out=data[k:])
    indptr, indices, values = (np.empty(n + 1, dtype=np.int32), np.empty(2 * k, dtype=np.int32),
                               np.empty(2 * k, dtype=np.int64))
    compiled.coo_tocsr(n, n, 2 * k, rows, columns, data, indptr, indices, values)
    compiled.csr_sort_indices(n, indptr, indices, values)
    compiled.csr_sum_duplicates(n, n, indptr, indices, values)
    compiled.csr_eliminate_zeros(n, n, indptr, indices, values)
    kept = int(indptr[n])
    return _canonical_csr(n, values[:kept], indices[:kept], indptr)


def path(predecessors, target, source=None):
    """The nodes on the path to ``target``, from its root, read from a predecessor array.

    Parameters
    ----------
    predecessors : array_like of int, shape (n,)
        As returned by :func:`shortest_paths` (or ``minimum_spanning_tree``'s
        ``predecessors``), -9999 where there is none.
    target : int
    source : int, optional
        The start node; when given, a ``target`` that is not ``source`` and
        has no predecessor raises ``ValueError`` (it was not reached).

    Returns
    -------
    ndarray of int
        ``[root, ..., target]``.

    Raises
    ------
    ValueError
        A predecessor array that is not 1-D or holds values other than node
        numbers and -9999, or that holds a cycle; a target or source that is
        not a node number; a target not reached from ``source``.

    Examples
    --------
    >>> from orvane.graph import path, shortest_paths
    >>> dist, pred = shortest_paths([(0, 1, 4), (0, 2, 1), (2, 1, 2)], 0,
    ...                             return_predecessors=True)
    >>> path(pred, 1).tolist()
    [0, 2, 1]
    """
    if np.ndim(predecessors) != 1:
        raise ValueError(f"predecessors must be a 1-D array, not of shape "
                         f"{np.shape(predecessors)}")
    pred = integer_input("predecessors", predecessors)
    n = pred.size
    if n == 0:
        raise ValueError("predecessors must not be empty")
    if np.any((pred != NO_PREDECESSOR) & ((pred < 0) | (pred >= n))):
        raise ValueError(f"predecessors must hold node numbers 0..{n - 1} or "
                         f"{NO_PREDECESSOR}")
    target = _node("target", target, n)
    if source is not None:
        source = _node("source", source, n)
        if target != source and pred[target] == NO_PREDECESSOR:
            raise ValueError(f"node {target} is not reached from node {source}")
    # Pointer doubling on whole arrays: levels[j][v] is the node 2**j steps above v
    # (a root stays where it is), steps[v] the steps actually taken on the way. Once
    # 2**j reaches n, a target not above a root lies on or below a cycle.
    nodes = np.arange(n)
    up = np.where(pred == NO_PREDECESSOR, nodes, pred)
    steps = (up != nodes).astype(np.int64)
    levels = [up]
    while (1 << (len(levels) - 1)) < n:
        above = levels[-1]
        steps = steps + steps[above]
        levels.append(above[above])
    if pred[levels[-1][target]] != NO_PREDECESSOR:
        raise ValueError("the predecessor array holds a cycle")
    # The node k steps above the target, for k = depth .. 0, by the bits of k.
    distance = np.arange(steps[target], -1, -1)
    on_path = np.full(distance.size, target, dtype=np.int64)
    for j, level in enumerate(levels):
        np.copyto(on_path, level[on_path], where=(distance >> j) & 1 == 1)
    return on_path
