"""The ``orvane`` command line: one subcommand per job, on the standard files.

    orvane lp FILE.mps                     linear program (MPS, fixed or free)
    orvane lp FILE.mps --steps             ... with the tableau of every simplex step
    orvane sp FILE.gr --source S           shortest paths (DIMACS sp)
    orvane mst FILE.gr --root R            minimum spanning tree (DIMACS sp, edges undirected)
    orvane maxflow FILE.max                maximum flow (DIMACS max)
    orvane wt FILE [--rule R] [--optima F] weighted tardiness (OR-Library layout)

Each prints a short summary, or with ``--json`` the whole result as JSON;
``--output FILE`` writes the whole result to a file (JSON for ``.json``,
else text) and ``--plot FILE.svg`` or ``.png`` draws it. Nodes are numbered
from 1 on the command line and in every output, as in DIMACS files; jobs and
instances from 1, as in OR-Library files.

Exit codes: 0 solved; 1 no solution (infeasible, unbounded, iteration limit,
numerical trouble, a target not reached, a graph not connected); 2 bad input
(a malformed file, an argument out of range, a problem beyond the library's
limits or beyond the memory the process may use) or a library that cannot be
loaded. Every error is one line on stderr.
"""

import argparse
import os
import re
import sys
import time

import numpy as np

from . import io as files
from ._reports import reports_to_stderr

EXIT_SOLVED, EXIT_NO_SOLUTION, EXIT_BAD_INPUT = 0, 1, 2

LP_STATUS = {0: "optimal", 1: "iteration limit", 2: "infeasible", 3: "unbounded",
             4: "numerical difficulties"}


class BadInput(Exception):
    """A command-line argument that does not fit the file read."""


def _emit(args, result, summary):
    """Keep the summary (or JSON) for standard output; write --output."""
    args.printed = files.result_json(result) if args.json else files.result_text(summary)
    if args.output:
        files.write_result(args.output, result)


# The library prints its numerical reports on descriptor 1, where they would
# break --json: while a command runs, they go to stderr.
_reports_to_stderr = reports_to_stderr


def _name(args):
    """The file's name without its folder, for picture titles."""
    return os.path.basename(str(args.file))


def _node(value, n, what):
    if not 1 <= value <= n:
        raise BadInput(f"{what} must be a node between 1 and {n} (nodes count from 1, as in "
                       f"the file), not {value}")
    return value - 1


# ---- lp ------------------------------------------------------------------------

def _run_lp(args):
    from . import linprog
    lp = files.read_mps(args.file, format=args.format, encoding=args.encoding)
    arguments = lp.linprog_args()
    started = time.perf_counter()
    res = linprog(**arguments, method=args.method)
    seconds = time.perf_counter() - started
    m, n = lp.shape
    result = {"command": "lp", "file": str(args.file), "problem": lp.name, "rows": m,
              "columns": n, "method": args.method, "status": LP_STATUS[res.status],
              "status_code": res.status, "message": res.message, "iterations": res.nit,
              "seconds": round(seconds, 3)}
    summary = {"problem": f"{lp.name or '(no name)'}: {m} rows, {n} columns ({args.file})",
               "status": LP_STATUS[res.status]}
    if lp.binary:
        note = (f"{len(lp.binary)} BV columns solved as 0 <= x <= 1 (the linear relaxation)")
        result["note"] = summary["note"] = note
    if res.status == 0:
        value = res.fun + lp.objective_constant
        result.update(objective=value, cx=res.fun, objective_constant=lp.objective_constant,
                      x=dict(zip(lp.column_names, res.x.tolist())))
        summary["objective"] = f"{value:.12g}"
        if lp.objective_constant:
            summary["objective"] = (f"{value:.12g} (c @ x = {res.fun:.12g}, constant "
                                    f"{lp.objective_constant:.12g} from the objective row's RHS)")
        nonzero = int(np.count_nonzero(np.abs(res.x) > 1e-12))
        summary["solution"] = f"{nonzero} of {n} variables nonzero"
        _lp_duals(lp, res, result, summary)
    else:
        summary["message"] = res.message
    summary["iterations"] = f"{res.nit} ({seconds:.2f} s)"
    if args.plot:
        try:
            _plot_lp(args, lp, arguments)
            summary["picture"] = str(args.plot)
        except ValueError as error:  # bounds that cross: there are no steps to draw
            summary["picture"] = f"none ({error})"
    steps = _lp_steps(args, lp, arguments, result, summary)
    _emit(args, result, summary)
    if steps and not args.json:
        args.printed += "\n" + "\n\n".join(str(step) for step in steps) + "\n"
    return EXIT_SOLVED if res.status == 0 else EXIT_NO_SOLUTION


