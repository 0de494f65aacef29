"""solve: the export's bits, numpy's answers, and the singular report as an exception."""

import os

import numpy as np
import pytest

from conftest import PACKAGE_DIR
from orvane import raw
from orvane._arrays import int_ref, ptr
from orvane.linalg import solve


def test_documented_example_is_exact():
    x, det = solve([[2, 1, 1], [4, 3, 3], [8, 7, 9]], [4, 10, 24])
    assert x.tolist() == [1.0, 1.0, 1.0]
    assert det == 3.9999999999999991


@pytest.mark.parametrize("n", [1, 5, 40])
def test_random_systems_match_numpy_and_the_raw_export_bit_for_bit(rng, n):
    A = rng.normal(size=(n, n))
    b = rng.normal(size=n)
    x, det = solve(A, b)
    assert np.allclose(x, np.linalg.solve(A, b), rtol=1e-9, atol=1e-9)
    assert det == pytest.approx(np.linalg.det(A), rel=1e-9)
    out = np.zeros(n)
    raw_det = raw.LESolve(int_ref(n), ptr(np.ascontiguousarray(A)), ptr(b), ptr(out))
    assert raw_det == det and np.array_equal(out, x)
    # Several right-hand sides as columns: one call each, the same bits.
    many, _ = solve(A, np.column_stack([b, 2 * b]))
    assert np.array_equal(many[:, 0], x)


def test_read_only_arrays_are_solved_like_writable_ones(rng):
    # Read-only arrays cannot lend their buffer for writing: they are passed by address.
    A, b = rng.normal(size=(6, 6)), rng.normal(size=6)
    expected = solve(A, b)
    A.setflags(write=False)
    b.setflags(write=False)
    x, det = solve(A, b)
    assert np.array_equal(x, expected[0]) and det == expected[1]


def test_empty_system_has_determinant_one():
    x, det = solve(np.zeros((0, 0)), np.zeros(0))
    assert x.shape == (0,) and det == 1.0


def test_a_zero_row_raises_linalgerror_after_the_library_report(capfd):
    with pytest.raises(np.linalg.LinAlgError, match="Singular"):
        solve([[1.0, 2.0], [0.0, 0.0]], [1.0, 1.0])
    assert "ERROR: Singular matrix in LUdcmp" in capfd.readouterr().out


def test_singular_with_nonzero_rows_is_not_refused():
    # The zero pivot counts as 1e-40: a tiny determinant and a huge solution.
    x, det = solve([[1.0, 2.0], [2.0, 4.0]], [1.0, 1.0])
    assert det == 1e-40
    assert np.all(np.abs(x) > 1e39)


@pytest.mark.parametrize("A, b, message", [
    (np.ones((2, 3)), np.ones(2), "square"),
    (np.ones((2, 2)), np.ones(3), "shape"),
])
def test_shapes_are_checked(A, b, message):
    with pytest.raises(ValueError, match=message):
        solve(A, b)


def _exact_solution(A, b):
    """Gauss-Jordan elimination in fractions: the true solution of the double system."""
    from fractions import Fraction
    n = len(b)
    rows = [[Fraction(v) for v in row] + [Fraction(w)] for row, w in zip(A.tolist(), b)]
    for i in range(n):
        p = next(r for r in range(i, n) if rows[r][i] != 0)
        rows[i], rows[p] = rows[p], rows[i]
        for r in range(n):
            if r != i:
                f = rows[r][i] / rows[i][i]
                rows[r] = [u - f * v for u, v in zip(rows[r], rows[i])]
    return np.array([float(rows[i][n] / rows[i][i]) for i in range(n)])


def test_entries_far_apart_in_size_are_solved_not_called_no_storage():
    # The elimination of this finite matrix overflows (the export answers NaN); the
    # package solves it again with rows and columns scaled by powers of two.
    A = np.random.default_rng(3).choice([1e308, -1e308, 1e-308, -1e-308], size=(4, 4))
    b = np.ones(4)
    x, det = solve(A, b)
    assert np.allclose(x, _exact_solution(A, b), rtol=1e-12, atol=0)
    assert det == np.inf  # |det| is far beyond the range of a double
    # A well-scaled system keeps the export's bits: no scaling where nothing overflows.
    x, det = solve([[2.0, 1.0], [1.0, 3.0]], [3.0, 5.0])
    assert x.tolist() == [0.8, 1.4] and det == 5.0


def test_no_storage_is_reported_only_for_a_real_allocation_failure():
    # The address space is capped just above what the process holds, so that
    # LESolve's working copies of a 3000 x 3000 system cannot be obtained.
    import subprocess
    import sys
    code = """if True:
        import resource, numpy as np
        from orvane import linalg, raw
        raw.LESolve
        A, b = np.eye(3000) * 2.0, np.ones(3000)
        with open("/proc/self/status") as f:
            vm = next(int(l.split()[1]) for l in f if l.startswith("VmSize")) * 1024
        resource.setrlimit(resource.RLIMIT_AS, (vm + (16 << 20), resource.RLIM_INFINITY))
        try:
            linalg.solve(A, b)
        except MemoryError as error:
            print(error)
    """
    if not sys.platform.startswith("linux"):
        pytest.skip("the address-space limit is set through Linux's /proc")
    # The child imports the package under test, wherever it was found.
    environment = dict(os.environ, PYTHONPATH=str(PACKAGE_DIR.parent))
    run = subprocess.run([sys.executable, "-c", code], env=environment, capture_output=True,
                         text=True)
    assert run.returncode == 0, run.stderr
    assert "could not obtain storage for a system of order 3000" in run.stdout
