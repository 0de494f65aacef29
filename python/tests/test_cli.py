"""The command line on the shared Netlib and OR-Library data and on DIMACS files made
here, checked against known values and peers; its exit codes and outputs."""

import json
import os
import subprocess
import sys

import numpy as np
import pytest

from conftest import PACKAGE_DIR
from orvane.cli import main
from orvane.io import DimacsGraph, LinearProgram, write_dimacs, write_mps
from shared_data import netlib_table, shared_data


def run(capfd, *argv):
    """(exit code, stdout, stderr) of one in-process run."""
    capfd.readouterr()  # drop what fixtures printed (the seed)
    code = main([str(a) for a in argv])
    out, err = capfd.readouterr()
    return code, out, err


def run_json(capfd, *argv):
    code, out, err = run(capfd, *argv, "--json")
    return code, json.loads(out), err


# ---- lp --------------------------------------------------------------------------

# Small enough to keep the run short; BLEND reads only as fixed MPS, KB2 has bounds.
NETLIB_RUN = ("AFIRO", "SC50A", "SC50B", "KB2", "ADLITTLE", "BLEND", "SHARE2B")


def test_lp_on_netlib_reaches_the_known_optima(capfd):
    table = {name: (path, optimum) for name, path, optimum in netlib_table()}
    for name in NETLIB_RUN:
        path, optimum = table[name]
        code, result, _ = run_json(capfd, "lp", path)
        assert (code, result["status"], result["problem"]) == (0, "optimal", name)
        assert abs(result["objective"] - optimum) <= 1e-6 * abs(optimum), name
        assert len(result["x"]) == result["columns"]


def lp_file(tmp_path, name, c, A_ub=None, b_ub=None, A_eq=None, b_eq=None, bounds=(0, None),
            constant=0.0):
    lp = LinearProgram.from_linprog(c, A_ub, b_ub, A_eq, b_eq, bounds, name=name.upper())
    lp.objective_constant = constant
    path = tmp_path / f"{name}.mps"
    write_mps(path, lp)
    return path


def test_lp_statuses_and_exit_codes(tmp_path, capfd):
    # min -x - y, x + 2y <= 4, 3x + y <= 6: optimum at (1.6, 1.2), value -2.8, plus 10
    solved = lp_file(tmp_path, "solved", [-1, -1], [[1, 2], [3, 1]], [4, 6], constant=10.0)
    code, result, _ = run_json(capfd, "lp", solved)
    assert code == 0
    assert result["x"] == pytest.approx({"X1": 1.6, "X2": 1.2})
    assert result["cx"] == pytest.approx(-2.8) and result["objective"] == pytest.approx(7.2)
    code, out, _ = run(capfd, "lp", solved)
    assert "objective:  7.2 (c @ x = -2.8, constant 10 from the objective row's RHS)" in out

    infeasible = lp_file(tmp_path, "infeasible", [1, 1], [[1, 1]], [1], [[1, 1]], [3])
    unbounded = lp_file(tmp_path, "unbounded", [-1, 0], [[-1, 1]], [1])
    for path, status in ((infeasible, "infeasible"), (unbounded, "unbounded")):
        for method in ("two-phase", "big-m"):
            code, result, _ = run_json(capfd, "lp", path, "--method", method)
            assert (code, result["status"]) == (1, status), (path.name, method)
            assert "x" not in result


