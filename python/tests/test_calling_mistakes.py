"""Every calling mistake of the graph, linalg, random and sequencing functions is a
ValueError that names the argument, raised before any export is called."""

import numpy as np
import pytest

from orvane import random, raw
from orvane.graph import EdgeList, maximum_flow, minimum_spanning_tree, path, shortest_paths
from orvane.linalg import solve
from orvane.sequencing import evaluate, sequence

EDGES = [(0, 1, 4), (0, 2, 1), (2, 1, 2)]
P, D, W = [3.0, 1.0, 2.0], [3.0, 1.0, 6.0], [1.0, 2.0, 1.0]


@pytest.fixture
def no_export_may_run(monkeypatch):
    """Every export (and the companion's fills) fails the test if it is reached."""
    def reached(*args):
        raise AssertionError("an export was called before the mistake was found")

    for name in raw.SIGNATURES:
        monkeypatch.setattr(raw, name, reached, raising=False)
    monkeypatch.setattr(raw, "_by_address", lambda name: reached)

    class Fills:
        FillRanMT = FillUnifMT = FillTriaMT = staticmethod(reached)

    monkeypatch.setattr(random, "_fills", Fills())


# (call, words the message must contain); every call raises ValueError.
MISTAKES = [
    # graph: the graph itself
    (lambda: shortest_paths(np.ones((2, 3)), 0), "graph: a dense graph must be a square"),
    (lambda: shortest_paths(np.ones((301, 301)), 0), "1 to 300"),
    (lambda: shortest_paths(np.array([[0, 1j], [1, 0]]), 0), "graph must be real, not complex"),
    (lambda: shortest_paths([["a", "b"], ["c", "d"]], 0), "graph must hold real numbers"),
    (lambda: shortest_paths([(0, 1, 1j)], 0), "weights must be real, not complex"),
    (lambda: shortest_paths([(0, 1, -1)], 0), "negative weights"),
    (lambda: shortest_paths([(0, 1, 1.5)], 0), "weights must be integers"),
    (lambda: shortest_paths([(0, 1, np.nan)], 0), "weights must be finite"),
    (lambda: shortest_paths([(0, 1, 2.0**31)], 0), "32-bit range"),
    (lambda: shortest_paths([(0, 1, 2**30), (1, 2, 2**30)], 0), "path length"),
    (lambda: shortest_paths([(0, 1), (1, 2, 3)], 0), "all of one length"),
    (lambda: shortest_paths([(0, None, 1)], 0), "heads must hold real numbers only, not None"),
    (lambda: shortest_paths([(0, 5, 1)], 0, n_nodes=3), "0..2"),
    (lambda: shortest_paths([(0, 1, 1)], 0, n_nodes=0), "n_nodes must be at least 1"),
    (lambda: shortest_paths([(0, 1, 1)], 0, n_nodes=2.5), "n_nodes must hold integers"),
    (lambda: shortest_paths([], 0), "graph: an empty list has no nodes"),
    (lambda: shortest_paths(EDGES, 0, directed="no"), "directed must be True or False"),
    (lambda: shortest_paths(EDGES, 0, return_predecessors=1),
     "return_predecessors must be True or False"),
    # graph: the source
    (lambda: shortest_paths(EDGES, None), "source must be a node number"),
    (lambda: shortest_paths(EDGES, [[0, 1]]), "source must be a node number or a 1-D"),
    (lambda: shortest_paths(EDGES, 3), "source must lie in 0..2"),
    (lambda: shortest_paths(EDGES, -1), "source must lie in 0..2"),
    (lambda: shortest_paths(EDGES, 0.5), "source must hold integers"),
    (lambda: shortest_paths(EDGES, True), "source must be an integer, not True"),
    (lambda: shortest_paths(EDGES, "0"), "source must be an integer, not '0'"),
    (lambda: shortest_paths(EDGES, []), "source must name at least one node"),
    (lambda: shortest_paths(EDGES, [0, 7]), "source must lie in 0..2"),
    # EdgeList
    (lambda: EdgeList([0, None], [1, 1]), "tails must hold real numbers only, not None"),
    (lambda: EdgeList([0, 1], [1]), "as many heads and weights as tails"),
    (lambda: EdgeList([0, 1.5], [1, 1]), "tails must hold integers"),
    (lambda: EdgeList([0, 1], [True, False]), "heads must hold integers, not booleans"),
    (lambda: EdgeList([0, -1], [1, 1]), "0..1"),
    (lambda: EdgeList([0], [1], [np.inf]), "weights must be finite"),
    (lambda: EdgeList([0], [1], ["x"]), "weights must hold real numbers"),
    (lambda: EdgeList([0], [1], n_nodes="3"), "n_nodes must be an integer"),
    # minimum_spanning_tree, maximum_flow
    (lambda: minimum_spanning_tree([(0, 1, -2)]), "negative weights"),
    (lambda: minimum_spanning_tree(np.full((2, 2), 1 + 0j)), "graph must be real, not complex"),
    (lambda: maximum_flow(EDGES, 0, 0), "source and sink must be different"),
    (lambda: maximum_flow(EDGES, 0, 3), "sink must lie in 0..2"),
    (lambda: maximum_flow(EDGES, None, 1), "source must be an integer, not None"),
    (lambda: maximum_flow(EDGES, 0, [1]), "sink must be a single integer"),
    (lambda: maximum_flow(EDGES, 0, 1.5), "sink must hold integers"),
    (lambda: maximum_flow([(0, 1, -3)], 0, 1), "negative capacities"),
    (lambda: maximum_flow([(0, 1, 2**31 - 1), (0, 2, 1)], 0, 1), "capacity sums"),
    (lambda: maximum_flow([(0, 1, 2.5)], 0, 1), "capacities must be integers"),
    # path
    (lambda: path([-9999, 7], 1), "predecessors must hold node numbers 0..1 or -9999"),
    (lambda: path([-9999, 0], 5), "target must lie in 0..1"),
    (lambda: path([-9999, 0], None), "target must be an integer, not None"),
    (lambda: path([-9999, 0], 1, source=3), "source must lie in 0..1"),
    (lambda: path([[-9999, 0]], 1), "predecessors must be a 1-D array"),
    (lambda: path([-9999, 0.5], 1), "predecessors must hold integers"),
    (lambda: path([], 0), "predecessors must not be empty"),
    (lambda: path([-9999, -9999], 1, source=0), "node 1 is not reached from node 0"),
    (lambda: path([1, 0], 0), "cycle"),
    # solve
    (lambda: solve([[1.0, np.nan], [0.0, 1.0]], [1.0, 1.0]), "A must be finite"),
    (lambda: solve([[1.0, np.inf], [0.0, 1.0]], [1.0, 1.0]), "A must be finite"),
    (lambda: solve(np.eye(2), [1.0, np.nan]), "b must be finite"),
    # The squares of 1e300 overflow, so each value is looked at; then other layouts.
    (lambda: solve([[1e300, -1e300], [np.nan, 1e300]], [1.0, 1.0]), "A must be finite"),
    (lambda: solve(np.asfortranarray([[1.0, 0.0], [np.inf, 1.0]]), [1.0, 1.0]),
     "A must be finite"),
    (lambda: solve(np.array([[1.0, 7.0, 0.0], [0.0, 7.0, -np.inf]])[:, ::2], [1.0, 1.0]),
     "A must be finite"),
    (lambda: solve(np.array([[1, None], [0, 1]], dtype=object), [1.0, 1.0]),
     "A must hold real numbers only, not None"),
    (lambda: solve(np.eye(2) * (1 + 1j), [1.0, 1.0]), "A must be real, not complex"),
    (lambda: solve(np.eye(2), [1j, 1.0]), "b must be real, not complex"),
    (lambda: solve([["1", "0"], ["0", "1"]], [1.0, 1.0]), "A must hold real numbers"),
    (lambda: solve([[1.0, 2.0]], [1.0]), "A must be a square matrix"),
    (lambda: solve(np.eye(2), [1.0, 2.0, 3.0]), "b must have shape (2,) or (2, k)"),
    (lambda: solve([[1.0, 0.0], [0.0]], [1.0, 1.0]), "A must be an array of real numbers"),
    # random
    (lambda: random.random(-1), "size must not be negative"),
    (lambda: random.random(1.5), "size must be an int or a tuple of ints"),
    (lambda: random.random("3"), "size must be an int or a tuple of ints"),
    (lambda: random.random((2, None)), "size must be an int or a tuple of ints"),
    (lambda: random.random(True), "size must be an int or a tuple of ints"),
    (lambda: random.uniform(0.0, 1j), "high must be real, not complex"),
    (lambda: random.uniform(np.nan, 1.0), "low must be finite"),
    (lambda: random.uniform(None, 1.0), "low must hold real numbers"),
    (lambda: random.uniform([0.0, 1.0], 2.0, size=3), "size (3,) does not match"),
    (lambda: random.uniform([0.0, 1.0], [1.0, 2.0, 3.0]), "do not broadcast"),
    (lambda: random.triangular(1.0, 0.0, 2.0), "left <= mode <= right"),
    (lambda: random.triangular(2.0, 2.0, 2.0), "left < right"),
    (lambda: random.triangular(0.0, 0.5, np.inf), "right must be finite"),
    (lambda: random.triangular(0.0, 0.5j, 1.0), "mode must be real, not complex"),
    # sequencing
    (lambda: sequence(P, D, rule="edd"), "rule must be one of"),
    (lambda: sequence(P, D, rule=["atrad"]), "rule must be one of"),
    (lambda: sequence(P, [1.0]), "p and d must have the same length"),
    (lambda: sequence(P, D, [1.0]), "w must have one weight per job"),
    (lambda: sequence([3.0, np.nan, 2.0], D), "p must be finite"),
    (lambda: sequence([3.0, 1j, 2.0], D), "p must be real, not complex"),
    (lambda: sequence(P, [[3.0, 1.0, 6.0]]), "d must be a 1-D array"),
    (lambda: sequence(P, D, [1, None, 1]), "w must hold real numbers only, not None"),
    (lambda: sequence(np.ones(51), np.ones(51)), "at most 50 jobs"),
    (lambda: evaluate(P, D, W, [0.5, 1, 2]), "order must hold integers"),
    (lambda: evaluate(P, D, W, [1.0, 0.0, 2.5]), "order must hold integers"),
    (lambda: evaluate(P, D, W, [True, False, True]), "order must hold integers, not booleans"),
    (lambda: evaluate(P, D, W, [0, 0, 1]), "order must be a permutation"),
    (lambda: evaluate(P, D, W, [0, 1, 3]), "order must be a permutation"),
    (lambda: evaluate(P, D, W, [-1, 0, 1]), "order must be a permutation"),
    (lambda: evaluate(P, D, W, [[0, 1, 2]]), "order must be a 1-D array"),
    (lambda: evaluate(P, D, W, [0, None, 2]), "order must hold real numbers only, not None"),
    (lambda: evaluate(P, D, W, 0), "order must be a 1-D array"),
    (lambda: evaluate([], [], None, []), "1 to 300"),
    (lambda: evaluate(P, D, [1.0, np.inf, 1.0], [0, 1, 2]), "w must be finite"),
]


@pytest.mark.parametrize("call, words", MISTAKES, ids=[m[1] for m in MISTAKES])
def test_calling_mistake_is_a_valueerror_naming_the_argument(no_export_may_run, call, words):
    with pytest.raises(ValueError) as caught:
        call()
    assert words in str(caught.value)

