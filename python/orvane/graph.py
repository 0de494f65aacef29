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
from ._arrays import int_array, int_ref, ptr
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
    """

    def __init__(self, tails, heads, weights=None, n_nodes=None):
        self.tails = np.asarray(tails).reshape(-1)
        self.heads = np.asarray(heads).reshape(-1)
        self.weights = (np.ones(self.tails.size) if weights is None
                        else np.asarray(weights, dtype=np.float64).reshape(-1))
        if not (self.tails.size == self.heads.size == self.weights.size):
            raise ValueError("an edge list needs as many heads and weights as tails")
        for name, nodes in (("tail", self.tails), ("head", self.heads)):
            if nodes.size and not np.all(np.equal(np.mod(nodes, 1), 0)):
                raise ValueError(f"every {name} of an edge list must be an integer node number")
        largest = int(max(np.max(self.tails, initial=-1), np.max(self.heads, initial=-1)))
        self.n_nodes = largest + 1 if n_nodes is None else int(n_nodes)
        if self.tails.size and (min(np.min(self.tails), np.min(self.heads)) < 0
                                or largest >= self.n_nodes):
            raise ValueError(f"edge list: every node must lie in 0..{self.n_nodes - 1}")


def _is_edge_tuples(graph):
    return isinstance(graph, list) and bool(graph) and all(isinstance(e, tuple) for e in graph)


def _arcs(graph, n_nodes=None):
    """``(n, tails, heads, weights)`` of any accepted graph form, arcs in the given order."""
    if _is_edge_tuples(graph):
        sizes = {len(e) for e in graph}
        if not sizes <= {2, 3} or len(sizes) != 1:
            raise ValueError("an edge list holds tuples (tail, head) or (tail, head, weight), "
                             "all of one length")
        table = np.array(graph, dtype=np.float64)
        weights = table[:, 2] if table.shape[1] == 3 else None
        graph = EdgeList(table[:, 0], table[:, 1], weights, n_nodes)
    if isinstance(graph, EdgeList):
        return (graph.n_nodes, graph.tails.astype(np.int64), graph.heads.astype(np.int64),
                graph.weights)
    if hasattr(graph, "tocsr") and hasattr(graph, "shape"):
        csr = graph.tocsr()
        if csr.shape[0] != csr.shape[1]:
            raise ValueError(f"the graph matrix must be square, not of shape {csr.shape}")
        tails = np.repeat(np.arange(csr.shape[0]), np.diff(csr.indptr))
        return (csr.shape[0], tails.astype(np.int64), csr.indices.astype(np.int64),
                np.asarray(csr.data, dtype=np.float64))
    try:
        dense = np.asarray(graph, dtype=np.float64)
    except (TypeError, ValueError) as error:
        raise ValueError(f"the graph must be a sparse matrix, a dense matrix or an edge list: "
                         f"{error}") from None
    if dense.ndim != 2 or dense.shape[0] != dense.shape[1]:
        raise ValueError(f"a dense graph must be a square matrix, not of shape {dense.shape}; "
                         "give an edge list as a list of tuples or an EdgeList")
    tails, heads = np.nonzero((dense != 0) & np.isfinite(dense))
    return dense.shape[0], tails.astype(np.int64), heads.astype(np.int64), dense[tails, heads]


def _check_nodes(n, **nodes):
    if not 1 <= n <= MAX_NODES:
        raise ValueError(f"the graph has {n} nodes; the exports take 1 to {MAX_NODES}")
    for name, node in nodes.items():
        if isinstance(node, (bool, np.bool_)) or int(node) != node or not 0 <= node < n:
            raise ValueError(f"{name} must be a node number in 0..{n - 1}, not {node!r}")


def _check_values(values, what):
    """Integer values in 0..INT32_MAX, as the exports take them; ``what`` names them (plural)."""
    if values.size == 0:
        return values.astype(np.int32)
    if not np.all(np.isfinite(values)):
        raise ValueError(f"{what} must be finite")
    if not np.all(values == np.round(values)):
        raise ValueError(f"{what} must be integers (the exports take int32 values)")
    if np.any(values < 0):
        raise ValueError(f"negative {what} are not allowed")
    if np.any(values > INT32_MAX):
        raise ValueError(f"{what} must stay within the 32-bit range (at most {INT32_MAX})")
    return values.astype(np.int32)


class _ForwardStar:
    """Arcs grouped by tail, keeping the given order within each tail."""

    def __init__(self, n, tails, heads, values):
        self.order = np.argsort(tails, kind="stable")
        self.n = n
        self.first = int_array(np.searchsorted(tails[self.order], np.arange(n + 1)))
        self.head = int_array(heads[self.order])
        self.value = int_array(values[self.order])


def _undirected(tails, heads, weights):
    return (np.concatenate([tails, heads]), np.concatenate([heads, tails]),
            np.concatenate([weights, weights]))


def _label_setting(export, star, source, permanent=None):
    n = star.n
    count = np.zeros(1, dtype=np.int32)
    flags = np.zeros(n, dtype=np.uint8) if permanent is None else permanent
    label = np.full(n, -1, dtype=np.int32)
    pred = np.full(n, -1, dtype=np.int32)
    ok = export(int_ref(n), int_ref(source), ptr(star.value), ptr(star.head), ptr(star.first),
                ptr(count), ptr(flags), ptr(label), ptr(pred))
    if not ok:  # the checks above make this unreachable; never report garbage
        raise RuntimeError("the export refused a graph that passed the package's checks")
    return label, pred


def shortest_paths(graph, source=0, directed=True, return_predecessors=False, *, n_nodes=None):
    """Shortest path lengths from one or more sources (``Dijkstra``).

    Parameters
    ----------
    graph : sparse matrix, dense matrix, list of tuples or EdgeList
        Arc weights: integers, 0 or more, within the 32-bit range.
    source : int or sequence of int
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
        More than 300 nodes, a source outside the graph, weights negative,
        not integers or beyond the 32-bit range, or weights so large that a
        path length could leave the 32-bit range.

    Notes
    -----
    Ties are settled as the export settles them: the lowest node number is
    finished first, and of two equally short paths the first one found stays.

    Examples
    --------
    >>> from orvane.graph import shortest_paths
    >>> shortest_paths([(0, 1, 4), (0, 2, 1), (2, 1, 2)], 0).tolist()
    [0.0, 3.0, 1.0]
    """
    n, tails, heads, weights = _arcs(graph, n_nodes)
    sources = np.atleast_1d(np.asarray(source))
    _check_nodes(n, **{f"source {s}" if sources.size > 1 else "source": s for s in sources})
    values = _check_values(weights, "weights")
    largest = np.sort(values.astype(np.int64))[::-1][:n - 1]
    if int(np.sum(largest)) > INT32_MAX:
        raise ValueError("the weights are so large that a path length could exceed the 32-bit "
                         "range (the n-1 largest weights sum beyond 2**31 - 1)")
    if not directed:
        tails, heads, values = _undirected(tails, heads, values)
    star = _ForwardStar(n, tails, heads, values)
    dist = np.empty((sources.size, n))
    preds = np.empty((sources.size, n), dtype=np.int32)
    for row, s in enumerate(sources):
        label, pred = _label_setting(raw.Dijkstra, star, int(s))
        reached = label >= 0
        dist[row] = np.where(reached, label, np.inf)
        preds[row] = np.where(reached, pred, NO_PREDECESSOR)
        preds[row, int(s)] = NO_PREDECESSOR
    if np.ndim(source) == 0:
        dist, preds = dist[0], preds[0]
    return (dist, preds) if return_predecessors else dist


def minimum_spanning_tree(graph, *, n_nodes=None):
    """A minimum spanning forest of the undirected graph (``Prim`` from each component).

    Every arc counts as an undirected edge. The first tree grows from node 0,
    each further one from the lowest node not yet in a tree.

    Parameters
    ----------
    graph : sparse matrix, dense matrix, list of tuples or EdgeList
        Edge weights: integers, 0 or more, within the 32-bit range.
    n_nodes : int, optional
        Number of nodes of an edge list.

    Returns
    -------
    Result
        ``weight`` (total weight of the forest, an int), ``predecessors``
        (each node's parent, -9999 for the roots), ``labels`` (the weight of
        the edge by which each node joined, 0 for roots), ``edges`` (k x 3
        array of parent, child, weight) and ``tree``: a scipy CSR matrix with
        the weight at ``[parent, child]`` as ``scipy.sparse.csgraph`` gives
        it (``None`` without scipy).

    Raises
    ------
    ValueError
        As for :func:`shortest_paths`.

    Examples
    --------
    >>> from orvane.graph import minimum_spanning_tree
    >>> minimum_spanning_tree([(0, 1, 4), (0, 2, 1), (2, 1, 2)]).weight
    3
    """
    n, tails, heads, weights = _arcs(graph, n_nodes)
    _check_nodes(n)
    values = _check_values(weights, "weights")
    star = _ForwardStar(n, *_undirected(tails, heads, values))
    parent = np.full(n, NO_PREDECESSOR, dtype=np.int32)
    labels = np.zeros(n, dtype=np.int64)
    in_tree = np.zeros(n, dtype=bool)
    while not np.all(in_tree):
        root = int(np.flatnonzero(~in_tree)[0])
        label, pred = _label_setting(raw.Prim, star, root)
        joined = (label >= 0) & ~in_tree
        parent[joined] = pred[joined]
        labels[joined] = label[joined]
        parent[root], labels[root] = NO_PREDECESSOR, 0
        in_tree |= joined
        in_tree[root] = True
    children = np.flatnonzero(parent != NO_PREDECESSOR)
    edges = np.column_stack([parent[children], children, labels[children]]).astype(np.int64)
    return Result(weight=int(labels.sum()), predecessors=parent, labels=labels, edges=edges,
                  tree=_sparse(n, edges[:, 0], edges[:, 1], edges[:, 2]))


def _sparse(n, rows, cols, values):
    try:
        from scipy.sparse import csr_matrix
    except ImportError:
        return None
    return csr_matrix((values, (rows, cols)), shape=(n, n))


def maximum_flow(graph, source, sink, *, n_nodes=None):
    """A maximum flow from ``source`` to ``sink`` (``FordFulkerson``).

    Parameters
    ----------
    graph : sparse matrix, dense matrix, list of tuples or EdgeList
        Arc capacities: integers, 0 or more, within the 32-bit range.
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
        More than 300 nodes, source or sink outside the graph or equal,
        capacities negative, not integers or beyond the 32-bit range, or
        capacities whose sums (out of the source, or between two nodes) could
        leave the 32-bit range.

    Examples
    --------
    >>> from orvane.graph import maximum_flow
    >>> maximum_flow([(0, 1, 3), (0, 2, 2), (1, 2, 1), (1, 3, 2), (2, 3, 3)], 0, 3).flow_value
    5
    """
    n, tails, heads, capacities = _arcs(graph, n_nodes)
    _check_nodes(n, source=source, sink=sink)
    if source == sink:
        raise ValueError("source and sink must be different nodes")
    values = _check_values(capacities, "capacities")
    pair_sum = {}
    for t, h, v in zip(tails.tolist(), heads.tolist(), values.tolist()):
        key = (min(t, h), max(t, h))
        pair_sum[key] = pair_sum.get(key, 0) + v
    out_of_source = int(values[tails == source].astype(np.int64).sum())
    if out_of_source > INT32_MAX or any(s > INT32_MAX for s in pair_sum.values()):
        raise ValueError("capacity sums (out of the source, or between two nodes in both "
                         "directions) must stay within the 32-bit range")
    star = _ForwardStar(n, tails, heads, values)
    flow = np.zeros(star.head.size, dtype=np.int32)
    value = int(raw.FordFulkerson(int_ref(n), ptr(star.value), ptr(flow), ptr(star.head),
                                  ptr(star.first), int_ref(int(source)), int_ref(int(sink))))
    if value == raw.FLOW_NO_STORAGE:
        raise MemoryError("FordFulkerson could not obtain its working storage")
    if value < 0:
        raise RuntimeError("the export refused a graph that passed the package's checks")
    arc_flow = np.empty_like(flow)
    arc_flow[star.order] = flow
    net = _sparse(n, np.concatenate([tails, heads]), np.concatenate([heads, tails]),
                  np.concatenate([arc_flow, -arc_flow]).astype(np.int64))
    if net is not None:
        net.eliminate_zeros()
    return Result(flow_value=value, arc_flow=arc_flow, flow=net)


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

    Examples
    --------
    >>> from orvane.graph import path, shortest_paths
    >>> dist, pred = shortest_paths([(0, 1, 4), (0, 2, 1), (2, 1, 2)], 0,
    ...                             return_predecessors=True)
    >>> path(pred, 1).tolist()
    [0, 2, 1]
    """
    pred = np.asarray(predecessors).reshape(-1)
    n = pred.size
    if isinstance(target, (bool, np.bool_)) or int(target) != target or not 0 <= target < n:
        raise ValueError(f"target must be a node number in 0..{n - 1}, not {target!r}")
    if source is not None and target != source and pred[target] == NO_PREDECESSOR:
        raise ValueError(f"node {target} is not reached from node {source}")
    nodes = [int(target)]
    while pred[nodes[-1]] != NO_PREDECESSOR:
        nodes.append(int(pred[nodes[-1]]))
        if len(nodes) > n:
            raise ValueError("the predecessor array holds a cycle")
    return np.array(nodes[::-1], dtype=np.int64)
