"""Loading the library and the raw exports' signatures."""

import ctypes
import ctypes.util
import os
import shutil
import subprocess
import sys

import numpy as np
import pytest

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
    with pytest.raises(ctypes.ArgumentError):
        raw.UnifMT(2.0, 5.0)


def test_sortdll_through_the_raw_signature_sorts_a_stretch_with_its_companion():
    values = np.array([9.0, 3.0, 1.0, 2.0, 0.0])
    companion = np.arange(5, dtype=np.int32)
    raw.sortdll(ptr(values), int_ref(1), int_ref(3), ptr(companion))
    assert values.tolist() == [9.0, 1.0, 2.0, 3.0, 0.0]
    assert companion.tolist() == [0, 2, 3, 1, 4]


def _load_in_child(environment, directory=PYTHON_DIR):
    code = "import orvane; print(orvane.library_path())"
    return subprocess.run([sys.executable, "-c", code], cwd=directory, env=environment,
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


@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="uses the Linux file names")
def test_without_orvane_library_a_copy_beside_the_package_comes_before_the_loader(tmp_path):
    built = os.environ["ORVANE_LIBRARY"]
    environment = {k: v for k, v in os.environ.items() if k != "ORVANE_LIBRARY"}
    environment["LD_LIBRARY_PATH"] = os.path.dirname(built)
    by_loader = _load_in_child(environment)
    assert by_loader.returncode == 0, by_loader.stderr
    assert by_loader.stdout.strip() == "libOrvane.so.1"

    shutil.copytree(PYTHON_DIR / "orvane", tmp_path / "orvane",
                    ignore=shutil.ignore_patterns("__pycache__"))
    shutil.copy(built, tmp_path / "orvane" / "libOrvane.so.1")
    beside = _load_in_child(environment, tmp_path)
    assert beside.returncode == 0, beside.stderr
    assert beside.stdout.strip() == str(tmp_path / "orvane" / "libOrvane.so.1")

    if ctypes.util.find_library("Orvane"):
        return  # installed on this system: nothing can be missing
    del environment["LD_LIBRARY_PATH"]
    (tmp_path / "orvane" / "libOrvane.so.1").unlink()
    missing = _load_in_child(environment, tmp_path)
    assert missing.returncode != 0 and "could not be loaded" in missing.stderr


@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="uses the Linux file names")
def test_a_cmake_install_names_its_library_directory_multiarch_included(tmp_path):
    # The layout of `cmake --install` with CMAKE_INSTALL_LIBDIR=lib/x86_64-linux-gnu.
    package = tmp_path / "lib" / "python3" / "dist-packages" / "orvane"
    libdir = tmp_path / "lib" / "x86_64-linux-gnu"
    shutil.copytree(PYTHON_DIR / "orvane", package, ignore=shutil.ignore_patterns("__pycache__"))
    libdir.mkdir(parents=True)
    shutil.copy(os.environ["ORVANE_LIBRARY"], libdir / "libOrvane.so.1")
    (package / "_library_dir").write_text("../../../x86_64-linux-gnu\n")
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("ORVANE_LIBRARY", "LD_LIBRARY_PATH")}
    child = _load_in_child(environment, package.parent)
    assert child.returncode == 0, child.stderr
    assert child.stdout.strip() == str(libdir / "libOrvane.so.1")
