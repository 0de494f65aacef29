"""Finding and loading the Orvane shared library.

The library is looked for, in this order:

1. the file named by the environment variable ``ORVANE_LIBRARY``;
2. a copy inside this package (``libOrvane.so.1`` or ``Orvane.dll`` in the
   package directory, where ``pip install ./python`` and the wheels put it), or the library of the CMake install the package
   came with (its library directory, relative to the package, is in the file
   ``_library_dir`` that the install writes; ``lib/x86_64-linux-gnu`` works as
   well as ``lib``);
3. the system loader, by the library's file name (``LD_LIBRARY_PATH``, the
   ld.so cache, or ``PATH`` on Windows).
"""

import ctypes
import ctypes.util
import os
import sys
import threading

from ._version import VERSION

__all__ = ["library_name", "load_library", "library_path", "load_companion"]

_lock = threading.Lock()
_loaded = None
_loaded_path = None


def library_name(base="Orvane"):
    """Return the file name of the shared library (or its companion ``base``) on this platform.

    Linux looks for the file of the library's major version (its soname).
    """
    major = VERSION.split(".")[0]
    if sys.platform.startswith("win") or sys.platform == "cygwin":
        return f"{base}.dll"
    if sys.platform == "darwin":
        return f"lib{base}.{major}.dylib"
    return f"lib{base}.so.{major}"


def _candidates():
    explicit = os.environ.get("ORVANE_LIBRARY")
    if explicit:
        # An explicit choice is final: falling back would hide a wrong path.
        return [explicit]
    package = os.path.dirname(os.path.abspath(__file__))
    beside = os.path.join(package, library_name())
    places = [beside]
    try:
        with open(os.path.join(package, "_library_dir"), encoding="utf-8") as f:
            places.append(os.path.join(package, f.read().strip(), library_name()))
    except OSError:
        pass  # not a CMake install
    found = [os.path.normpath(p) for p in places if os.path.exists(p)]
    if sys.platform.startswith("win"):
        # Since Python 3.8 a bare DLL name is not looked up on PATH; find_library does.
        on_path = ctypes.util.find_library("Orvane")
        if on_path:
            found.append(on_path)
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
            f"the Orvane library ({library_name()}) could not be loaded. Build it: "
            "'pip install ./python' in the repository builds it with CMake and puts it "
            "inside the package; or build it with 'cmake -S . -B build && cmake --build build' "
            f"and set ORVANE_LIBRARY to build/lib/{library_name()} "
            f"(build/bin/{library_name()} on Windows). Tried: " + "; ".join(tried)
        )


def library_path():
    """Return the path (or name) the library was loaded from, loading it if needed."""
    load_library()
    return _loaded_path


_companion = None
_companion_tried = False


def load_companion():
    """Load the companion array library (``OrvaneArrays``), or return None when it is absent.

    It is looked for beside the library that was loaded, then where the
    library itself is looked for. The library is loaded first, so that the
    companion's calls reach the same copy (and the same generator).
    """
    global _companion, _companion_tried
    load_library()
    with _lock:
        if _companion_tried:
            return _companion
        _companion_tried = True
        name = library_name("OrvaneArrays")
        places = []
        if os.path.dirname(_loaded_path):
            places.append(os.path.join(os.path.dirname(_loaded_path), name))
        if not os.environ.get("ORVANE_LIBRARY"):
            places += [os.path.join(os.path.dirname(p), name) for p in _candidates()
                       if os.path.dirname(p)] + [name]
        for path in places:
            try:
                _companion = ctypes.CDLL(path)
                return _companion
            except OSError:
                continue
        return None
