"""Finding and loading the Orvane shared library.

The library is looked for, in this order:

1. the file named by the environment variable ``ORVANE_LIBRARY``;
2. a copy installed beside this package (``libOrvane.so.1`` or ``Orvane.dll``
   in the package directory), or the library of the CMake install the package
   came with (``<prefix>/lib/python3/dist-packages/orvane`` next to
   ``<prefix>/lib/libOrvane.so.1``);
3. the system loader, by the library's file name (``LD_LIBRARY_PATH``, the
   ld.so cache, or ``PATH`` on Windows).
"""

import ctypes
import os
import sys
import threading

__all__ = ["library_name", "load_library", "library_path"]

_lock = threading.Lock()
_loaded = None
_loaded_path = None


def library_name():
    """Return the file name of the shared library on this platform."""
    if sys.platform.startswith("win") or sys.platform == "cygwin":
        return "Orvane.dll"
    if sys.platform == "darwin":
        return "libOrvane.1.dylib"
    return "libOrvane.so.1"


def _candidates():
    explicit = os.environ.get("ORVANE_LIBRARY")
    if explicit:
        # An explicit choice is final: falling back would hide a wrong path.
        return [explicit]
    package = os.path.dirname(os.path.abspath(__file__))
    beside = os.path.join(package, library_name())
    installed = os.path.join(package, os.pardir, os.pardir, os.pardir, library_name())
    found = [os.path.normpath(p) for p in (beside, installed) if os.path.exists(p)]
    return found + [library_name()]


def load_library():
    """Load the library once and return the ``ctypes.CDLL`` object.

    Raises
    ------
    OSError
        If the library cannot be found or loaded; the message lists the
        places that were tried.
    """
    global _loaded, _loaded_path
    with _lock:
        if _loaded is not None:
            return _loaded
        tried = []
        for path in _candidates():
            try:
                _loaded = ctypes.CDLL(path)
            except OSError as error:
                tried.append(f"{path}: {error}")
                continue
            _loaded_path = path
            return _loaded
        raise OSError(
            "the Orvane library could not be loaded; set ORVANE_LIBRARY to the path of "
            f"{library_name()}, or install it beside the package or on the loader's path. "
            "Tried: " + "; ".join(tried)
        )


def library_path():
    """Return the path (or name) the library was loaded from, loading it if needed."""
    load_library()
    return _loaded_path