# Rows of the text summary's table of marginals, the largest first.
DUALS_SHOWN = 20


def _row_marginals(lp, res):
    """Each MPS row's marginal (d objective / d its right-hand side) and activity (A x).

    ``linprog_args`` gives each row that is not an equality one ``A_ub`` row per finite
    side, the upper side first and the lower side negated; a row's marginal is the sum of
    its sides' (at most one is not 0)."""
    equal = lp.row_lower == lp.row_upper
    rows = np.flatnonzero(~equal)
    upper = np.isfinite(lp.row_upper[rows])
    lower = np.isfinite(lp.row_lower[rows])
    first = np.cumsum(upper.astype(int) + lower) - upper - lower  # of each row's sides
    marginal = np.zeros(len(lp.row_names))
    y_ub = res.ineqlin.marginals
    marginal[rows[upper]] += y_ub[first[upper]]
    marginal[rows[lower]] -= y_ub[(first + upper)[lower]]
    marginal[equal] = res.eqlin.marginals
    return marginal, lp.A @ res.x


def _lp_duals(lp, res, result, summary):
    """The marginals: scipy's four blocks and, by name, each row's and column's."""
    marginal, activity = _row_marginals(lp, res)
    reduced = res.lower.marginals + res.upper.marginals
    result["marginals"] = {key: {"marginals": res[key].marginals.tolist(),
                                 "residual": res[key].residual.tolist()}
                           for key in ("ineqlin", "eqlin", "lower", "upper")}
    result["row_duals"] = {name: {"marginal": float(y), "activity": float(a)}
                           for name, y, a in zip(lp.row_names, marginal, activity)}
    result["reduced_costs"] = dict(zip(lp.column_names, reduced.tolist()))
    binding = np.flatnonzero(marginal)
    order = binding[np.argsort(-np.abs(marginal[binding]), kind="stable")]
    summary["duals"] = (f"{binding.size} of {len(lp.row_names)} rows with a non-zero "
                        f"marginal, {int(np.count_nonzero(reduced))} of "
                        f"{len(lp.column_names)} columns with a non-zero reduced cost")
    if order.size:
        shown = order[:DUALS_SHOWN]
        summary["marginals"] = [{"row": lp.row_names[i], "marginal": float(marginal[i]),
                                     "activity": float(activity[i])} for i in shown]
        if order.size > shown.size:
            summary["marginals"].append({"row": f"({order.size - shown.size} more)",
                                             "marginal": None, "activity": None})


def _lp_steps(args, lp, arguments, result, summary):
    """--steps: every tableau of the exact two-phase method, after the summary (or as
    "steps" in the JSON)."""
    if args.steps is None:
        return []
    from . import simplex_steps
    try:
        steps = list(simplex_steps(**arguments, maxiter=args.steps, names=lp.column_names))
    except ValueError as error:  # bounds that cross: there are no steps to show
        summary["steps"] = f"none ({error})"
        return []
    summary["steps"] = f"{len(steps)}, the last one {steps[-1].action}"
    result["steps"] = [step.as_dict() for step in steps]
    return steps


def _plot_lp(args, lp, arguments):
    from . import plot, simplex_steps
    # The exact steps of the exports, without the safeguards of linprog: the
    # picture shows the method as it is (it may stop early on a hard problem).
    steps = list(simplex_steps(**arguments, maxiter=args.plot_steps))
    plot.objective_by_iteration(steps, path=args.plot,
                                title=f"{lp.name or _name(args)}: objective by simplex step")