def test_lp_shows_the_marginals_of_each_row_and_column(tmp_path, capfd):
    # min x1 + 3 x2 with 2 <= x1 + x2 <= 10 (a ranged row, binding below) and x1 = x2:
    # the optimum 4 at (1, 1) rises by 2 per unit of the lower side and falls by 1 per
    # unit of the equality's right-hand side; x2 <= 0.5 would bind with marginal -4.
    lp = LinearProgram.from_linprog([1, 3], A_ub=[[1, 1]], b_ub=[10], A_eq=[[1, -1]],
                                    b_eq=[0], bounds=[(0, None), (0, 5)], name="RANGED")
    lp.row_lower[0] = 2.0
    path = tmp_path / "ranged.mps"
    write_mps(path, lp)
    code, result, _ = run_json(capfd, "lp", path)
    assert code == 0 and result["objective"] == pytest.approx(4.0)
    rows = result["row_duals"]
    assert rows["R1"] == pytest.approx({"marginal": 2.0, "activity": 2.0})
    assert rows["R2"] == pytest.approx({"marginal": -1.0, "activity": 0.0})
    assert result["reduced_costs"] == pytest.approx({"X1": 0.0, "X2": 0.0})
    blocks = result["marginals"]
    assert blocks["ineqlin"]["marginals"] == pytest.approx([0.0, -2.0])  # x1 + x2 <= 10, -x1 - x2 <= -2
    assert blocks["ineqlin"]["residual"] == pytest.approx([8.0, 0.0])
    assert blocks["upper"]["residual"] == [None, pytest.approx(4.0)]  # inf in JSON is null
    code, out, _ = run(capfd, "lp", path)
    assert "2 of 2 rows with a non-zero marginal" in out
    assert [line.split() for line in out.splitlines() if line.startswith("   R")] == [
        ["R1", "2", "2"], ["R2", "-1", "0"]]


def test_lp_steps_show_every_tableau(tmp_path, capfd):
    # Wyndor Glass as a minimisation: min -3 x - 5 y; the MPS names label the columns.
    wyndor = lp_file(tmp_path, "wyndor", [-3, -5], [[1, 0], [0, 2], [3, 2]], [4, 12, 18])
    code, out, _ = run(capfd, "lp", wyndor, "--steps")
    assert code == 0
    assert "steps:" in out and "3, the last one optimal" in out
    assert out.count("Tableau before the step") == 3
    assert "X2 enters (z_j - c_j = 5, the most positive); s2 leaves" in out
    assert "optimal, z = -36 at x = (2, 6)" in out
    code, result, _ = run_json(capfd, "lp", wyndor, "--steps", 2)
    assert [s["action"] for s in result["steps"]] == ["pivot", "pivot"]
    assert result["steps"][1]["rhs"] == [4.0, 6.0, 6.0]
    assert result["steps"][0]["variables"] == ["X1", "X2", "s1", "s2", "s3"]


def test_library_reports_go_to_stderr_not_stdout(capfd):
    """The library prints "ERROR: Singular matrix ..." on descriptor 1 itself, where
    it would break --json; while a command runs, it is moved to stderr."""
    import orvane
    from orvane.cli import _reports_to_stderr
    capfd.readouterr()
    with pytest.raises(np.linalg.LinAlgError):
        with _reports_to_stderr():
            orvane.solve([[1.0, 2.0], [0.0, 0.0]], [1.0, 1.0])
    out, err = capfd.readouterr()
    assert out == ""
    assert err.startswith("library report: ERROR: Singular matrix in LUdcmp\n  ")


def test_lp_bad_input_exits_2_naming_file_and_line(tmp_path, capfd):
    bad = tmp_path / "bad.mps"
    bad.write_text("NAME X\nROWS\n N COST\n Q R1\nENDATA\n")
    code, out, err = run(capfd, "lp", bad)
    assert (code, out) == (2, "")
    assert err == f"orvane lp: {bad}:4: expected a row type N, E, L or G, found 'Q'\n"
    code, _, err = run(capfd, "lp", tmp_path / "missing.mps")
    assert code == 2 and "No such file" in err


# ---- graphs ----------------------------------------------------------------------

def random_graph(rng, n, arcs, kind="sp", low=1, high=60):
    tail = rng.integers(0, n, arcs)
    head = rng.integers(0, n, arcs)
    keep = tail != head
    graph = DimacsGraph(kind, n, tail[keep], head[keep], rng.integers(low, high, keep.sum()))
    if kind == "max":
        graph.source, graph.sink = 0, n - 1
    return graph


