"""The README's examples "From Python" run, and give the values their comments state."""

import re

import numpy as np

from conftest import REPOSITORY


def test_readme_examples_run_and_match_their_comments():
    text = (REPOSITORY / "README.md").read_text()
    section = text.split("## From Python", 1)[1].split("\n## ", 1)[0]
    blocks = re.findall(r"```python\n(.*?)```", section, re.S)
    assert len(blocks) >= 5
    names = {}
    for block in blocks:
        exec(compile(block, "README.md", "exec"), names)  # noqa: S102
    assert names["dist"].tolist() == [0, 3, 1, 8]
    assert names["flow"].flow_value == 5 and names["flow"].arc_flow.tolist() == [4, 1, 1, 5]
    assert names["x"].tolist() == [1, 1, 1] and names["det"] == 3.9999999999999991
    assert names["res"].fun == -36.0 and names["res"].x.tolist() == [2.0, 6.0]
    assert names["order"].tolist() == [1, 3, 2, 0] and names["e"].total_tardiness == 7.0
    assert np.all((names["u"] > 0) & (names["u"] < 1))
