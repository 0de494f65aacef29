"""Pictures of results: Gantt charts, trees and flows drawn on the graph, and the
objective of a simplex solve by iteration.

Each function returns a matplotlib ``Figure`` and, given ``path``, saves it
(the extension chooses the format: ``.svg``, ``.png``, ``.pdf``). Figures are
made without pyplot, on the Agg canvas, so nothing changes the caller's
matplotlib backend and no window opens. Sizes grow with the data so that the
largest inputs the library takes (300 jobs, 300 nodes) stay legible: rows
keep a minimum height, and labels are thinned or left out where they would
overlap.

matplotlib is needed for every function here and networkx for the graph
drawings (Debian: ``python3-matplotlib``, ``python3-networkx``).
"""

import numpy as np

__all__ = ["gantt", "tree", "flow", "objective_by_iteration"]

TARDY_COLOR = "#d62728"
ON_TIME_COLOR = "#1f77b4"
TREE_COLOR = "#1f77b4"
FAINT = "#c8c8c8"


def _figure(width, height):
    from matplotlib.figure import Figure
    from matplotlib.backends.backend_agg import FigureCanvasAgg

    figure = Figure(figsize=(width, height), layout="constrained")
    FigureCanvasAgg(figure)
    return figure


def _save(figure, path):
    if path is not None:
        figure.savefig(path, dpi=150)
    return figure


def _thin_ticks(count, most=40):
    """Every k-th position, so that at most ``most`` tick labels show."""
    step = max(1, int(np.ceil(count / most)))
    return np.arange(0, count, step)


def gantt(p, d, order, w=None, path=None, title=None, time_unit="time units", number_from=0):
    """Gantt chart of one machine: one row per job in processing order.

    Each job is a bar from its start to its completion; its due date is a black
    tick on its row; tardy jobs are red, the rest blue, and a faint red line
    joins a tardy job's due date to its completion. With weights, the
    title gives the total weighted tardiness.

    Parameters
    ----------
    p, d : array_like, shape (n,)
        Processing times and due dates by job (0-based).
    order : array_like of int, shape (n,)
        The jobs in processing order.
    w : array_like, optional
        Weights by job, for the total in the title.
    path : str or path-like, optional
        Where to save the picture.
    title : str, optional
    time_unit : str, optional
        Unit of the time axis, for its label.
    number_from : int, optional
        Number of the first job in the labels (1 to match OR-Library files).

    Returns
    -------
    matplotlib.figure.Figure
    """
    p = np.asarray(p, dtype=float)
    d = np.asarray(d, dtype=float)
    order = np.asarray(order, dtype=int)
    n = order.size
    finish = np.cumsum(p[order])
    start = finish - p[order]
    tardy = finish > d[order]
    figure = _figure(11 if n > 100 else 10, min(16, 1.6 + 0.12 * max(n, 10)))
    ax = figure.add_subplot()
    rows = np.arange(n)
    ax.barh(rows, p[order], left=start, height=0.8,
            color=np.where(tardy, TARDY_COLOR, ON_TIME_COLOR), edgecolor="none")
    # A tardy job's lateness: a thin line from its due date to its completion,
    # which ties the tick to its bar when rows are dense.
    ax.hlines(rows[tardy], d[order][tardy], finish[tardy], color=TARDY_COLOR, alpha=0.45,
              linewidth=1 if n > 100 else 2)
    ax.scatter(d[order], rows, marker="|", color="black", s=max(20, 120 - n / 3), linewidths=1,
               zorder=3)
    ticks = _thin_ticks(n)
    ax.set_yticks(ticks, [str(j + number_from) for j in order[ticks]],
                  fontsize=8 if n > 20 else 10)
    ax.set_ylim(n - 0.4, -0.6)
    ax.set_xlim(0, max(finish[-1] if n else 1, d.max() if n else 1) * 1.02)
    ax.set_xlabel(f"time ({time_unit})")
    ax.set_ylabel("job (in processing order)")
    from matplotlib.patches import Patch
    from matplotlib.lines import Line2D
    ax.legend(handles=[Patch(color=ON_TIME_COLOR, label="on time"),
                       Patch(color=TARDY_COLOR, label="tardy"),
                       Line2D([], [], color="black", marker="|", linestyle="none",
                              markersize=10, label="due date")],
              loc="lower left" if n > 5 else "best", fontsize=9)
    summary = f"{n} jobs, {int(tardy.sum())} tardy"
    if w is not None:
        w = np.asarray(w, dtype=float)
        total = float(np.sum(w[order] * np.maximum(finish - d[order], 0)))
        summary += f", total weighted tardiness {total:.10g}"
    ax.set_title(f"{title}\n{summary}" if title else summary)
    ax.grid(axis="x", color="#e0e0e0")
    ax.set_axisbelow(True)
    return _save(figure, path)