def scipy_matrix(graph, reduce=np.minimum):
    """The graph as a dense matrix for scipy, parallel arcs merged by ``reduce``."""
    dense = np.zeros((graph.n, graph.n))
    for u, v, w in graph.edges:
        dense[u, v] = w if dense[u, v] == 0 else reduce(dense[u, v], w)
    return dense


def test_sp_distances_match_scipy(tmp_path, capfd, rng):
    csgraph = pytest.importorskip("scipy.sparse.csgraph")
    graph = random_graph(rng, 60, 240)
    write_dimacs(tmp_path / "g.gr", graph)
    code, result, _ = run_json(capfd, "sp", tmp_path / "g.gr", "--source", 3)
    assert code == 0 and result["source"] == 3
    expected = csgraph.dijkstra(scipy_matrix(graph), indices=2)
    got = np.array([np.inf if d is None else d for d in result["distance"]])
    np.testing.assert_array_equal(got, expected)
    # certificate: each reached node's distance is its predecessor's plus an arc
    weight = {}
    for u, v, w in graph.edges:
        weight[(u, v)] = min(w, weight.get((u, v), w))
    for v, p in enumerate(result["predecessor"]):
        if p is not None and v != 2:
            assert got[v] == got[p - 1] + weight[(p - 1, v)]


def test_sp_target_path_and_unreachable_target(tmp_path, capfd):
    graph = DimacsGraph("sp", 5, np.array([0, 1, 0, 2]), np.array([1, 2, 2, 3]),
                        np.array([1, 1, 5, 2]))
    write_dimacs(tmp_path / "g.gr", graph)
    code, out, _ = run(capfd, "sp", tmp_path / "g.gr", "--source", 1, "--target", 4)
    assert code == 0
    assert "target:   node 4 at distance 4\n" in out and "path:     1 -> 2 -> 3 -> 4\n" in out
    code, result, _ = run_json(capfd, "sp", tmp_path / "g.gr", "--source", 1, "--target", 5)
    assert code == 1 and result["path"] is None
    code, _, err = run(capfd, "sp", tmp_path / "g.gr", "--source", 6)
    assert code == 2 and "--source must be a node between 1 and 5" in err


def test_mst_weight_matches_scipy_and_hangs_from_the_root(tmp_path, capfd, rng):
    csgraph = pytest.importorskip("scipy.sparse.csgraph")
    graph = random_graph(rng, 50, 400)
    write_dimacs(tmp_path / "g.gr", graph)
    code, result, _ = run_json(capfd, "mst", tmp_path / "g.gr", "--root", 7)
    dense = scipy_matrix(graph)
    both = np.where(dense == 0, dense.T, np.where(dense.T == 0, dense, np.minimum(dense, dense.T)))
    expected = csgraph.minimum_spanning_tree(np.triu(both)).sum()
    assert (code, result["components"], result["weight"]) == (0, 1, expected)
    parent = result["parent"]
    assert parent[6] is None and sum(p is None for p in parent) == 1
    assert [(u, v) for u, v, _ in result["edges"]] == \
        [(p, v + 1) for v, p in enumerate(parent) if p is not None]
    assert sum(w for _, _, w in result["edges"]) == result["weight"]
    for v in range(graph.n):  # every node leads to the root
        steps, u = 0, v + 1
        while parent[u - 1] is not None and steps <= graph.n:
            u, steps = parent[u - 1], steps + 1
        assert u == 7


def test_mst_of_a_disconnected_graph_exits_1(tmp_path, capfd):
    graph = DimacsGraph("sp", 4, np.array([0, 2]), np.array([1, 3]), np.array([3, 4]))
    write_dimacs(tmp_path / "g.gr", graph)
    code, out, _ = run(capfd, "mst", tmp_path / "g.gr")
    assert code == 1 and "a spanning forest: the graph has 2 components" in out