# ---- graphs --------------------------------------------------------------------

def _read_graph(args, kind):
    graph = files.read_dimacs(args.file, kind=kind)
    from .graph import EdgeList
    return graph, EdgeList(graph.tail, graph.head, graph.value, n_nodes=graph.n)


def _run_sp(args):
    from . import path, shortest_paths
    graph, edges = _read_graph(args, "sp")
    source = _node(args.source, graph.n, "--source")
    target = _node(args.target, graph.n, "--target") if args.target is not None else None
    dist, pred = shortest_paths(edges, source, return_predecessors=True)
    reached = np.isfinite(dist)
    result = {"command": "sp", "file": str(args.file), "nodes": graph.n,
              "arcs": int(graph.tail.size), "source": source + 1,
              "reached": int(reached.sum()),
              "distance": [float(x) if np.isfinite(x) else None for x in dist],
              "predecessor": [int(p) + 1 if p >= 0 else None for p in pred],
              "note": "nodes count from 1; distance and predecessor are listed for nodes 1..n"}
    summary = {"graph": f"{graph.n} nodes, {graph.tail.size} arcs ({args.file})",
               "source": source + 1, "reached": f"{int(reached.sum())} of {graph.n} nodes"}
    if reached.sum() > 1:
        far = int(np.argmax(np.where(reached, dist, -1)))
        summary["farthest"] = f"node {far + 1} at distance {dist[far]:.10g}"
    status = EXIT_SOLVED
    if target is not None:
        result["target"] = target + 1
        if reached[target]:
            route = [int(v) + 1 for v in path(pred, target)]
            result["path"] = route
            summary["target"] = f"node {target + 1} at distance {dist[target]:.10g}"
            summary["path"] = " -> ".join(map(str, route))
        else:
            result["path"] = None
            summary["target"] = f"node {target + 1} is not reachable from {source + 1}"
            status = EXIT_NO_SOLUTION
    if args.plot:
        from . import plot
        plot.tree(graph.n, graph.tail, graph.head, graph.value, pred, roots=[source],
                  path=args.plot, number_from=1,
                  title=f"shortest-path tree from node {source + 1} of {_name(args)}")
        summary["picture"] = str(args.plot)
    _emit(args, result, summary)
    return status


def _reroot(parent, root):
    """Turn the tree holding ``root`` around so that ``root`` is its root."""
    parent = parent.copy()
    previous, v = -1, root
    while v >= 0:
        up = parent[v]
        parent[v] = previous
        previous, v = v, up
    return parent


def _run_mst(args):
    from . import minimum_spanning_tree
    graph, edges = _read_graph(args, "sp")
    root = _node(args.root, graph.n, "--root")
    tree = minimum_spanning_tree(edges)
    parent = _reroot(np.where(tree.predecessors >= 0, tree.predecessors, -1), root)
    roots = [v for v in range(graph.n) if parent[v] < 0]
    weight = {frozenset((int(u), int(v))): int(w) for u, v, w in tree.edges}
    result = {"command": "mst", "file": str(args.file), "nodes": graph.n,
              "arcs": int(graph.tail.size), "root": root + 1, "weight": tree.weight,
              "components": len(roots),
              "parent": [int(p) + 1 if p >= 0 else None for p in parent],
              "edges": [[int(parent[v]) + 1, v + 1, weight[frozenset((int(parent[v]), v))]]
                        for v in range(graph.n) if parent[v] >= 0]}
    connected = len(roots) == 1
    summary = {"graph": f"{graph.n} nodes, {graph.tail.size} arcs as undirected edges "
                        f"({args.file})",
               "root": root + 1,
               "weight": tree.weight if connected else
               f"{tree.weight} (a spanning forest: the graph has {len(roots)} components, so "
               "no spanning tree exists)",
               "edges": len(tree.edges)}
    if args.plot:
        from . import plot
        plot.tree(graph.n, graph.tail, graph.head, graph.value, parent, roots=roots,
                  directed=False, path=args.plot, number_from=1,
                  title=f"minimum spanning {'tree' if connected else 'forest'} "
                  f"of {_name(args)}")
        summary["picture"] = str(args.plot)
    _emit(args, result, summary)
    return EXIT_SOLVED if connected else EXIT_NO_SOLUTION


