"""Every picture type, at the largest sizes the library takes, as SVG and PNG."""

import struct
import xml.etree.ElementTree as ElementTree

import numpy as np
import pytest

pytest.importorskip("matplotlib")
pytest.importorskip("networkx")

import orvane  # noqa: E402
from orvane import plot  # noqa: E402


def check_png(path):
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR"
    width, height = struct.unpack(">II", data[16:24])
    assert 600 <= width <= 3000 and 300 <= height <= 6000, (width, height)
    assert len(data) > 10_000


def check_svg(path):
    root = ElementTree.parse(path).getroot()
    assert root.tag == "{http://www.w3.org/2000/svg}svg"
    assert path.stat().st_size > 10_000


def save_both(figure_function, tmp_path, name, *args, **kwargs):
    figures = [figure_function(*args, path=tmp_path / f"{name}.{ext}", **kwargs)
               for ext in ("svg", "png")]
    check_svg(tmp_path / f"{name}.svg")
    check_png(tmp_path / f"{name}.png")
    return figures[0]


def random_graph(rng, n, arcs):
    tail, head = rng.integers(0, n, arcs), rng.integers(0, n, arcs)
    keep = tail != head
    return tail[keep], head[keep], rng.integers(1, 50, keep.sum())


@pytest.mark.parametrize("n", [8, 300])
def test_gantt_marks_the_tardy_jobs(tmp_path, rng, n):
    p = rng.integers(1, 100, n).astype(float)
    d = rng.integers(0, int(p.sum()), n).astype(float)
    w = rng.integers(1, 10, n).astype(float)
    order = orvane.sequence(p, d, w, rule="weighted_dispatch")
    figure = save_both(plot.gantt, tmp_path, f"gantt{n}", p, d, order, w)
    bars = figure.axes[0].patches
    finish = np.cumsum(p[order])
    tardy = finish > d[order]
    assert len(bars) == n
    red = [tuple(bar.get_facecolor()[:3]) == tuple(int(plot.TARDY_COLOR[k:k + 2], 16) / 255
                                                    for k in (1, 3, 5)) for bar in bars]
    assert red == tardy.tolist()
    total = orvane.evaluate(p, d, w, order).weighted_tardiness
    assert f"{int(tardy.sum())} tardy, total weighted tardiness {total:.10g}" in \
        figure.axes[0].get_title()


@pytest.mark.parametrize("n, arcs", [(12, 30), (300, 1500)])
def test_shortest_path_and_spanning_trees(tmp_path, rng, n, arcs):
    tail, head, weight = random_graph(rng, n, arcs)
    edges = orvane.graph.EdgeList(tail, head, weight, n_nodes=n)
    _, pred = orvane.shortest_paths(edges, 0, return_predecessors=True)
    figure = save_both(plot.tree, tmp_path, f"sp{n}", n, tail, head, weight, pred, roots=[0])
    reached = int(np.sum(pred >= 0))
    assert f"{n} nodes, {reached} tree arcs" in figure.axes[0].get_title()
    mst = orvane.minimum_spanning_tree(edges)
    roots = np.flatnonzero(mst.predecessors < 0).tolist()
    figure = save_both(plot.tree, tmp_path, f"mst{n}", n, tail, head, weight, mst.predecessors,
                       roots=roots, directed=False)
    assert f"total weight {mst.weight}" in figure.axes[0].get_title()


@pytest.mark.parametrize("n, arcs", [(10, 30), (300, 1500)])
def test_flow_drawing(tmp_path, rng, n, arcs):
    tail, head, capacity = random_graph(rng, n, arcs)
    res = orvane.maximum_flow(orvane.graph.EdgeList(tail, head, capacity, n_nodes=n), 0, n - 1)
    figure = save_both(plot.flow, tmp_path, f"flow{n}", n, tail, head, capacity, res.arc_flow,
                       0, n - 1)
    assert figure.axes[0].get_title().startswith(f"flow {res.flow_value} from 0")


def test_objective_by_iteration_has_a_panel_per_phase(tmp_path):
    linprog = pytest.importorskip("scipy.optimize").linprog
    problem = dict(c=[-3, -5], A_ub=[[1, 0], [0, 2], [3, 2]], b_ub=[4, 12, 18], A_eq=[[1, 1]],
                   b_eq=[6], bounds=[(1, None), (0, None)])
    steps = list(orvane.simplex_steps(**problem))
    # x >= 1 is shifted out in the conversion: the steps give the objective as stated.
    figure = save_both(plot.objective_by_iteration, tmp_path, "steps", steps)
    assert len(figure.axes) == 2
    phase_one = figure.axes[0].lines[0].get_ydata()
    phase_two = figure.axes[1].lines[0].get_ydata()
    assert phase_one[-1] == 0 and phase_one[0] > 0
    assert phase_two[-1] == pytest.approx(linprog(**problem).fun)