def test_maxflow_value_matches_networkx(tmp_path, capfd, rng):
    nx = pytest.importorskip("networkx")
    graph = random_graph(rng, 40, 200, kind="max")
    write_dimacs(tmp_path / "g.max", graph)
    code, result, _ = run_json(capfd, "maxflow", tmp_path / "g.max")
    peer = nx.DiGraph()
    for u, v, c in graph.edges:
        if peer.has_edge(u, v):
            peer[u][v]["capacity"] += c
        else:
            peer.add_edge(u, v, capacity=c)
    assert code == 0 and (result["source"], result["sink"]) == (1, 40)
    assert result["flow_value"] == nx.maximum_flow_value(peer, 0, 39)
    flow = np.array(result["arc_flow"])
    assert np.all((0 <= flow) & (flow <= graph.value))
    net = np.zeros(graph.n)
    np.add.at(net, graph.tail, -flow)
    np.add.at(net, graph.head, flow)
    assert np.all(net[1:-1] == 0) and net[-1] == result["flow_value"]


def test_graph_bad_input_exits_2(tmp_path, capfd):
    (tmp_path / "g.max").write_text("p max 2 1\nn 1 s\nn 2 t\na 1 2 3\n")
    code, _, err = run(capfd, "sp", tmp_path / "g.max", "--source", 1)
    assert code == 2 and f"{tmp_path / 'g.max'}:1: expected 'p sp NODES ARCS'" in err
    big = DimacsGraph("sp", 301, np.array([0]), np.array([300]), np.array([1]))
    write_dimacs(tmp_path / "big.gr", big)
    code, _, err = run(capfd, "sp", tmp_path / "big.gr", "--source", 1)
    assert code == 2 and "300" in err


# ---- wt ------------------------------------------------------------------------

def twt(order, p, w, d):
    completion = np.cumsum(p[order])
    return int(np.sum(w[order] * np.maximum(completion - d[order], 0)))


def test_wt40_all_rules_against_the_optima(capfd):
    folder = shared_data("wt")
    code, out, _ = run(capfd, "wt", folder / "wt40.txt", "--rule", "all",
                       "--optima", folder / "wtopt40.txt")
    assert code == 0
    assert "125 instances of 40 jobs" in out
    code, result, _ = run_json(capfd, "wt", folder / "wt40.txt", "--rule", "all",
                               "--optima", folder / "wtopt40.txt")
    rules = {line["rule"]: line for line in result["rules"]}
    assert set(rules) == {"atrad", "weighted_dispatch", "critical_ratio"}
    optima = [row["optimum"] for row in result["values"]]
    assert optima[:3] == [913, 1225, 537] and optima[18] == 77122
    for rule, line in rules.items():
        values = np.array([row[rule] for row in result["values"]])
        # No heuristic can beat a proven optimum: a mispairing of instances and
        # values would show here.
        assert line["below_listed"] == 0 and np.all(values >= optima), rule
        assert line["optima_hit"] == int(np.sum(values == optima))
        assert line["mean_gap"] == pytest.approx(np.mean(values - np.array(optima)))
    # the library's own results on this set, fixed by its deterministic rules
    assert (rules["atrad"]["optima_hit"], rules["atrad"]["mean_gap"]) == (54, 86.136)
    assert rules["atrad"]["mean_gap"] < rules["weighted_dispatch"]["mean_gap"] \
        < rules["critical_ratio"]["mean_gap"]


def test_wt_one_instance_reports_orders_that_give_the_values(capfd):
    folder = shared_data("wt")
    code, result, _ = run_json(capfd, "wt", folder / "wt40.txt", "--rule", "all",
                               "--instances", "1")
    assert code == 0 and result["instances"] == 1
    from orvane.io import read_wt
    inst = read_wt(folder / "wt40.txt")[0]
    for rule, order in result["order"].items():
        assert sorted(order) == list(range(1, 41))
        assert twt(np.array(order) - 1, inst.p, inst.w, inst.d) == result["values"][0][rule]
    assert result["values"][0]["atrad"] >= 913


