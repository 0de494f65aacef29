"""Graphs: against the raw exports, scipy.sparse.csgraph and networkx."""

import numpy as np
import pytest

scipy_sparse = pytest.importorskip("scipy.sparse")
csgraph = pytest.importorskip("scipy.sparse.csgraph")

from orvane import raw  # noqa: E402
from orvane._arrays import int_array, int_ref, ptr  # noqa: E402
from orvane.graph import (EdgeList, maximum_flow, minimum_spanning_tree, path,  # noqa: E402
                          shortest_paths)


def random_graph(rng, n, density, high=50, zero_weights=True):
    """A dense weight matrix with about ``density`` of its off-diagonal entries set."""
    weights = rng.integers(1 if not zero_weights else 0, high, size=(n, n)).astype(float)
    mask = (rng.random((n, n)) < density) & ~np.eye(n, dtype=bool)
    # A zero weight in a dense matrix means "no arc"; keep arcs positive there.
    return np.where(mask, np.maximum(weights, 1.0), 0.0)


def forward_star(dense):
    """The arcs of a dense matrix in row-major order, as the exports take them."""
    n = dense.shape[0]
    tails, heads = np.nonzero(dense)
    first = int_array(np.searchsorted(tails, np.arange(n + 1)))
    return first, int_array(heads), int_array(dense[tails, heads])


def raw_label_setting(export, dense, source):
    n = dense.shape[0]
    first, head, weight = forward_star(dense)
    label, pred = np.zeros(n, np.int32), np.zeros(n, np.int32)
    count, permanent = np.zeros(1, np.int32), np.zeros(n, np.uint8)
    assert export(int_ref(n), int_ref(source), ptr(weight), ptr(head), ptr(first), ptr(count),
                  ptr(permanent), ptr(label), ptr(pred)) == 1
    return label, pred