def _tree_positions(n, parent, roots):
    """A tidy layout of a forest: x is the depth, leaves take consecutive rows in
    depth-first order, and a parent sits at the middle of its children."""
    children = [[] for _ in range(n)]
    for v in range(n):
        if parent[v] >= 0:
            children[parent[v]].append(v)
    x = np.zeros(n)
    y = np.zeros(n)
    next_row = 0.0
    for root in roots:
        # Iterative post-order walk: no recursion limit at 300 nodes in a path.
        stack = [(root, 0, False)]
        while stack:
            v, depth, expanded = stack.pop()
            x[v] = depth
            if not children[v]:
                y[v] = next_row
                next_row += 1
            elif not expanded:
                stack.append((v, depth, True))
                stack += [(c, depth + 1, False) for c in reversed(children[v])]
            else:
                y[v] = (y[children[v][0]] + y[children[v][-1]]) / 2
        next_row += 0.5  # a gap between the trees of a forest
    return {v: (x[v], -y[v]) for v in range(n)}, next_row


def tree(n, tails, heads, weights, parent, roots=(0,), directed=True, path=None, title=None,
         weight_name="weight", draw_other_arcs=None, number_from=0):
    """A shortest-path tree or spanning tree drawn on its graph.

    The tree is laid out from its roots (left) to its leaves (right), so it
    never crosses itself; tree arcs are blue, the graph's other arcs faint
    grey. Nodes are labelled up to 60 nodes, weights up to 30.

    Parameters
    ----------
    n : int
        Number of nodes.
    tails, heads, weights : array_like, shape (arcs,)
        The graph's arcs, 0-based.
    parent : array_like of int, shape (n,)
        Each node's parent in the tree, negative (-9999, -1) for roots and
        unreached nodes.
    roots : sequence of int
        The tree roots (the source; for a forest, one per component).
    directed : bool, optional
        False for a spanning tree, whose edges may use an arc either way.
    path : str or path-like, optional
    title : str, optional
    weight_name : str, optional
        What the arc values are, for the caption.
    draw_other_arcs : bool, optional
        Draw the arcs outside the tree; by default when there are at most 1500.
    number_from : int, optional
        Number of node 0 in the labels and caption (1 to match DIMACS files).

    Returns
    -------
    matplotlib.figure.Figure
    """
    import networkx as nx

    parent = np.asarray(parent, dtype=int)
    tails = np.asarray(tails, dtype=int)
    heads = np.asarray(heads, dtype=int)
    weights = np.asarray(weights)
    roots = [int(r) for r in roots]
    in_tree = [v for v in range(n) if parent[v] >= 0 or v in roots]
    unreached = [v for v in range(n) if v not in set(in_tree)]
    positions, rows = _tree_positions(n, np.where(np.isin(np.arange(n), roots), -1, parent), roots)
    depth = max((positions[v][0] for v in in_tree), default=0)
    # Unreached nodes stand in a column of their own, right of the deepest level.
    for k, v in enumerate(unreached):
        positions[v] = (depth + 1.5, -k * max(rows, 1) / max(len(unreached), 1))
    graph = nx.DiGraph()
    graph.add_nodes_from(range(n))
    tree_edges = [(int(parent[v]), v) for v in range(n) if parent[v] >= 0 and v not in roots]
    # The arc a tree uses between two nodes is the lightest one (in either
    # direction when the graph is undirected).
    weight_of = {}
    for u, v, value in zip(tails.tolist(), heads.tolist(), weights.tolist()):
        for key in ((u, v),) if directed else ((u, v), (v, u)):
            weight_of[key] = min(value, weight_of.get(key, value))
    other = list({(u, v) for u, v in zip(tails.tolist(), heads.tolist())} - set(tree_edges)
                 - {(v, u) for u, v in tree_edges})
    if draw_other_arcs is None:
        draw_other_arcs = len(other) <= 1500
    levels = int(depth) + 1 + (1 if unreached else 0)
    # Rows of leaves need room for a labelled node when labels are drawn.
    figure = _figure(min(16, 3 + 1.3 * levels),
                     min(40, 1.5 + (0.42 if n <= 60 else 0.13) * max(rows, 8)))
    ax = figure.add_subplot()
    node_size = 200 if n <= 60 else max(12, 60 - n / 6)
    if draw_other_arcs and other:
        nx.draw_networkx_edges(graph, positions, edgelist=other, ax=ax, edge_color=FAINT,
                               width=0.5, arrows=False, node_size=node_size)
    nx.draw_networkx_edges(graph, positions, edgelist=tree_edges, ax=ax, edge_color=TREE_COLOR,
                           width=1.6, arrows=n <= 60, arrowsize=10, node_size=node_size)
    colors = ["white" if v in unreached else TREE_COLOR for v in range(n)]
    nx.draw_networkx_nodes(graph, positions, ax=ax, node_size=node_size, node_color=colors,
                           edgecolors="black", linewidths=0.5)
    # Roots drawn larger: at 300 nodes a node is a dot, and the root must stand out.
    nx.draw_networkx_nodes(graph, positions, nodelist=roots, ax=ax, node_color="#ff7f0e",
                           node_size=max(node_size, 90), edgecolors="black", linewidths=0.8)
    if n <= 60:
        nx.draw_networkx_labels(graph, positions, ax=ax, font_size=8, font_color="black",
                                labels={v: str(v + number_from) for v in range(n)})
    if n <= 30:
        nx.draw_networkx_edge_labels(graph, positions, ax=ax, font_size=7,
                                     edge_labels={e: weight_of.get(e, "") for e in tree_edges})
    ax.set_axis_off()
    total = sum(weight_of.get(e, 0) for e in tree_edges)
    caption = (f"{n} nodes, {len(tree_edges)} tree arcs, total {weight_name} {total:.10g}; "
               f"root{'s' if len(roots) > 1 else ''} "
               f"{', '.join(str(r + number_from) for r in roots[:5])}"
               f"{'...' if len(roots) > 5 else ''} (orange)")
    if unreached:
        caption += f"; {len(unreached)} unreached (white, right)"
    if other and not draw_other_arcs:
        caption += f"; {len(other)} other arcs not drawn"
    ax.set_title(f"{title}\n{caption}" if title else caption, fontsize=12)
    return _save(figure, path)