def _run_maxflow(args):
    from . import maximum_flow
    graph, edges = _read_graph(args, "max")
    res = maximum_flow(edges, graph.source, graph.sink)
    result = {"command": "maxflow", "file": str(args.file), "nodes": graph.n,
              "arcs": int(graph.tail.size), "source": graph.source + 1, "sink": graph.sink + 1,
              "flow_value": res.flow_value, "arc_flow": res.arc_flow.tolist()}
    carrying = int(np.count_nonzero(res.arc_flow))
    summary = {"graph": f"{graph.n} nodes, {graph.tail.size} arcs ({args.file})",
               "source": graph.source + 1, "sink": graph.sink + 1,
               "flow value": res.flow_value,
               "arcs with flow": f"{carrying} of {graph.tail.size}"}
    if args.plot:
        from . import plot
        plot.flow(graph.n, graph.tail, graph.head, graph.value, res.arc_flow, graph.source,
                  graph.sink, path=args.plot, number_from=1,
                  title=f"maximum flow of {_name(args)}")
        summary["picture"] = str(args.plot)
    _emit(args, result, summary)
    return EXIT_SOLVED


# ---- weighted tardiness ------------------------------------------------------------

_INSTANCE_PART = re.compile(r"([0-9]+)(?:-([0-9]+))?")


def _instance_ranges(text):
    """'3', '1-10' or '1,5,7-9' -> [(first, last)], numbers from 1, as written.

    Only the syntax is checked here, before the file is read; the ranges stay
    pairs, so that no range, however wide, becomes a list of its members.
    """
    ranges = []
    for part in text.split(","):
        match = _INSTANCE_PART.fullmatch(part)
        if not match:
            raise BadInput(f"--instances takes numbers and ranges such as 1-10,15, not {text!r}")
        if max(len(group.lstrip("0")) for group in match.groups("")) > 18:
            raise BadInput(f"--instances: {part} lies beyond any file's instances")
        first = int(match.group(1))
        last = int(match.group(2)) if match.group(2) is not None else first
        if first > last:
            raise BadInput(f"--instances: the range {part} is empty (write it as "
                           f"{last}-{first})")
        ranges.append((first, last))
    return ranges


def _instance_numbers(ranges, count):
    """The 0-based instances of ``ranges`` once the file's count is known."""
    for first, last in ranges:
        if first < 1 or last > count:
            raise BadInput(f"--instances must lie between 1 and {count}, not "
                           f"{first if first == last else f'{first}-{last}'}")
    return [k - 1 for first, last in ranges for k in range(first, last + 1)]


def _progress(items):
    """A progress bar on stderr for runs of several instances, only on a terminal
    (tqdm's disable=None), and none without tqdm."""
    try:
        from tqdm import tqdm
    except ImportError:
        return items
    return tqdm(items, desc="instances", unit="inst", file=sys.stderr,
                disable=None if len(items) > 1 else True)