def test_wt100_leaves_atrad_out_or_refuses_it(capfd):
    folder = shared_data("wt")
    code, result, _ = run_json(capfd, "wt", folder / "wt100.txt", "--rule", "all",
                               "--instances", "1-3", "--optima", folder / "wtbest100b.txt")
    assert code == 0 and [line["rule"] for line in result["rules"]] == \
        ["weighted_dispatch", "critical_ratio"]
    assert "atrad (at most 50 jobs" in result["skipped"][0]
    code, _, err = run(capfd, "wt", folder / "wt100.txt", "--rule", "atrad")
    assert code == 2 and "rule atrad takes at most 50 jobs" in err
    code, _, err = run(capfd, "wt", folder / "wt100.txt", "--instances", "0-3")
    assert code == 2 and "--instances must lie between 1 and 125" in err


# ---- outputs, pictures, the module entry point ----------------------------------------

def test_output_files_and_pictures_of_every_command(tmp_path, capfd, rng):
    pytest.importorskip("matplotlib")
    pytest.importorskip("networkx")
    flow_graph = random_graph(rng, 30, 90, kind="max")
    write_dimacs(tmp_path / "g.max", flow_graph)
    sp_graph = random_graph(rng, 30, 90)
    write_dimacs(tmp_path / "g.gr", sp_graph)
    (tmp_path / "wt3.txt").write_text("3 4 2 1 2 3 2 3 1\n")
    lp = lp_file(tmp_path, "small", [-1, -1], [[1, 2], [3, 1]], [4, 6])
    runs = [("lp", lp), ("sp", tmp_path / "g.gr", "--source", 1),
            ("mst", tmp_path / "g.gr"), ("maxflow", tmp_path / "g.max"),
            ("wt", tmp_path / "wt3.txt")]
    for argv in runs:
        name = argv[0]
        code, out, _ = run(capfd, *argv, "-o", tmp_path / f"{name}.json",
                           "--plot", tmp_path / f"{name}.svg")
        assert code == 0, name
        assert "picture:" in out
        assert json.loads((tmp_path / f"{name}.json").read_text())["command"] == name
        assert (tmp_path / f"{name}.svg").read_text().rstrip().endswith("</svg>")
        code, _, _ = run(capfd, *argv, "-o", tmp_path / f"{name}.txt")
        assert (tmp_path / f"{name}.txt").read_text().split()[:2] == ["command:", name]


def test_python_m_orvane_runs_as_a_program(tmp_path):
    env = dict(os.environ, PYTHONPATH=str(PACKAGE_DIR.parent))
    graph = DimacsGraph("max", 3, np.array([0, 1]), np.array([1, 2]), np.array([5, 4]), 0, 2)
    write_dimacs(tmp_path / "g.max", graph)
    done = subprocess.run([sys.executable, "-m", "orvane", "maxflow", str(tmp_path / "g.max")],
                          env=env, capture_output=True, text=True, timeout=60)
    assert done.returncode == 0 and "flow value:     4" in done.stdout, done.stderr
    done = subprocess.run([sys.executable, "-m", "orvane", "lp"], env=env, capture_output=True,
                          text=True, timeout=60)
    assert done.returncode == 2 and "FILE" in done.stderr


# ---- hostile calls: each gets its exit code and one line that says what is wrong -----------

@pytest.fixture
def files_for_hostile_calls(tmp_path):
    (tmp_path / "wt2.txt").write_text("3 4 1 2 5 6\n7 8 3 4 9 10\n")
    (tmp_path / "wt301.txt").write_text(" ".join(["1"] * 903) + "\n")
    (tmp_path / "big.gr").write_text("p sp 2 1\na 1 2 99999999999999999999\n")
    (tmp_path / "g.gr").write_text("p sp 2 1\na 1 2 3\n")
    (tmp_path / "big301.gr").write_text("p sp 301 1\na 1 2 3\n")
    (tmp_path / "latin.mps").write_bytes("NAME T\nROWS\n N COST\nCOLUMNS\n X\u00e9 COST 1\n"
                                         "RHS\nENDATA\n".encode("latin-1"))
    return tmp_path


