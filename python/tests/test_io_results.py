"""Results as text and JSON."""

import json

import numpy as np

from orvane.io import result_json, result_text, write_result

RESULT = {
    "command": "sp",
    "reached": np.int32(3),
    "distance": np.array([0.0, 2.5, np.inf]),
    "rules": [{"rule": "atrad", "mean_gap": 0.0123456789012}, {"rule": "critical_ratio",
                                                               "mean_gap": None}],
    "summary": {"value": 1.0},
}


def test_json_is_strict_with_inf_as_null():
    data = json.loads(result_json(RESULT))
    assert data["distance"] == [0.0, 2.5, None]
    assert data["reached"] == 3 and data["rules"][1]["mean_gap"] is None
    assert data["summary"] == {"value": 1.0}


def test_text_aligns_keys_and_tables():
    assert result_text(RESULT) == (
        "command:  sp\n"
        "reached:  3\n"
        "distance: 0 2.5 -\n"
        "rules:\n"
        "            rule      mean_gap\n"
        "           atrad  0.0123456789\n"
        "  critical_ratio             -\n"
        "summary:\n"
        "  value: 1\n")


def test_write_chooses_by_extension(tmp_path):
    write_result(tmp_path / "r.json", RESULT)
    write_result(tmp_path / "r.txt", RESULT)
    assert json.loads((tmp_path / "r.json").read_text())["command"] == "sp"
    assert (tmp_path / "r.txt").read_text() == result_text(RESULT)