def _run_wt(args):
    from . import evaluate, sequence
    from .sequencing import ATRAD_MAX_JOBS, EVALUATE_MAX_JOBS, RULES
    ranges = _instance_ranges(args.instances) if args.instances else None
    instances = files.read_wt(args.file, n=args.jobs)
    jobs = instances[0].p.size
    if jobs > EVALUATE_MAX_JOBS:
        raise BadInput(f"{args.file}: instances of {jobs} jobs; the library evaluates at most "
                       f"{EVALUATE_MAX_JOBS} (give --jobs if the file name misstates it)")
    optima = files.read_wt_values(args.optima) if args.optima else None
    if optima is not None and len(optima) < len(instances):
        raise BadInput(f"{args.optima} lists {len(optima)} values for {len(instances)} instances")
    chosen = (_instance_numbers(ranges, len(instances)) if ranges
              else list(range(len(instances))))
    rules = list(RULES) if args.rule == "all" else [args.rule]
    skipped = []
    if jobs > ATRAD_MAX_JOBS and "atrad" in rules:
        if args.rule == "atrad":
            raise BadInput(f"rule atrad takes at most {ATRAD_MAX_JOBS} jobs; these instances "
                           f"have {jobs}")
        rules.remove("atrad")
        skipped.append(f"atrad (at most {ATRAD_MAX_JOBS} jobs; these have {jobs})")

    rows, orders = [], {}
    for k in _progress(chosen):
        inst = instances[k]
        row = {"instance": k + 1}
        for rule in rules:
            order = sequence(inst.p, inst.d, inst.w, rule=rule)
            row[rule] = int(round(evaluate(inst.p, inst.d, inst.w, order).weighted_tardiness))
            orders[(k, rule)] = order
        if optima is not None:
            row["optimum"] = int(optima[k])
        rows.append(row)

    table = []
    for rule in rules:
        values = np.array([row[rule] for row in rows], dtype=float)
        line = {"rule": rule, "mean": float(values.mean())}
        if optima is not None:
            best = np.array([row["optimum"] for row in rows], dtype=float)
            gap = values - best
            positive = best > 0
            line.update(mean_gap=float(gap.mean()),
                        mean_gap_percent=float(np.mean(100 * gap[positive] / best[positive]))
                        if positive.any() else None,
                        optima_hit=int(np.sum(gap == 0)),
                        below_listed=int(np.sum(gap < 0)))
        table.append(line)
    result = {"command": "wt", "file": str(args.file), "jobs": jobs, "instances": len(rows),
              "optima": str(args.optima) if args.optima else None, "rules": table,
              "skipped": skipped, "values": rows}
    summary = {"file": f"{args.file}: {len(rows)} instance{'s' * (len(rows) > 1)} of {jobs} "
                       "jobs"}
    if optima is not None:
        summary["optima"] = f"{args.optima} (gap = rule's value - listed value; % over the " \
                            f"{int(sum(r['optimum'] > 0 for r in rows))} instances with a " \
                            "positive optimum)"
    if skipped:
        summary["skipped"] = "; ".join(skipped)
    summary["rules"] = [{("value" if k == "mean" and len(rows) == 1 else k):
                         (round(v, 3) if isinstance(v, float) else v) for k, v in line.items()}
                        for line in table]
    if len(rows) == 1:
        k = rows[0]["instance"] - 1
        summary["order"] = {rule: " ".join(str(j + 1) for j in orders[(k, rule)])
                            for rule in rules}
        result["order"] = {rule: [int(j) + 1 for j in orders[(k, rule)]] for rule in rules}
    if args.plot:
        from . import plot
        first = rows[0]
        rule = min(rules, key=lambda r: first[r])
        inst = instances[first["instance"] - 1]
        plot.gantt(inst.p, inst.d, orders[(first["instance"] - 1, rule)], inst.w,
                   path=args.plot, number_from=1,
                   title=f"{_name(args)}, instance {first['instance']}, rule {rule}")
        summary["picture"] = f"{args.plot} (instance {first['instance']}, rule {rule})"
    _emit(args, result, summary)
    return EXIT_SOLVED


# ---- the parser -------------------------------------------------------------------

def _whole_number(text):
    """An argument in ASCII digits (int() would also take '1_0' and other scripts' digits)."""
    if not re.fullmatch(r"[+-]?[0-9]+", text):
        raise argparse.ArgumentTypeError(f"expected an integer in ASCII digits, not {text!r}")
    return int(text)


def _positive(text):
    value = _whole_number(text)
    if value < 1:
        raise argparse.ArgumentTypeError(f"expected 1 or more, not {text!r}")
    return value


