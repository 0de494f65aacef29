"""Numpy arrays as the pointers the exports take, and the checks of the arguments that become them.

The checks work on whole arrays and raise ``ValueError`` naming the argument,
so that a calling mistake is reported before any export is called.
"""

import ctypes
import operator

import numpy as np

# The element type of each dtype the exports take.
_ELEMENT = {np.dtype(np.int32): ctypes.c_int32, np.dtype(np.float64): ctypes.c_double,
            np.dtype(np.uint8): ctypes.c_uint8}


def int_array(values):
    """A C-contiguous int32 copy (or view) of ``values``."""
    return np.ascontiguousarray(values, dtype=np.int32)


def ptr(array):
    """The address of a contiguous int32, float64 or uint8 array, as an export's argument.

    A reference to the first element (what ``ctypes`` passes for a pointer
    argument), made from the array's buffer: several times quicker than
    ``array.ctypes.data_as``, which matters on calls that take a few
    microseconds, and the reference keeps the array alive. Read-only and
    empty arrays, which do not lend their buffer that way, go by address:
    the caller keeps those alive for the call.
    """
    assert array.flags.c_contiguous
    element = _ELEMENT[array.dtype]
    try:
        return ctypes.byref(element.from_buffer(array))
    except (TypeError, ValueError):
        return ctypes.byref(element.from_address(array.ctypes.data))


def int_ref(value):
    """An int32 passed by address."""
    return ctypes.byref(ctypes.c_int32(value))


def real_input(name, value, *, finite=True, allow_bool=True):
    """``value`` as a float64 array, or ``ValueError`` naming ``name``.

    Complex values are refused rather than cast (the imaginary part would be
    lost); so are strings, objects that are not numbers (``None`` included)
    and, with ``finite``, NaN and infinities.
    """
    try:
        array = np.asarray(value)
    except ValueError as error:  # ragged nested lists
        raise ValueError(f"{name} must be an array of real numbers: {error}") from None
    kind = array.dtype.kind
    if kind == "c":
        raise ValueError(f"{name} must be real, not complex")
    if kind == "b" and not allow_bool:
        raise ValueError(f"{name} must hold numbers, not booleans")
    if kind == "O":
        try:
            array = array.astype(np.float64)
        except (TypeError, ValueError):
            bad = _first_bad(array)
            if isinstance(bad, (complex, np.complexfloating)):
                raise ValueError(f"{name} must be real, not complex") from None
            raise ValueError(f"{name} must hold real numbers only, not {bad!r}") from None
    elif kind not in "biuf":
        raise ValueError(f"{name} must hold real numbers, not {array.dtype} values")
    array = array.astype(np.float64, copy=False)
    # Integers and booleans are always finite as doubles.
    if finite and kind not in "biu" and not all_finite(array):
        # None in an object array becomes NaN above: name it as what was given.
        if kind == "O" and any(v is None for v in np.asarray(value, dtype=object).flat):
            raise ValueError(f"{name} must hold real numbers only, not None")
        raise ValueError(f"{name} must be finite (no NaN or infinity)")
    return array


def all_finite(array):
    """True when the float64 ``array`` holds no NaN or infinity.

    One BLAS pass first: the sum of the squares is finite exactly when every
    value is finite and the sum does not overflow (squares are never
    negative, so no infinity can cancel another). Only when it is not finite
    are the values tested one by one, to tell an overflow from a NaN or an
    infinity.
    """
    if array.flags.c_contiguous or array.flags.f_contiguous:
        flat = array.ravel(order="K")  # a view, in memory order
        if np.isfinite(np.dot(flat, flat)):
            return True
    return bool(np.isfinite(array).all())


def _first_bad(array):
    for v in array.flat:
        try:
            float(v)
        except (TypeError, ValueError):
            return v
    return None


def integer_input(name, value, *, low=None, high=None):
    """``value`` as an int64 array of whole numbers in ``low..high``, or ``ValueError``.

    Whole floats (``3.0``) are taken; booleans, fractions, NaN, ``None`` and
    complex values are not.
    """
    try:
        array = np.asarray(value)
    except ValueError as error:
        raise ValueError(f"{name} must be an array of integers: {error}") from None
    kind = array.dtype.kind
    if kind == "b":
        raise ValueError(f"{name} must hold integers, not booleans")
    if kind in "iu":
        if kind == "u" and array.dtype.itemsize == 8 and array.size and array.max() > 2**62:
            raise ValueError(f"{name} holds integers beyond the accepted range")
        ints = array.astype(np.int64, copy=False)
    else:
        if kind == "O" and any(isinstance(v, (bool, np.bool_)) for v in array.flat):
            raise ValueError(f"{name} must hold integers, not booleans")
        reals = real_input(name, array, finite=True)
        # Beyond 2**62 a float cannot be converted; such values are out of every range here.
        if reals.size and (np.abs(reals).max() > 2.0**62 or not np.all(reals == np.floor(reals))):
            raise ValueError(f"{name} must hold integers (whole numbers)")
        ints = reals.astype(np.int64)
    if ints.size and ((low is not None and ints.min() < low)
                      or (high is not None and ints.max() > high)):
        raise ValueError(f"{name} must {_range_text(low, high)}")
    return ints


def _range_text(low, high):
    if high is None:
        return f"be at least {low}"
    if low is None:
        return f"be at most {high}"
    return f"lie in {low}..{high}"


def integer_scalar(name, value, *, low=None, high=None):
    """One whole number in ``low..high`` (a Python int), or ``ValueError`` naming ``name``."""
    if value is None or isinstance(value, (bool, np.bool_, str, bytes)):
        raise ValueError(f"{name} must be an integer, not {value!r}")
    if np.ndim(value) != 0:
        raise ValueError(f"{name} must be a single integer, not an array of shape "
                         f"{np.shape(value)}")
    try:
        number = operator.index(value)
    except TypeError:
        number = integer_input(name, value)[()]
    if (low is not None and number < low) or (high is not None and number > high):
        raise ValueError(f"{name} must {_range_text(low, high)}, not {value!r}")
    return int(number)
