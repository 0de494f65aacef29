"""Dense linear systems through ``LESolve``."""

import ctypes

import numpy as np

from . import raw
from ._arrays import ptr, real_input

__all__ = ["solve"]

# x is filled with this NaN before each call: the export leaves x untouched only
# when it could not obtain storage, and its arithmetic on finite input never
# makes a NaN with this payload.
_UNTOUCHED_BITS = 0x7FF4_0000_DEAD_BEEF
_UNTOUCHED = np.array([_UNTOUCHED_BITS], dtype=np.uint64).view(np.float64)[0]
_LESOLVE = None


def solve(A, b):
    """Solve ``A @ x = b`` by LU decomposition with scaled partial pivoting (``LESolve``).

    Parameters
    ----------
    A : array_like, shape (n, n)
        Coefficients.
    b : array_like, shape (n,) or (n, k)
        Right-hand side, or ``k`` of them as columns (one call each).

    Returns
    -------
    x : ndarray, shape of ``b``
        The solution, bit for bit the export's.
    det : float
        The determinant: the sign of the row permutation times the pivots.

    Raises
    ------
    ValueError
        If the shapes do not match, or ``A`` or ``b`` holds NaN, infinities,
        complex values or values that are not numbers (``None``).
    numpy.linalg.LinAlgError
        If a row of ``A`` has no nonzero entry: the export reports the matrix
        singular (it returns 0.0 after printing its report); or if the
        elimination overflows even on the rows and columns scaled by powers
        of two.
    MemoryError
        If the export cannot obtain its working storage.

    Notes
    -----
    On a singular matrix the library itself prints two lines on standard
    output (file descriptor 1), ``ERROR: Singular matrix in LUdcmp`` and the
    place it was found. Python's ``sys.stdout`` does not see them: to silence
    or capture them, redirect descriptor 1 around the call (for instance with
    ``os.dup``/``os.dup2`` onto ``os.devnull``, or pytest's ``capfd``).

    Other singular matrices are not refused: an exactly zero pivot counts as
    1e-40, so ``det`` comes out tiny and ``x`` huge or not finite. Check
    ``det`` (or ``numpy.linalg.cond``) when that matters.

    Entries far apart in size (``1e308`` beside ``1e-308``) can overflow the
    elimination, which the export answers with NaN. The system is then solved
    again with its rows and columns scaled by powers of two (exact, so the
    solution is that of the same system up to entries too small to matter
    beside their row), and ``det`` is scaled back; it is ``inf`` or 0 when the
    determinant lies beyond the range of a double.

    Examples
    --------
    >>> from orvane.linalg import solve
    >>> x, det = solve([[2, 1, 1], [4, 3, 3], [8, 7, 9]], [4, 10, 24])
    >>> x.tolist(), det
    ([1.0, 1.0, 1.0], 3.999999999999999)
    """
    a = np.ascontiguousarray(real_input("A", A))
    rhs = real_input("b", b)
    if a.ndim != 2 or a.shape[0] != a.shape[1]:
        raise ValueError(f"A must be a square matrix, not of shape {a.shape}")
    n = a.shape[0]
    if rhs.ndim not in (1, 2) or rhs.shape[0] != n:
        raise ValueError(f"b must have shape ({n},) or ({n}, k), not {rhs.shape}")
    if rhs.ndim == 1:
        return _solve_one(a, np.ascontiguousarray(rhs))
    x = np.empty(rhs.shape)
    det = 1.0
    # With no right-hand side one call on zeros still gives the determinant.
    for k in range(max(1, rhs.shape[1])):
        column = np.ascontiguousarray(rhs[:, k]) if rhs.shape[1] else np.zeros(n)
        out, det = _solve_one(a, column)
        if rhs.shape[1]:
            x[:, k] = out
    return x, det


def _call(a, column):
    n = a.shape[0]
    out = np.empty(n)
    out.fill(_UNTOUCHED)
    det = _lesolve()(ctypes.byref(ctypes.c_int32(n)), ptr(a), ptr(column), ptr(out))
    if det != det and n and out.view(np.uint64)[0] == _UNTOUCHED_BITS:  # NaN
        raise MemoryError(f"LESolve could not obtain storage for a system of order {n}")
    if det == 0.0 and np.any(np.all(~(np.abs(a) > 0), axis=1)):
        raise np.linalg.LinAlgError("Singular matrix: a row of A has no nonzero entry")
    return out, det


def _lesolve():
    # The bound export, looked up once (raw's module attribute goes through
    # its __getattr__ at every use).
    global _LESOLVE
    if _LESOLVE is None:
        _LESOLVE = raw.LESolve
    return _LESOLVE


def _solve_one(a, column):
    out, det = _call(a, column)
    if det == det:  # not NaN
        return out, det
    # The elimination overflowed: the same system with rows, then columns, scaled
    # by powers of two, so that every row and column peaks in [0.5, 1).
    with np.errstate(over="ignore", under="ignore"):
        row_exp = np.frexp(np.abs(a).max(axis=1))[1]
        scaled = np.ldexp(a, -row_exp[:, None])
        col_exp = np.frexp(np.abs(scaled).max(axis=0))[1]
        scaled = np.ascontiguousarray(np.ldexp(scaled, -col_exp[None, :]))
        column = np.ldexp(column, -row_exp)
    y, det = _call(scaled, column)
    if det != det:  # NaN
        raise np.linalg.LinAlgError("the elimination overflows even with the rows and columns "
                                    "of A scaled by powers of two")
    with np.errstate(over="ignore", under="ignore"):
        y = np.ldexp(y, -col_exp)
    return y, _ldexp_det(det, int(row_exp.sum() + col_exp.sum()))


def _ldexp_det(det, exponent):
    # det * 2**exponent without overflow on the way: the mantissa first.
    mantissa, own = np.frexp(det)
    with np.errstate(over="ignore", under="ignore"):
        return float(np.ldexp(mantissa, int(np.clip(own + exponent, -1100, 1100))))
