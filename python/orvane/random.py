"""The library's random-number generator: one Mersenne Twister shared by the process.

Every value takes exactly one 32-bit word of the generator, in C order of the
requested shape, so ``random(3)`` returns the same values as three calls of
``RanMT`` from any other host. The state belongs to the library, not to
Python: all threads and all hosts in the process share it.
"""

import ctypes

import numpy as np

from . import raw

__all__ = ["reset", "random", "uniform", "triangular"]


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
    raw.IniciaMT()


def _draw(size, shapes, one):
    """Fill an array of the broadcast shape by one call of ``one(*element args)`` per entry."""
    arrays = [np.asarray(a, dtype=np.float64) for a in shapes]
    try:
        shape = np.broadcast_shapes(*(a.shape for a in arrays)) if arrays else ()
        if size is not None:
            size = (size,) if np.isscalar(size) else tuple(size)
            if np.broadcast_shapes(shape, size) != size:
                raise ValueError
    except ValueError:
        raise ValueError(f"size {size} does not match the parameters' shapes "
                         f"{[a.shape for a in arrays]}") from None
    if size is not None:
        shape = size
    if any(int(s) < 0 for s in shape):
        raise ValueError("size must not be negative")
    arrays = [np.broadcast_to(a, shape).reshape(-1) for a in arrays]
    out = np.empty(int(np.prod(shape, dtype=np.int64)))
    for k in range(out.size):
        out[k] = one(*(a[k] for a in arrays))
    if size is None and shape == ():
        return float(out[0])
    return out.reshape(shape)


def random(size=None):
    """Uniform values in (0, 1), each ``(w + 0.5) * 2**-32`` for the next word ``w`` (``RanMT``).

    Parameters
    ----------
    size : int or tuple of int, optional
        Shape of the result; a single float when omitted.

    Returns
    -------
    float or ndarray
    """
    ran = raw.RanMT
    return _draw(size, [], lambda: ran())


def uniform(low=0.0, high=1.0, size=None):
    """Uniform values ``low + (high - low) * u`` (``UnifMT``), one word each.

    Parameters
    ----------
    low, high : float or array_like
        Ends of the interval; arrays are broadcast, as in numpy.
    size : int or tuple of int, optional
        Shape of the result.

    Returns
    -------
    float or ndarray
    """
    unif = raw.UnifMT
    a, b = ctypes.c_double(), ctypes.c_double()
    ra, rb = ctypes.byref(a), ctypes.byref(b)

    def one(lo, hi):
        a.value, b.value = lo, hi
        return unif(ra, rb)

    return _draw(size, [low, high], one)


def triangular(left, mode, right, size=None):
    """Triangular values on ``[left, right]`` peaking at ``mode`` (``TriaMT``), one word each.

    The arguments are numpy's; the export takes the mode as the fraction
    ``(mode - left) / (right - left)``, which is what is passed. A host that
    needs the bits of a given fraction calls ``raw.TriaMT`` directly.

    Parameters
    ----------
    left, mode, right : float or array_like
        Broadcast as in numpy; ``left < right`` and ``left <= mode <= right``.
    size : int or tuple of int, optional

    Returns
    -------
    float or ndarray

    Raises
    ------
    ValueError
        If ``left >= right`` or ``mode`` lies outside ``[left, right]``.
    """
    lo, md, hi = (np.asarray(v, dtype=np.float64) for v in (left, mode, right))
    if np.any(~(lo < hi)) or np.any(~((lo <= md) & (md <= hi))):
        raise ValueError("triangular needs left < right and left <= mode <= right")
    tria = raw.TriaMT
    a, b, c = ctypes.c_double(), ctypes.c_double(), ctypes.c_double()
    ra, rb, rc = ctypes.byref(a), ctypes.byref(b), ctypes.byref(c)

    def one(l, m, h):
        a.value, b.value, c.value = l, h, (m - l) / (h - l)
        return tria(ra, rb, rc)

    return _draw(size, [lo, md, hi], one)