def _parser():
    parser = argparse.ArgumentParser(
        prog="orvane", description="Solve problems held in standard files with the Orvane "
        "library.", epilog="Exit codes: 0 solved, 1 no solution, 2 bad input.")
    commands = parser.add_subparsers(dest="command", required=True, metavar="COMMAND")

    def command(name, help_text, file_help):
        sub = commands.add_parser(name, help=help_text, description=help_text)
        sub.add_argument("file", metavar="FILE", help=file_help)
        sub.add_argument("--json", action="store_true", help="print the whole result as JSON")
        sub.add_argument("-o", "--output", metavar="FILE",
                         help="write the whole result to FILE (JSON for .json, else text)")
        sub.add_argument("--plot", metavar="FILE", help="draw the result (.svg or .png)")
        return sub

    lp = command("lp", "solve a linear program (minimise)", "an MPS file, fixed or free")
    lp.add_argument("--format", choices=("auto", "fixed", "free"), default="auto",
                    help="MPS flavour (default: fixed when every line keeps to its columns)")
    lp.add_argument("--method", choices=("two-phase", "big-m"), default="two-phase")
    lp.add_argument("--encoding", default="utf-8", metavar="NAME",
                    help="how the file's bytes become names: utf-8 (default) or latin-1")
    lp.add_argument("--plot-steps", type=_positive, default=5000, metavar="N",
                    help="most IterSimplex2 calls drawn by --plot (default 5000)")
    lp.add_argument("--steps", type=int, nargs="?", const=1000, metavar="N",
                    help="show the tableau of every simplex step, as on the board "
                         "(at most N steps, default 1000)")
    lp.set_defaults(run=_run_lp)

    sp = command("sp", "shortest paths from a source", "a DIMACS shortest-path file (p sp)")
    sp.add_argument("--source", type=_whole_number, required=True, metavar="S",
                    help="start node, from 1")
    sp.add_argument("--target", type=_whole_number, metavar="T", help="report the path to T")
    sp.set_defaults(run=_run_sp)

    mst = command("mst", "minimum spanning tree (arcs taken as undirected edges)",
                  "a DIMACS shortest-path file (p sp)")
    mst.add_argument("--root", type=_whole_number, default=1, metavar="R",
                     help="node the tree hangs from, from 1 (default 1)")
    mst.set_defaults(run=_run_mst)

    flow = command("maxflow", "maximum flow from the file's source to its sink",
                   "a DIMACS maximum-flow file (p max)")
    flow.set_defaults(run=_run_maxflow)

    wt = command("wt", "single-machine total weighted tardiness by the library's rules",
                 "instances in the OR-Library layout (wt40.txt, ...)")
    wt.add_argument("--rule", default="atrad",
                    choices=("atrad", "weighted_dispatch", "critical_ratio", "all"))
    wt.add_argument("--optima", metavar="FILE",
                    help="optimal or best-known values, one a line (wtopt40.txt, ...)")
    wt.add_argument("--jobs", type=_positive, metavar="N",
                    help="jobs per instance (default: from the file name, wtN...)")
    wt.add_argument("--instances", metavar="LIST",
                    help="instances to run, from 1: 5, 1-10, 1,4,7 (default all); "
                         "--plot draws the first")
    wt.set_defaults(run=_run_wt)
    return parser


def _refuse(args, message):
    """Exit 2 with one line on stderr."""
    print(f"orvane {args.command}: " + " ".join(str(message).split("\n")), file=sys.stderr)
    return EXIT_BAD_INPUT


def main(argv=None):
    """Run the command line; returns the exit code."""
    args = _parser().parse_args(argv)
    args.printed = ""
    try:
        with _reports_to_stderr():
            code = args.run(args)
    except (files.FormatError, BadInput, OSError) as error:
        return _refuse(args, error)
    except ValueError as error:  # the data read break a limit of the library
        return _refuse(args, f"{args.file}: {error}")
    except ImportError as error:  # --plot without matplotlib or networkx
        return _refuse(args, f"{error} (Debian: python3-matplotlib, python3-networkx)")
    except MemoryError as error:
        # The problem is too large for the memory this process may use.
        return _refuse(args, f"out of memory ({str(error) or 'no detail'})")
    sys.stdout.write(args.printed)
    sys.stdout.flush()
    return code


if __name__ == "__main__":
    sys.exit(main())
