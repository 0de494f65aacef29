"""The package's version: the library's, as its public header states it.

A built or installed package carries the version in ``_built_version.py``
(written by setup.py and by the CMake install); a source checkout reads it
from ``include/orvane.h`` beside the ``python`` folder.
"""

import os
import re

__all__ = ["VERSION", "version_from_header"]


def version_from_header(header):
    """Return ``ORVANE_VERSION_STRING`` of the header at ``header``.

    Raises
    ------
    ValueError
        If the header does not define it as a quoted ``MAJOR.MINOR.PATCH``.
    """
    with open(header, encoding="utf-8") as f:
        match = re.search(r'^#define ORVANE_VERSION_STRING "(\d+\.\d+\.\d+)"$', f.read(), re.M)
    if not match:
        raise ValueError(f"{header} does not define ORVANE_VERSION_STRING as \"MAJOR.MINOR.PATCH\"")
    return match.group(1)


def _find_version():
    try:
        from ._built_version import VERSION as built
        return built
    except ImportError:
        pass
    here = os.path.dirname(os.path.abspath(__file__))
    header = os.path.join(here, os.pardir, os.pardir, "include", "orvane.h")
    if not os.path.exists(header):
        raise ImportError(
            "orvane cannot tell its version: this copy of the package was neither built "
            "(pip install ./python, cmake --install) nor run from the repository, "
            f"and {os.path.normpath(header)} does not exist")
    return version_from_header(header)


VERSION = _find_version()
