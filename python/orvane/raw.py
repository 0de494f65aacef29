"""The fifteen exports with their exact C signatures, for hosts that want the
results as the library gives them.

Every argument is passed by address: scalars as ``ctypes.byref(ctypes.c_int32(n))``
(or a ``ctypes`` array of one), arrays as ``ctypes`` arrays or as
``numpy_array.ctypes.data_as(...)`` with the matching element type
(``int32``, ``float64``, ``uint8``). Truth results are one byte (``c_uint8``,
1 or 0), exactly as ``orv_bool`` in ``orvane.h``. Nothing is checked here: an
array shorter than the call needs is read or written past its end, as it
would be from C.

The library is loaded on first use of any of these names (see
:mod:`orvane._library`).

Examples
--------
>>> import ctypes
>>> from orvane import raw
>>> raw.IniciaMT()
1
>>> a, b = ctypes.c_double(2.0), ctypes.c_double(5.0)
>>> 2.0 < raw.UnifMT(ctypes.byref(a), ctypes.byref(b)) < 5.0
True
"""

import ctypes
from ctypes import POINTER, c_double, c_int32, c_uint8

from ._library import load_library

_int = POINTER(c_int32)
_real = POINTER(c_double)
_flag = POINTER(c_uint8)

#: name -> (result type, argument types), in the order of the export table.
SIGNATURES = {
    "CoCr": (None, [_int, _real, _real, _int]),
    "CoSoHo": (None, [_int, _real, _real, _real, _int]),
    "Dijkstra": (c_uint8, [_int, _int, _int, _int, _int, _int, _flag, _int, _int]),
    "EstSec": (c_uint8, [_int, _real, _real]),
    "FordFulkerson": (c_int32, [_int, _int, _int, _int, _int, _int, _int]),
    "IniciaMT": (c_uint8, []),
    "IterSimplex2": (c_int32, [_int, _int, _real, _flag, _real, _real, _flag, _real, _real,
                               _int, _real]),
    "LESolve": (c_double, [_int, _real, _real, _real]),
    "Prim": (c_uint8, [_int, _int, _int, _int, _int, _int, _flag, _int, _int]),
    "RanMT": (c_double, []),
    "Simplex": (c_int32, [_int, _int, _real, _flag, _real, _real, _real, _real, _real, _int]),
    "TriaMT": (c_double, [_real, _real, _real]),
    "UnifMT": (c_double, [_real, _real]),
    "atrad": (c_uint8, [_int, _real, _real, _real, _int]),
    "sortdll": (None, [_real, _int, _int, _int]),
}

__all__ = sorted(SIGNATURES)

# The macros of orvane.h without their ORV_ prefix: the size limits, then the
# status codes. The rest of the package takes them from here, and a test reads
# the header to check every one.
GRAPH_MAX_NODES = 300
ESTSEC_MAX_JOBS = 300
ATRAD_MAX_JOBS = 50
SIMPLEX_MAX_COLUMNS = 10000
FLOW_REFUSED = -1
FLOW_NO_STORAGE = -2
SIMPLEX_OPTIMAL = 0
SIMPLEX_SINGULAR_STAGE1 = 1
SIMPLEX_UNBOUNDED = 2
SIMPLEX_ARTIFICIAL_BASIC = 3
SIMPLEX_SINGULAR_STAGE2 = 4
SIMPLEX_ITERATION_LIMIT = 5
SIMPLEX_REFUSED = 6
SIMPLEX_NO_STORAGE = 7
ITER_OPTIMAL = 0
ITER_SINGULAR = 1
ITER_INFEASIBLE = 2
ITER_PHASE_ONE_DONE = 3
ITER_UNBOUNDED = 4
ITER_PIVOTED = 5
ITER_REFUSED = 6
ITER_NO_STORAGE = 7

_bound = {}


def _export(name):
    function = _bound.get(name)
    if function is None:
        function = getattr(load_library(), name)
        function.restype, function.argtypes = SIGNATURES[name]
        _bound[name] = function
    return function


_addressed = {}


def _by_address(name):
    """The export ``name`` with every argument an address given as a Python int.

    For the package's own calls: an int converts several times quicker than a
    checked pointer, which matters on calls that take a few microseconds. Kept
    apart from the typed function above, whose argument types stay as they are.
    """
    function = _addressed.get(name)
    if function is None:
        restype, argtypes = SIGNATURES[name]
        function = load_library()[name]  # indexing gives a function object of its own
        function.restype, function.argtypes = restype, [ctypes.c_void_p] * len(argtypes)
        _addressed[name] = function
    return function


def __getattr__(name):
    if name in SIGNATURES:
        return _export(name)
    raise AttributeError(f"module 'orvane.raw' has no attribute {name!r}")


def __dir__():
    return sorted(list(globals()) + list(SIGNATURES))
