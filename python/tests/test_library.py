"""Loading the library and the raw exports' signatures."""

import ctypes
import os
import subprocess
import sys

import numpy as np

from conftest import PYTHON_DIR
from orvane import raw
from orvane._arrays import int_ref, ptr


def test_exports_have_their_exact_result_types():
    expected = {"IniciaMT": ctypes.c_uint8, "Dijkstra": ctypes.c_uint8, "EstSec": ctypes.c_uint8,
                "atrad": ctypes.c_uint8, "Prim": ctypes.c_uint8, "RanMT": ctypes.c_double,
                "LESolve": ctypes.c_double, "FordFulkerson": ctypes.c_int32,
                "Simplex": ctypes.c_int32, "IterSimplex2": ctypes.c_int32,
                "CoCr": None, "CoSoHo": None, "sortdll": None}
    for name, restype in expected.items():
        assert getattr(raw, name).restype is restype, name
    assert len(raw.SIGNATURES) == 15
    # A one-byte truth result comes back as the integer 1, not as a wider garbage value.
    assert raw.IniciaMT() == 1


def test_a_scalar_must_be_passed_by_address():
    import pytest
    with pytest.raises(ctypes.ArgumentError):
        raw.UnifMT(2.0, 5.0)


def test_sortdll_through_the_raw_signature_sorts_a_stretch_with_its_companion():
    values = np.array([9.0, 3.0, 1.0, 2.0, 0.0])
    companion = np.arange(5, dtype=np.int32)
    raw.sortdll(ptr(values), int_ref(1), int_ref(3), ptr(companion))
    assert values.tolist() == [9.0, 1.0, 2.0, 3.0, 0.0]
    assert companion.tolist() == [0, 2, 3, 1, 4]


def _load_in_child(environment):
    code = "import orvane; print(orvane.library_path())"
    return subprocess.run([sys.executable, "-c", code], cwd=PYTHON_DIR, env=environment,
                          capture_output=True, text=True)


def test_orvane_library_names_the_file_and_a_wrong_path_says_what_was_tried():
    environment = dict(os.environ)
    found = _load_in_child(environment)
    assert found.returncode == 0, found.stderr
    assert found.stdout.strip() == os.environ["ORVANE_LIBRARY"]

    environment["ORVANE_LIBRARY"] = "/nonexistent/libOrvane.so.1"
    failed = _load_in_child(environment)
    assert failed.returncode != 0
    assert "ORVANE_LIBRARY" in failed.stderr and "/nonexistent/libOrvane.so.1" in failed.stderr
