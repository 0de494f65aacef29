"""The library's random-number generator: one Mersenne Twister shared by the process.

Every value takes exactly one 32-bit word of the generator, in C order of the
requested shape, so ``random(3)`` returns the same values as three calls of
``RanMT`` from any other host. The state belongs to the library, not to
Python: all threads and all hosts in the process share it.

Arrays are filled by the companion library ``OrvaneArrays`` (one call per
array, which calls the exports once per value); without it, the package calls
the exports once per value itself, with the same result, only slower.

Threads: the C library's rule is that no two threads may use the generator at
the same time. This module keeps it for Python: one process-wide lock is held
around every draw, every array fill and :func:`reset`, so threads that draw at
once each get whole runs of the one stream. Calls of ``orvane.raw.RanMT``
(``UnifMT``, ``TriaMT``, ``IniciaMT``) do not take the lock: a program that
makes them from several threads must serialise them itself.
"""

import ctypes
import operator
import threading

import numpy as np

from . import raw
from ._arrays import real_input
from ._library import load_companion

__all__ = ["reset", "random", "uniform", "triangular"]

#: Held around every use of the generator from this package.
lock = threading.Lock()

_REAL = ctypes.POINTER(ctypes.c_double)
_COUNT = ctypes.c_int64
_fills = None


def _companion():
    """The companion's fill functions, typed, or None when the companion is absent."""
    global _fills
    if _fills is None:
        library = load_companion()
        if library is None:
            _fills = False
        else:
            library.FillRanMT.argtypes = [_COUNT, _REAL]
            library.FillUnifMT.argtypes = [_COUNT, _REAL, _COUNT, _REAL, _COUNT, _REAL]
            library.FillTriaMT.argtypes = [_COUNT, _REAL, _COUNT, _REAL, _COUNT, _REAL,
                                           _COUNT, _REAL]
            for f in (library.FillRanMT, library.FillUnifMT, library.FillTriaMT):
                f.restype = None
            _fills = library
    return _fills or None


def reset():
    """Restart the generator from its seed, 5489 (``IniciaMT``).

    Examples
    --------
    >>> from orvane import random
    >>> random.reset()
    >>> first = random.random()
    >>> random.reset()
    >>> random.random() == first
    True
    """
    with lock:
        raw.IniciaMT()


def _size(size):
    if size is None:
        return None
    try:
        dims = (size,) if np.ndim(size) == 0 else tuple(size)
        if any(isinstance(d, (bool, np.bool_)) for d in dims):
            raise TypeError
        dims = tuple(operator.index(d) for d in dims)
    except TypeError:
        raise ValueError(f"size must be an int or a tuple of ints, not {size!r}") from None
    if any(d < 0 for d in dims):
        raise ValueError(f"size must not be negative, not {size!r}")
    return dims


def _shape(size, params):
    """The result's shape: ``size`` when given (the parameters must broadcast to it)."""
    try:
        shape = np.broadcast_shapes(*(p.shape for _, p in params))
    except ValueError:
        raise ValueError("the parameters' shapes " + ", ".join(
            f"{name} {p.shape}" for name, p in params) + " do not broadcast together") from None
    dims = _size(size)
    if dims is None:
        return shape
    try:
        if np.broadcast_shapes(shape, dims) == dims:
            return dims
    except ValueError:
        pass
    raise ValueError(f"size {dims} does not match the parameters' shapes "
                     f"{[p.shape for _, p in params]}")


def _strided(value, shape):
    """``(array, step)`` as a fill reads it: step 0 for one value, else the full broadcast."""
    if value.size == 1:
        return np.ascontiguousarray(value.reshape(1)), 0
    return np.ascontiguousarray(np.broadcast_to(value, shape)).reshape(-1), 1


def _fill(size, params, fill_name, single):
    """An array of ``shape`` from one companion fill, or one export call per value."""
    shape = _shape(size, params)
    out = np.empty(shape)
    flat = out.reshape(-1)
    parts = [_strided(p, shape) for _, p in params]
    with lock:
        fills = _companion()
        if fills is not None:
            args = []
            for array, step in parts:
                args += [array.ctypes.data_as(_REAL), step]
            getattr(fills, fill_name)(flat.size, *args, flat.ctypes.data_as(_REAL))
        else:
            _fill_by_single_calls(flat, parts, single)
    if size is None and shape == ():
        return float(out[()])
    return out


def _fill_by_single_calls(flat, parts, single):
    # Used only without the companion library: one export call per value.
    holders = [ctypes.c_double() for _ in parts]
    refs = [ctypes.byref(h) for h in holders]
    for k in range(flat.size):
        for holder, (array, step) in zip(holders, parts):
            holder.value = array[k * step]
        flat[k] = single(*refs)


def random(size=None):
    """Uniform values in (0, 1), each ``(w + 0.5) * 2**-32`` for the next word ``w`` (``RanMT``).

    Parameters
    ----------
    size : int or tuple of int, optional
        Shape of the result; a single float when omitted.

    Returns
    -------
    float or ndarray

    Raises
    ------
    ValueError
        If ``size`` is not an int or a tuple of ints, or is negative.

    Examples
    --------
    >>> from orvane import random
    >>> random.reset()
    >>> random.random(3).round(6).tolist()
    [0.814724, 0.135477, 0.905792]
    """
    return _fill(size, [], "FillRanMT", lambda: raw.RanMT())


def uniform(low=0.0, high=1.0, size=None):
    """Uniform values ``low + (high - low) * u`` (``UnifMT``), one word each.

    Parameters
    ----------
    low, high : float or array_like
        Ends of the interval, finite; arrays are broadcast, as in numpy.
    size : int or tuple of int, optional
        Shape of the result.

    Returns
    -------
    float or ndarray

    Raises
    ------
    ValueError
        If ``low`` or ``high`` is not real and finite, or the shapes do not fit.
    """
    params = [("low", real_input("low", low)), ("high", real_input("high", high))]
    return _fill(size, params, "FillUnifMT", raw.UnifMT)


def triangular(left, mode, right, size=None):
    """Triangular values on ``[left, right]`` peaking at ``mode`` (``TriaMT``), one word each.

    The arguments are numpy's; the export takes the mode as the fraction
    ``(mode - left) / (right - left)``, which is what is passed. A host that
    needs the bits of a given fraction calls ``raw.TriaMT`` directly.

    Parameters
    ----------
    left, mode, right : float or array_like
        Broadcast as in numpy; finite, ``left < right`` and ``left <= mode <= right``.
    size : int or tuple of int, optional

    Returns
    -------
    float or ndarray

    Raises
    ------
    ValueError
        If ``left >= right``, ``mode`` lies outside ``[left, right]``, a value
        is not real and finite, or the shapes do not fit.
    """
    lo, md, hi = (real_input(name, v) for name, v in
                  (("left", left), ("mode", mode), ("right", right)))
    _shape(size, [("left", lo), ("mode", md), ("right", hi)])  # a shape mismatch first
    if np.any(~(lo < hi)) or np.any(~((lo <= md) & (md <= hi))):
        raise ValueError("triangular needs left < right and left <= mode <= right")
    fraction = (md - lo) / (hi - lo)
    return _fill(size, [("left", lo), ("right", hi), ("mode", fraction)], "FillTriaMT",
                 raw.TriaMT)
