"""solve: the export's bits, numpy's answers, and the singular report as an exception."""

import numpy as np
import pytest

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
