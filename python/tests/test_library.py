"""Loading the library and the raw exports' signatures."""

import ctypes
import ctypes.util
import os
import shutil
import subprocess
import sys

import numpy as np
import pytest

import orvane
from conftest import BUILT_LIBRARY, PACKAGE_DIR, copy_package
from orvane import raw
from orvane._library import library_name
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


def _load_in_child(environment, directory=PACKAGE_DIR.parent):
    code = "import orvane; print(orvane.library_path())"
    return subprocess.run([sys.executable, "-c", code], cwd=directory, env=environment,
                          capture_output=True, text=True)


def test_orvane_library_names_the_file_and_a_wrong_path_says_what_was_tried():
    environment = dict(os.environ)
    found = _load_in_child(environment)
    assert found.returncode == 0, found.stderr
    assert found.stdout.strip() == BUILT_LIBRARY

    environment["ORVANE_LIBRARY"] = "/nonexistent/libOrvane.so.1"
    failed = _load_in_child(environment)
    assert failed.returncode != 0
    assert "ORVANE_LIBRARY" in failed.stderr and "/nonexistent/libOrvane.so.1" in failed.stderr


@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="uses the Linux file names")
def test_without_orvane_library_a_copy_inside_the_package_comes_before_the_loader(tmp_path):
    name = library_name()
    assert name == f"libOrvane.so.{orvane.__version__.split('.')[0]}"
    environment = {k: v for k, v in os.environ.items() if k != "ORVANE_LIBRARY"}
    environment["LD_LIBRARY_PATH"] = os.path.dirname(BUILT_LIBRARY)
    copy_package(tmp_path / "orvane")
    by_loader = _load_in_child(environment, tmp_path)
    assert by_loader.returncode == 0, by_loader.stderr
    assert by_loader.stdout.strip() == name

    shutil.copy(BUILT_LIBRARY, tmp_path / "orvane" / name)
    inside = _load_in_child(environment, tmp_path)
    assert inside.returncode == 0, inside.stderr
    assert inside.stdout.strip() == str(tmp_path / "orvane" / name)

    if ctypes.util.find_library("Orvane"):
        return  # installed on this system: nothing can be missing
    del environment["LD_LIBRARY_PATH"]
    (tmp_path / "orvane" / name).unlink()
    missing = _load_in_child(environment, tmp_path)
    # The message says how to build the library, not only where it looked.
    assert missing.returncode != 0 and "could not be loaded" in missing.stderr
    assert "pip install ./python" in missing.stderr and "cmake --build" in missing.stderr


@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="uses the Linux file names")
def test_a_cmake_install_names_its_library_directory_multiarch_included(tmp_path):
    # The layout of `cmake --install` with CMAKE_INSTALL_LIBDIR=lib/x86_64-linux-gnu.
    package = tmp_path / "lib" / "python3" / "dist-packages" / "orvane"
    libdir = tmp_path / "lib" / "x86_64-linux-gnu"
    copy_package(package)
    libdir.mkdir(parents=True)
    shutil.copy(BUILT_LIBRARY, libdir / library_name())
    (package / "_library_dir").write_text("../../../x86_64-linux-gnu\n")
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("ORVANE_LIBRARY", "LD_LIBRARY_PATH")}
    child = _load_in_child(environment, package.parent)
    assert child.returncode == 0, child.stderr
    assert child.stdout.strip() == str(libdir / library_name())
