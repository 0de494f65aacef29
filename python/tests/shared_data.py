"""Where the shared reference data lives: ../shared/data beside the repository.

ORVANE_SHARED_DATA may point elsewhere (a work tree that is not beside it).
Tests that need a missing folder are skipped with the path they looked for.
"""

import os
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]


def shared_data(*parts):
    base = Path(os.environ.get("ORVANE_SHARED_DATA", ROOT.parent / "shared" / "data"))
    path = base.joinpath(*parts)
    if not path.exists():
        pytest.skip(f"shared data not found at {path} (set ORVANE_SHARED_DATA to the folder)")
    return path


def netlib_table():
    """(name, file path, optimum) of every problem in optima.tsv; SCAGR7 takes the
    CPLEX value, which the Netlib table's main column misses in the 7th digit."""
    folder = shared_data("netlib")
    table = []
    for line in (folder / "optima.tsv").read_text().splitlines():
        if line.startswith("#") or not line.strip():
            continue
        cells = line.split("\t")
        value = float(cells[7]) if len(cells) > 7 and cells[7] != "-" else float(cells[6])
        table.append((cells[0], folder / cells[1], value))
    return table