def flow(n, tails, heads, capacity, arc_flow, source, sink, path=None, title=None,
         number_from=0):
    """A flow drawn on its network: arc widths by flow, from source (left) to sink.

    Nodes stand in columns by their breadth-first distance from the source
    over the arcs; the sink gets the last column. Arcs carrying flow are blue
    with a width proportional to their flow; the others are faint grey (left
    out when there are more than 1500). Flow values are written on the arcs
    up to 30 nodes.

    Parameters
    ----------
    n : int
    tails, heads, capacity, arc_flow : array_like, shape (arcs,)
    source, sink : int
    path : str or path-like, optional
    title : str, optional
    number_from : int, optional
        Number of node 0 in the labels and caption (1 to match DIMACS files).

    Returns
    -------
    matplotlib.figure.Figure
    """
    import networkx as nx

    tails = np.asarray(tails, dtype=int)
    heads = np.asarray(heads, dtype=int)
    capacity = np.asarray(capacity, dtype=float)
    arc_flow = np.asarray(arc_flow, dtype=float)
    graph = nx.DiGraph()
    graph.add_nodes_from(range(n))
    graph.add_edges_from(zip(tails.tolist(), heads.tolist()))
    distance = nx.single_source_shortest_path_length(graph, source)
    last = max(distance.values()) + 1
    for v in range(n):
        graph.nodes[v]["layer"] = distance.get(v, last + 1)
    graph.nodes[sink]["layer"] = max(last, graph.nodes[sink]["layer"])
    positions = nx.multipartite_layout(graph, subset_key="layer")
    layers = {}
    for v in range(n):
        layers.setdefault(graph.nodes[v]["layer"], []).append(v)
    widest = max(len(group) for group in layers.values())
    figure = _figure(min(16, 3 + 1.6 * len(layers)),
                     min(30, 2 + (0.55 if n <= 60 else 0.1) * max(widest, 8)))
    ax = figure.add_subplot()
    node_size = 220 if n <= 40 else max(12, 60 - n / 6)
    carrying = arc_flow > 0
    idle = [(u, v) for u, v, c in zip(tails, heads, carrying) if not c and u != v]
    if idle and len(idle) <= 1500:
        nx.draw_networkx_edges(graph, positions, edgelist=idle, ax=ax, edge_color=FAINT,
                               width=0.4, arrows=False, node_size=node_size)
    used = [(int(u), int(v)) for u, v, c in zip(tails, heads, carrying) if c]
    top = arc_flow.max() if arc_flow.size and arc_flow.max() > 0 else 1.0
    widths = [0.6 + 5.0 * f / top for f in arc_flow[carrying]]
    nx.draw_networkx_edges(graph, positions, edgelist=used, ax=ax, edge_color=TREE_COLOR,
                           width=widths, arrows=n <= 60, arrowsize=10, node_size=node_size,
                           alpha=0.8)
    nx.draw_networkx_nodes(graph, positions, ax=ax, node_size=node_size, node_color="white",
                           edgecolors="black", linewidths=0.5)
    nx.draw_networkx_nodes(graph, positions, nodelist=[source, sink], ax=ax,
                           node_color=["#2ca02c", "#ff7f0e"], node_size=max(node_size, 90),
                           edgecolors="black", linewidths=0.8)
    if n <= 60:
        nx.draw_networkx_labels(graph, positions, ax=ax, font_size=8,
                                labels={v: str(v + number_from) for v in range(n)})
    if n <= 30:
        labels = {}
        for u, v, f, c in zip(tails.tolist(), heads.tolist(), arc_flow.tolist(),
                              capacity.tolist()):
            if f > 0:
                labels[(u, v)] = f"{f:g}/{c:g}"
        nx.draw_networkx_edge_labels(graph, positions, edge_labels=labels, ax=ax, font_size=7)
    value = float(arc_flow[tails == source].sum() - arc_flow[heads == source].sum())
    caption = (f"flow {value:.10g} from {source + number_from} (green) to {sink + number_from} "
               f"(orange); {n} nodes, "
               f"{int(carrying.sum())} of {tails.size} arcs carry flow; width by flow")
    if idle and len(idle) > 1500:
        caption += f"; {len(idle)} idle arcs not drawn"
    ax.set_title(f"{title}\n{caption}" if title else caption, fontsize=12)
    ax.set_axis_off()
    return _save(figure, path)


