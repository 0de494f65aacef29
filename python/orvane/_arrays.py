"""Numpy arrays as the pointers the exports take."""

import ctypes

import numpy as np

_INT = ctypes.POINTER(ctypes.c_int32)
_REAL = ctypes.POINTER(ctypes.c_double)
_FLAG = ctypes.POINTER(ctypes.c_uint8)


def int_array(values):
    """A C-contiguous int32 copy (or view) of ``values``."""
    return np.ascontiguousarray(values, dtype=np.int32)


def real_array(values):
    """A C-contiguous float64 copy (or view) of ``values``."""
    return np.ascontiguousarray(values, dtype=np.float64)


def ptr(array):
    """The address of a contiguous int32, float64 or uint8 array, typed for the exports."""
    kind = {np.dtype(np.int32): _INT, np.dtype(np.float64): _REAL, np.dtype(np.uint8): _FLAG}
    assert array.flags.c_contiguous
    return array.ctypes.data_as(kind[array.dtype])


def int_ref(value):
    """An int32 passed by address."""
    return ctypes.byref(ctypes.c_int32(value))


def real_ref(value):
    """A double passed by address."""
    return ctypes.byref(ctypes.c_double(value))