@pytest.mark.parametrize("n, density", [(1, 0.0), (8, 0.3), (60, 0.08), (300, 0.02)])
def test_shortest_paths_match_scipy_and_the_raw_export(rng, n, density):
    dense = random_graph(rng, n, density)
    for source in {0, n // 2, n - 1}:
        dist, pred = shortest_paths(dense, source, return_predecessors=True)
        expected = csgraph.dijkstra(dense, indices=source)
        assert np.array_equal(dist, expected)
        reached = np.isfinite(dist)
        assert np.array_equal(pred == -9999, ~reached | (np.arange(n) == source))
        # Each predecessor lies on a shortest path: the arc closes the distance exactly.
        for v in np.flatnonzero(reached & (pred >= 0)):
            assert dist[pred[v]] + dense[pred[v], v] == dist[v]
        # The same labels as the export gives through forward-star arrays made by hand.
        label, raw_pred = raw_label_setting(raw.Dijkstra, dense, source)
        assert np.array_equal(np.where(label >= 0, label, np.inf), dist)
        assert np.array_equal(np.where(raw_pred >= 0, raw_pred, -9999)[reached & (pred >= 0)],
                              pred[reached & (pred >= 0)])
    # Several sources give one row per source, as the same calls one by one do.
    sources = np.array([n - 1, 0, n // 2])
    dists, preds = shortest_paths(dense, sources, return_predecessors=True)
    for row, source in enumerate(sources):  # numpy integers as well as ints
        dist, pred = shortest_paths(dense, source, return_predecessors=True)
        assert np.array_equal(dists[row], dist) and np.array_equal(preds[row], pred)


def test_input_forms_agree_and_sparse_keeps_explicit_zero_arcs():
    edges = [(0, 1, 4), (0, 2, 1), (2, 1, 2), (1, 3, 0)]
    dense = np.zeros((4, 4))
    for t, h, w in edges:
        dense[t, h] = w
    sparse = scipy_sparse.csr_matrix((np.array([4, 1, 2, 0.0]), ([0, 0, 2, 1], [1, 2, 1, 3])),
                                     shape=(4, 4))
    assert shortest_paths(edges, 0).tolist() == [0, 3, 1, 3]
    assert shortest_paths(sparse, 0).tolist() == [0, 3, 1, 3]
    assert shortest_paths(EdgeList([0, 0, 2, 1], [1, 2, 1, 3], [4, 1, 2, 0]), 0).tolist() == \
        [0, 3, 1, 3]
    # In a dense matrix 0 means "no arc", as in scipy.
    assert shortest_paths(dense, 0).tolist() == [0, 3, 1, np.inf]
    assert shortest_paths(edges, [0, 2]).shape == (2, 4)
    assert shortest_paths([(0, 1)], 1, n_nodes=3).tolist() == [np.inf, 0, np.inf]
    assert shortest_paths([(0, 1)], 1, directed=False).tolist() == [1, 0]


def test_paths_follow_predecessors():
    dist, pred = shortest_paths([(0, 1, 4), (0, 2, 1), (2, 1, 2), (3, 0, 1)], 0,
                                return_predecessors=True)
    assert path(pred, 1).tolist() == [0, 2, 1]
    assert path(pred, 0, source=0).tolist() == [0]
    with pytest.raises(ValueError, match="not reached"):
        path(pred, 3, source=0)
    with pytest.raises(ValueError, match="cycle"):
        path([1, 0], 0)


def walk_back(pred, target):
    """The path to target by walking the predecessors one by one."""
    nodes = [target]
    while pred[nodes[-1]] != -9999:
        nodes.append(pred[nodes[-1]])
    return nodes[::-1]


@pytest.mark.parametrize("n", [1, 2, 5, 64, 257, 300])
def test_path_agrees_with_a_walk_back_on_forests_and_chains(rng, n):
    # Random forests (each node below an earlier one or a root), relabelled.
    labels = rng.permutation(n)
    parents = [-9999] + [int(rng.integers(-n // 8 - 1, v)) for v in range(1, n)]
    pred = np.full(n, -9999)
    for v, parent in enumerate(parents):
        if parent >= 0:
            pred[labels[v]] = labels[parent]
    # A chain through every node, the deepest path there can be.
    chain = np.full(n, -9999)
    chain[labels[1:]] = labels[:-1]
    for forest in (pred, chain):
        for target in range(n):
            assert path(forest, target).tolist() == walk_back(forest.tolist(), target)


@pytest.mark.parametrize("pred, target, expected", [
    ([1, 2, 0], 0, None),                  # the target on a cycle
    ([1, 2, 3, 1], 0, None),               # the target below one
    ([0], 0, None),                        # a node its own predecessor
    ([-9999, 0, 3, 2], 1, [0, 1]),         # a cycle elsewhere does not matter
])
def test_path_finds_cycles_on_the_way_back_only(pred, target, expected):
    if expected is None:
        with pytest.raises(ValueError, match="cycle"):
            path(pred, target)
    else:
        assert path(pred, target).tolist() == expected


@pytest.mark.parametrize("n, density", [(2, 1.0), (30, 0.15), (120, 0.05), (300, 0.01)])
def test_spanning_forest_weight_matches_scipy_and_networkx(rng, n, density):
    nx = pytest.importorskip("networkx")
    dense = random_graph(rng, n, density)
    # Each arc is an undirected edge; of two opposite arcs the lighter counts.
    both = (dense > 0) & (dense.T > 0)
    symmetric = np.where(both, np.minimum(dense, dense.T), np.maximum(dense, dense.T))
    tree = minimum_spanning_tree(dense)
    assert tree.weight == csgraph.minimum_spanning_tree(symmetric).sum()
    graph = nx.from_numpy_array(symmetric)
    assert tree.weight == nx.minimum_spanning_tree(graph).size(weight="weight")
    # A forest: one tree per connected component, every edge present in the graph.
    components = csgraph.connected_components(symmetric, directed=False)[0]
    assert len(tree.edges) == n - components
    for parent, child, weight in tree.edges:
        assert symmetric[parent, child] == weight
    assert np.sum(tree.predecessors == -9999) == components
    # The tree matrix is assembled without scipy's constructor: it must equal the
    # constructor's, pass scipy's full format check and work in arithmetic.
    parents, children, weights = tree.edges.T
    expected = scipy_sparse.csr_matrix((weights.astype(float), (parents, children)),
                                       shape=(n, n))
    assert scipy_sparse.isspmatrix_csr(tree.tree) and tree.tree.dtype == np.float64
    tree.tree.check_format(full_check=True)
    assert tree.tree.has_sorted_indices and tree.tree.has_canonical_format
    assert (tree.tree != expected).nnz == 0
    assert np.array_equal((tree.tree + tree.tree.T).toarray(), (expected + expected.T).toarray())
    assert tree.tree.sum() == tree.weight
    # The first tree is the export's, grown from node 0 over both directions of every arc
    # (the labels; a parent can differ where two arcs are equally light).
    label, _ = raw_label_setting(raw.Prim, symmetric, 0)
    first_tree = label >= 0
    assert np.array_equal(tree.labels[first_tree], label[first_tree])


@pytest.mark.parametrize("n, density", [(2, 1.0), (25, 0.2), (100, 0.06), (300, 0.02)])
def test_maximum_flow_matches_scipy_and_is_a_flow(rng, n, density):
    nx = pytest.importorskip("networkx")
    dense = random_graph(rng, n, density, high=30)
    source, sink = 0, n - 1
    result = maximum_flow(dense, source, sink)
    capacities = scipy_sparse.csr_matrix(dense.astype(np.int32))
    assert result.flow_value == csgraph.maximum_flow(capacities, source, sink).flow_value
    assert result.flow_value == nx.maximum_flow_value(
        nx.from_numpy_array(dense, create_using=nx.DiGraph), source, sink, capacity="weight")
    tails, heads = np.nonzero(dense)
    arc_flow = result.arc_flow
    assert np.all((0 <= arc_flow) & (arc_flow <= dense[tails, heads]))
    balance = np.zeros(n)
    np.add.at(balance, tails, arc_flow)
    np.add.at(balance, heads, -arc_flow)
    expected = np.zeros(n)
    expected[source], expected[sink] = result.flow_value, -result.flow_value
    assert np.array_equal(balance, expected)
    net = result.flow.toarray()
    assert np.array_equal(net, -net.T)
    assert net[source].sum() == result.flow_value
    # Assembled without scipy's constructor: it must equal the constructor's matrix.
    expected = scipy_sparse.csr_matrix(
        (np.concatenate([arc_flow, -arc_flow]).astype(np.int64),
         (np.concatenate([tails, heads]), np.concatenate([heads, tails]))), shape=(n, n))
    expected.eliminate_zeros()
    result.flow.check_format(full_check=True)
    assert result.flow.has_canonical_format and result.flow.dtype == np.int64
    assert (result.flow != expected).nnz == 0
    # Row-major arcs are already in forward-star order: the export's flows, arc by arc.
    first, head, capacity = forward_star(dense)
    raw_flow = np.zeros(head.size, np.int32)
    assert raw.FordFulkerson(int_ref(n), ptr(capacity), ptr(raw_flow), ptr(head), ptr(first),
                             int_ref(source), int_ref(sink)) == result.flow_value
    assert np.array_equal(raw_flow, arc_flow)


def test_flow_per_arc_keeps_the_given_order():
    # Arcs listed out of tail order: arc_flow must follow the list, not the grouping.
    edges = [(1, 3, 2), (0, 1, 3), (2, 3, 3), (0, 2, 2), (1, 2, 1)]
    result = maximum_flow(edges, 0, 3)
    assert result.flow_value == 5
    by_arc = dict(zip([(t, h) for t, h, _ in edges], result.arc_flow.tolist()))
    assert by_arc[(1, 3)] == 2 and by_arc[(2, 3)] == 3
    assert by_arc[(0, 1)] + by_arc[(0, 2)] == 5
    # Parallel arcs are summed in the net flow, and opposite flows cancel.
    parallel = maximum_flow(EdgeList([0, 1, 0, 1, 2], [1, 2, 1, 0, 3], [2, 9, 3, 4, 9]), 0, 3)
    assert parallel.flow_value == 5
    assert parallel.flow.toarray().tolist() == [[0, 5, 0, 0], [-5, 0, 5, 0], [0, -5, 0, 5],
                                                [0, 0, -5, 0]]


REFUSALS = [
    (lambda: shortest_paths(np.ones((301, 301)), 0), "1 to 300"),
    (lambda: shortest_paths([(0, 1, 1)], 2), "source"),
    (lambda: shortest_paths([(0, 1, -1)], 0), "negative weights"),
    (lambda: shortest_paths([(0, 1, 1.5)], 0), "integers"),
    (lambda: shortest_paths([(0, 1, 2.0**31)], 0), "32-bit"),
    (lambda: shortest_paths([(0, 1, 2**30), (1, 2, 2**30)], 0), "path length"),
    (lambda: shortest_paths([(0, 1, np.nan)], 0), "finite"),
    # Real weights: whole numbers first, then the sign, then the range.
    (lambda: shortest_paths(np.array([[0, -2.0], [0, 0]]), 0), "negative weights"),
    (lambda: shortest_paths(np.array([[0, -0.5], [0, 0]]), 0), "integers"),
    (lambda: shortest_paths(np.array([[0, 2.0**31 + 0.5], [0, 0]]), 0), "integers"),
    (lambda: shortest_paths(np.array([[0, 2.0**31], [0, 0]]), 0), "32-bit"),
    (lambda: shortest_paths(np.ones((2, 3)), 0), "square"),
    (lambda: shortest_paths([(0, 5, 1)], 0, n_nodes=3), "0..2"),
    (lambda: minimum_spanning_tree([(0, 1, -2)]), "negative weights"),
    (lambda: maximum_flow([(0, 1, 1)], 0, 0), "different"),
    (lambda: maximum_flow([(0, 1, 1)], 0, 2), "sink"),
    (lambda: maximum_flow([(0, 1, 2**31 - 1), (0, 2, 1)], 0, 1), "capacity sums"),
    (lambda: maximum_flow([(0, 1, -3)], 0, 1), "negative capacities"),
]


@pytest.mark.parametrize("call, message", REFUSALS)
def test_bad_graphs_are_refused_before_any_call(call, message):
    with pytest.raises(ValueError, match=message):
        call()


def _reference_undirected(tails, heads, values, n):
    """Both directions of every arc, grouped by tail by a stable sort: the given arcs first."""
    t = np.concatenate([tails, heads])
    h = np.concatenate([heads, tails])
    v = np.concatenate([values, values])
    order = np.argsort(t, kind="stable")
    first = np.searchsorted(t[order], np.arange(n + 1))
    return first, h[order], v[order]


@pytest.mark.parametrize("compiled", [True, False], ids=["scipy's routines", "numpy alone"])
@pytest.mark.parametrize("form", ["csr", "dense", "shuffled edge list"])
def test_undirected_forward_star_keeps_the_given_order_in_each_group(rng, form, compiled,
                                                                     monkeypatch):
    # Ties in Dijkstra and Prim follow the arc order, so the grouping must be exactly
    # the stable one, whichever way it is computed.
    from orvane import graph as module
    from orvane.graph import _ForwardStar, _group, _star
    if not compiled:
        monkeypatch.setattr(module, "_compiled_routines", lambda: None)
    n = 40
    dense = random_graph(rng, n, 0.2)
    tails, heads = np.nonzero(dense)
    values = dense[tails, heads].astype(np.int64)
    if form == "csr":
        graph = scipy_sparse.csr_matrix(dense.astype(np.int32))
    elif form == "dense":
        graph = dense
    else:
        shuffle = rng.permutation(tails.size)
        tails, heads, values = tails[shuffle], heads[shuffle], values[shuffle]
        graph = EdgeList(tails, heads, values, n_nodes=n)
    star = _star(graph, None, "weights", "weight")
    first, head, value = _reference_undirected(tails, heads, values, n)
    # Both ways of building it: scipy's compiled routines, and numpy alone.
    built = [star.undirected()] + ([star._undirected_by_numpy()] if star.order is None else [])
    for both in built:
        assert isinstance(both, _ForwardStar)
        assert np.array_equal(both.first, first)
        assert np.array_equal(both.head, head) and np.array_equal(both.value, value)
    # The directed star too, and each arc's place in the order given.
    by_tail = np.argsort(tails, kind="stable")
    assert np.array_equal(star.head, heads[by_tail]) and np.array_equal(star.value,
                                                                        values[by_tail])
    assert star.order is None if form != "shuffled edge list" else np.array_equal(star.order,
                                                                                  by_tail)
    keys = rng.integers(0, n, 500)
    for compiled in (True, False):
        order, starts = _group(keys, n, compiled)
        assert np.array_equal(order, np.argsort(keys, kind="stable"))
        assert np.array_equal(starts, np.searchsorted(np.sort(keys), np.arange(n + 1)))


def test_an_int32_csr_matrix_is_passed_without_a_copy():
    from orvane.graph import _star
    csr = scipy_sparse.csr_matrix(np.array([[0, 3, 1], [0, 0, 1], [2, 0, 0]], dtype=np.int32))
    star = _star(csr, None, "weights", "weight")
    assert np.shares_memory(star.head, csr.indices) and np.shares_memory(star.value, csr.data)
    assert shortest_paths(csr, 0).tolist() == [0, 3, 1]


def test_networkx_graphs_give_their_weights_and_capacities():
    nx = pytest.importorskip("networkx")
    directed = nx.DiGraph()
    directed.add_weighted_edges_from([(0, 1, 4), (0, 2, 1), (2, 1, 2), (1, 3, 5)])
    assert shortest_paths(directed, 0).tolist() == [0, 3, 1, 8]
    # Undirected: every edge both ways; labels other than 0..n-1 in the graph's node order.
    named = nx.Graph()
    named.add_edge("a", "b", weight=3, capacity=2)
    named.add_edge("b", "c", weight=1, capacity=5)
    named.add_edge("a", "c", weight=7, capacity=1)
    assert shortest_paths(named, 2).tolist() == [4, 1, 0]
    assert minimum_spanning_tree(named).weight == 4
    flow = maximum_flow(named, 0, 2)
    assert flow.flow_value == nx.maximum_flow_value(named, "a", "c") == 3
    multi = nx.MultiDiGraph([(0, 1), (0, 1)])
    with pytest.raises(ValueError, match="multigraph"):
        shortest_paths(multi, 0)