# (argv with {d} for the folder, exit code, what stderr says)
HOSTILE_RUNS = [
    ("wt {d}/wt2.txt --instances 5-3,1", 2,
     "--instances: the range 5-3 is empty (write it as 3-5)"),
    ("wt {d}/wt2.txt --instances 1-100000000000", 2,
     "--instances must lie between 1 and 2, not 1-100000000000"),
    ("wt {d}/wt2.txt --instances 1-" + "9" * 30, 2, "lies beyond any file's instances"),
    ("wt {d}/wt2.txt --instances 1_0", 2, "--instances takes numbers and ranges such as 1-10,15"),
    ("wt {d}/wt2.txt --instances \u0661", 2, "--instances takes numbers and ranges"),
    ("wt {d}/wt2.txt --instances 1,,2", 2, "--instances takes numbers and ranges"),
    ("wt {d}/wt301.txt", 2, "{d}/wt301.txt: instances of 301 jobs; the library evaluates at most "
                            "300"),
    ("wt {d}/wt2.txt --jobs 0", 2, "argument --jobs: expected 1 or more, not '0'"),
    ("sp {d}/g.gr --source 1_0", 2, "argument --source: expected an integer in ASCII digits"),
    ("sp {d}/big.gr --source 1", 2, "{d}/big.gr:2: expected an integer weight within the "
                                    "library's 32-bit range"),
    ("lp {d}/latin.mps", 2, "{d}/latin.mps:5: expected text in utf-8"),
    ("lp {d}/latin.mps --encoding klingon", 2, "encoding must name a text encoding"),
    ("lp {d}/latin.mps --plot-steps -1", 2, "argument --plot-steps: expected 1 or more"),
    ("sp {d}/big301.gr --source 1", 2, "{d}/big301.gr: the graph has 301 nodes; the exports "
                                       "take 1 to 300"),
    ("lp {d}/latin.mps --encoding latin-1", 0, None),
    ("wt {d}/wt2.txt --instances 2,1-2", 0, None),
]


@pytest.mark.parametrize("argv, code, message", HOSTILE_RUNS, ids=[c[0][:40] for c in HOSTILE_RUNS])
def test_hostile_runs(files_for_hostile_calls, capfd, argv, code, message):
    folder = files_for_hostile_calls
    capfd.readouterr()
    try:
        got = main([part.replace("{d}", str(folder)) for part in argv.split(" ")])
    except SystemExit as stop:  # argparse's own refusals
        got = stop.code
    out, err = capfd.readouterr()
    assert got == code, err
    if message is None:
        assert err == "" and out
    else:
        assert out == "" and message.replace("{d}", str(folder)) in err
        if "argument" not in message:  # argparse adds its usage line
            assert err.count("\n") == 1, err


def test_out_of_memory_is_one_line_and_exit_2(files_for_hostile_calls, capfd, monkeypatch):
    import orvane

    def exhausted(*args, **kwargs):
        raise MemoryError("Unable to allocate 392. KiB for an array")

    monkeypatch.setattr(orvane, "linprog", exhausted)
    code, out, err = run(capfd, "lp", files_for_hostile_calls / "latin.mps", "--encoding",
                         "latin-1")
    assert (code, out) == (2, "")
    assert err == "orvane lp: out of memory (Unable to allocate 392. KiB for an array)\n"


def test_wt_runs_the_instances_listed_in_their_order(files_for_hostile_calls, capfd):
    code, result, _ = run_json(capfd, "wt", files_for_hostile_calls / "wt2.txt",
                               "--rule", "critical_ratio", "--instances", "2,1-2")
    assert code == 0 and [row["instance"] for row in result["values"]] == [2, 1, 2]