def objective_by_iteration(steps, path=None, title=None):
    """The objective of each step of :func:`orvane.simplex_steps`.

    Phase one (``w``, the sum of the artificial variables, driven to 0) and
    phase two (the problem's objective ``z``, minimised or maximised as
    stated) are drawn on two axes, one above the other, since their scales
    have nothing in common.

    Parameters
    ----------
    steps : iterable of SimplexStep
    path : str or path-like, optional
    title : str, optional

    Returns
    -------
    matplotlib.figure.Figure
    """
    steps = list(steps)
    # A singular basis has no tableau and no objective.
    drawn = [s for s in steps if s.objective is not None]
    calls = np.array([s.call for s in drawn])
    values = np.array([s.objective for s in drawn])
    one = np.array([s.phase == "phase one" for s in drawn], dtype=bool)
    two = ~one
    panels = [k for k, mask in (("one", one), ("two", two)) if mask.any()]
    figure = _figure(8, 2.6 * max(len(panels), 1) + 0.6)
    axes = figure.subplots(max(len(panels), 1), 1, sharex=True, squeeze=False)[:, 0]
    for ax, which in zip(axes, panels):
        mask = one if which == "one" else two
        ax.plot(calls[mask], values[mask], color="#ff7f0e" if which == "one" else TREE_COLOR,
                marker="." if mask.sum() < 200 else None)
        ax.set_ylabel("phase one:\nw, sum of artificials" if which == "one"
                      else f"phase two:\nobjective z ({drawn[-1].sense})")
        ax.grid(color="#e0e0e0")
    axes[-1].set_xlabel("simplex step")
    last = steps[-1] if steps else None
    caption = f"{len(steps)} steps" + (f", the last one {last.action}" if last else "")
    axes[0].set_title(f"{title}\n{caption}" if title else caption)
    return _save(figure, path)
