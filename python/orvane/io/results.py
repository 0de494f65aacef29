"""Results written as plain text for people and as JSON for programs.

A result is a dict of plain values: numbers, strings, None, lists (numpy
arrays are accepted) and nested dicts. Lists of dicts that share their keys
are tables.
"""

import json
import math

import numpy as np

from ._output import write_text

__all__ = ["result_json", "result_text", "write_result"]


def _plain(value):
    """numpy types to Python ones; non-finite reals to None (JSON has no inf)."""
    if isinstance(value, dict):
        return {str(k): _plain(v) for k, v in value.items()}
    if isinstance(value, (list, tuple, np.ndarray)):
        return [_plain(v) for v in (value.tolist() if isinstance(value, np.ndarray) else value)]
    if isinstance(value, np.generic):
        value = value.item()
    if isinstance(value, float) and not math.isfinite(value):
        return None
    return value


def result_json(result):
    """The result as JSON text; ``inf`` and ``nan`` become ``null``.

    Examples
    --------
    >>> import numpy as np
    >>> print(result_json({"distance": np.array([0.0, np.inf])}), end="")
    {
      "distance": [
        0.0,
        null
      ]
    }
    """
    return json.dumps(_plain(result), indent=2, allow_nan=False) + "\n"


def _cell(value):
    if value is None:
        return "-"
    if isinstance(value, float):
        return f"{value:.10g}"
    return str(value)


def _table(rows):
    keys = list(rows[0])
    cells = [[_cell(row.get(k)) for k in keys] for row in rows]
    widths = [max(len(k), *(len(r[i]) for r in cells)) for i, k in enumerate(keys)]
    lines = ["  ".join(k.rjust(w) for k, w in zip(keys, widths))]
    lines += ["  ".join(c.rjust(w) for c, w in zip(r, widths)) for r in cells]
    return lines


def result_text(result, indent=""):
    """The result as aligned ``key: value`` lines; tables as columns.

    Examples
    --------
    >>> print(result_text({"status": "optimal", "x": [1.5, float("inf")],
    ...                    "rules": [{"rule": "atrad", "gap": 0.5}]}), end="")
    status: optimal
    x:      1.5 -
    rules:
       rule  gap
      atrad  0.5
    """
    result = _plain(result)
    width = max((len(k) for k in result), default=0)
    lines = []
    for key, value in result.items():
        if isinstance(value, dict):
            lines.append(f"{indent}{key}:")
            lines.append(result_text(value, indent + "  ").rstrip("\n"))
        elif isinstance(value, list) and value and all(isinstance(v, dict) for v in value):
            lines.append(f"{indent}{key}:")
            lines += [indent + "  " + line for line in _table(value)]
        elif isinstance(value, list):
            lines.append(f"{indent}{key + ':':<{width + 1}} " + " ".join(_cell(v) for v in value))
        else:
            lines.append(f"{indent}{key + ':':<{width + 1}} {_cell(value)}")
    return "\n".join(lines) + "\n"


def write_result(path, result):
    """Write a result to ``path``: JSON when the name ends in ``.json``, else text."""
    write_text(path, result_json(result) if str(path).endswith(".json") else result_text(result))
