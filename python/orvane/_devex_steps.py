"""The two-phase driver's devex steps in compiled code (the companion library's
``OrvaneDevex*`` functions): the same choices as the driver's own loop, without a
Python step around each IterSimplex2 call."""

import ctypes

from ._library import load_companion

# OrvaneDevexRun's results (orvane_devex_steps.h).
PHASE_ENDS, NEED_VALUES, UNBOUNDED, CALL_LIMIT, CYCLING, EXPORT_FAILED, NO_MEMORY = range(7)

_functions = None


def _companion_functions():
    """The companion's step functions, typed; None when the companion (or a companion
    with them) is absent."""
    global _functions
    if _functions is None:
        library = load_companion()
        try:
            create, run, free = (library.OrvaneDevexCreate, library.OrvaneDevexRun,
                                 library.OrvaneDevexFree)
        except AttributeError:  # no companion, or one from before the steps
            _functions = False
        else:
            p = ctypes.c_void_p
            create.restype = p  # its arguments: the export's references, as they are
            run.restype = ctypes.c_int32
            run.argtypes = [p, p, ctypes.c_int64, p, p]
            free.restype = None
            free.argtypes = [p]
            _functions = (create, run, free)
    return _functions or None


def compiled_steps(function):
    """The step functions when ``function`` (the IterSimplex2 the driver calls) is a C
    function they can call, else None (a Python stand-in runs in the driver's own loop)."""
    if not isinstance(function, ctypes._CFuncPtr):
        return None
    return _companion_functions()


class DevexSteps:
    """One phase of devex steps over the arrays of ``ex`` (the driver's ``_Exports``),
    whose basic values are kept in ``values``."""

    def __init__(self, functions, ex, values, options, resolve_every):
        self._create, self._run, self._free = functions
        address = ctypes.cast(ex._function, ctypes.c_void_p).value
        handle = self._create(ctypes.c_void_p(address), *ex._arguments,
                              ctypes.c_void_p(values.ctypes.data),
                              ctypes.c_double(options["tol"]),
                              ctypes.c_double(options["pivot_tol"]),
                              ctypes.c_double(options["feas_tol"]),
                              ctypes.c_int32(resolve_every))
        if not handle:
            raise MemoryError("the simplex steps could not obtain their working storage")
        self._handle = ctypes.c_void_p(handle)
        self._keep = (ex, values)  # the arrays the object points into
        self.calls = ctypes.c_int64(0)
        self.changes = ctypes.c_int64(0)
        self.detail = ctypes.c_int32(0)

    def run(self, calls, max_calls):
        """Steps until a result other than a wish for values; the result, with the
        counts of calls and changes of basis updated."""
        self.calls.value = calls
        max_calls = min(max_calls, 2**63 - 1)  # maxiter may be any Python integer
        return self._run(self._handle, ctypes.byref(self.calls), max_calls,
                         ctypes.byref(self.changes), ctypes.byref(self.detail))

    def close(self):
        if self._handle:
            self._free(self._handle)
            self._handle = None

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

