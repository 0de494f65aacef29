"""Lines, blanks and numbers as the readers take them: ASCII only, exact.

Python's own helpers are generous in ways a file format is not: ``str.split``
and ``str.splitlines`` also break at form feeds, ``\\x1c``-``\\x1e``, ``\\x85``
and other Unicode separators, and ``int``/``float`` accept ``1_0``,
surrounding blanks and digits of any script. A reader built on them would
count lines the file does not have and take text for numbers. Here a line
ends at ``\\n`` only, blanks are the ASCII space, tab, carriage return,
vertical tab and form feed, and numbers are written in ASCII digits.
"""

import math
import os
import re

import numpy as np

# The blanks that separate fields; "\n" ends the line before splitting.
BLANKS = " \t\r\v\f"

INT32_MIN, INT32_MAX = -2**31, 2**31 - 1
INT64_MIN, INT64_MAX = -2**63, 2**63 - 1

_FIELD = re.compile(r"[^ \t\r\v\f\n]+")
_INTEGER = re.compile(r"[+-]?[0-9]+")
_REAL = re.compile(r"[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?")
_INFINITY = re.compile(r"[+-]?(?:inf|infinity)", re.IGNORECASE)


def open_file(path):
    """``path`` opened for reading bytes; a ValueError when it is no file name (an
    int would open a file descriptor, None a TypeError deep in ``open``)."""
    if not isinstance(path, (str, bytes, os.PathLike)):
        raise ValueError(f"path must be a file name (str or path-like), not {path!r}")
    return open(path, "rb")


def split_fields(line):
    """The blank-separated fields of one line (``str`` or ``bytes``)."""
    if isinstance(line, bytes):
        return line.split()  # bytes.split() breaks at the ASCII blanks only
    return _FIELD.findall(line)


def strip_blanks(text):
    return text.strip(BLANKS)


def numbered_lines(text):
    """(1-based number, line) of a text, lines ending at ``\\n`` only."""
    return enumerate(text.split("\n"), start=1)


def shown(token):
    """A token as an error message shows it: bytes as UTF-8, any other byte as \\xNN."""
    return token.decode("utf-8", "backslashreplace") if isinstance(token, bytes) else token


def parse_integer(token, low, high):
    """``token`` as an int in ``low..high``; None when it is not such an integer.

    Returns the string ``"range"`` when it is an integer outside the range, so
    that the caller can say which of the two went wrong.
    """
    text = shown(token)
    if not _INTEGER.fullmatch(text):
        return None
    if len(text.lstrip("+-").lstrip("0")) > 40:
        return "range"  # int() refuses more than 4300 digits; no range here needs 40
    value = int(text)
    return value if low <= value <= high else "range"


def parse_real(token):
    """``token`` as a float; None when it is not a number written in ASCII, or
    ``"range"`` when a finite number lies beyond the range of doubles (it would
    become infinite). ``inf`` and ``infinity`` (any case, signed) are infinite."""
    if _INFINITY.fullmatch(token):
        return float(token)
    if not _REAL.fullmatch(token):
        return None
    value = float(token)
    return "range" if math.isinf(value) else value


def integer_array(values, name, low, high):
    """A one-dimensional array of integers in ``low..high`` as int64, for the
    writers: they refuse what their reader would not read back as it is.
    Python ints of any size are compared before any conversion."""
    array = np.asarray(values)
    if array.ndim != 1:
        raise ValueError(f"{name} must be one-dimensional")
    if array.dtype.kind not in "iu":
        items = array.tolist()
        if not all(isinstance(x, (int, np.integer)) and not isinstance(x, (bool, np.bool_))
                   for x in items):
            raise ValueError(f"{name} must hold integers")
        array = np.array(items, dtype=object)
    # int(): numpy would compare uint64 with a Python int as doubles.
    if array.size and (int(array.min()) < low or int(array.max()) > high):
        raise ValueError(f"{name} must hold integers in {low}..{high}")
    return array.astype(np.int64)
