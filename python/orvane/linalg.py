"""Dense linear systems through ``LESolve``."""

import numpy as np

from . import raw
from ._arrays import int_ref, ptr

__all__ = ["solve"]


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
    numpy.linalg.LinAlgError
        If a row of ``A`` has no nonzero entry: the export reports the matrix
        singular (it returns 0.0 after printing its report).
    MemoryError
        If the export cannot obtain its working storage.
    ValueError
        If the shapes do not match.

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

    Examples
    --------
    >>> from orvane.linalg import solve
    >>> x, det = solve([[2, 1, 1], [4, 3, 3], [8, 7, 9]], [4, 10, 24])
    >>> x.tolist(), det
    ([1.0, 1.0, 1.0], 3.999999999999999)
    """
    a = np.ascontiguousarray(A, dtype=np.float64)
    rhs = np.asarray(b, dtype=np.float64)
    if a.ndim != 2 or a.shape[0] != a.shape[1]:
        raise ValueError(f"A must be a square matrix, not of shape {a.shape}")
    n = a.shape[0]
    if rhs.ndim not in (1, 2) or rhs.shape[0] != n:
        raise ValueError(f"b must have shape ({n},) or ({n}, k), not {rhs.shape}")
    columns = rhs[:, None] if rhs.ndim == 1 else rhs
    x = np.empty_like(columns)
    det = 1.0
    # With no right-hand side one call on zeros still gives the determinant.
    for k in range(max(1, columns.shape[1])):
        column = np.ascontiguousarray(columns[:, k]) if columns.shape[1] else np.zeros(n)
        out = np.zeros(n)
        det = float(raw.LESolve(int_ref(n), ptr(a), ptr(column), ptr(out)))
        if np.isnan(det):
            raise MemoryError(f"LESolve could not obtain storage for a system of order {n}")
        if det == 0.0 and np.any(np.all(~(np.abs(a) > 0), axis=1)):
            raise np.linalg.LinAlgError("Singular matrix: a row of A has no nonzero entry")
        if columns.shape[1]:
            x[:, k] = out
    return x.reshape(rhs.shape), det
