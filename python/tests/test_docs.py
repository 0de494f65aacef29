"""The examples of the documentation pages run, and give the values their text states."""

import contextlib
import io
import re

import numpy as np

from conftest import REPOSITORY

DOCS = REPOSITORY / "docs"


def code_blocks(path, language):
    return re.findall(rf"```{language}\n(.*?)```", path.read_text(), re.S)


def test_python_page_examples_run_and_match_their_comments():
    blocks = code_blocks(DOCS / "getting-started" / "python.md", "python")
    assert len(blocks) >= 5
    names = {}
    for block in blocks:
        exec(compile(block, "python.md", "exec"), names)  # noqa: S102
    assert names["dist"].tolist() == [0, 3, 1, 8]
    assert names["flow"].flow_value == 5 and names["flow"].arc_flow.tolist() == [4, 1, 1, 5]
    assert names["x"].tolist() == [1, 1, 1] and names["det"] == 3.9999999999999991
    assert names["res"].fun == -36.0 and names["res"].x.tolist() == [2.0, 6.0]
    assert names["order"].tolist() == [1, 3, 2, 0] and names["e"].total_tardiness == 7.0
    assert np.all((names["u"] > 0) & (names["u"] < 1))


def test_teaching_page_prints_the_tableau_it_shows():
    page = DOCS / "getting-started" / "teaching.md"
    (code,) = code_blocks(page, "python")
    shown = code_blocks(page, "text")[0]
    printed = io.StringIO()
    names = {}
    with contextlib.redirect_stdout(printed):
        exec(compile(code, "teaching.md", "exec"), names)  # noqa: S102
    assert printed.getvalue() == shown
    assert "optimal, z = 36 at x = (2, 6)" in str(names["steps"][-1])


def test_readme_python_example_runs_and_matches_its_comments():
    (block,) = code_blocks(REPOSITORY / "README.md", "python")
    names = {}
    exec(compile(block, "README.md", "exec"), names)  # noqa: S102
    assert names["res"].status == 0 and names["res"].fun == -36.0
    assert names["res"].x.tolist() == [2.0, 6.0]
    assert names["dist"].tolist() == [0, 3, 1, 8]


def test_readme_links_reach_existing_pages():
    links = re.findall(r"\]\((docs/[^)#]+)\)", (REPOSITORY / "README.md").read_text())
    assert links
    assert [link for link in links if not (REPOSITORY / link).exists()] == []
