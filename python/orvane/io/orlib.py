"""Single-machine weighted-tardiness instances in the OR-Library layout.

An instance file (``wt40.txt``, ``wt50.txt``, ``wt100.txt``) holds
whitespace-separated integers only, line breaks meaning nothing: for each
instance in turn, n processing times, then n weights, then n due dates. The
file does not state n; its name does (``wt40`` has 40 jobs), or the caller.

A values file (``wtopt40.txt``, ``wtbest100b.txt``) holds one integer a line,
line k for instance k; blank lines may follow the last value.
"""

from dataclasses import dataclass
import os
import re

import numpy as np

from ._output import write_text
from .errors import FormatError
from ._tokens import (INT64_MAX, INT64_MIN, integer_array, open_file, parse_integer, shown,
                      split_fields)

__all__ = ["WtInstance", "read_wt", "read_wt_values", "write_wt", "jobs_from_name"]


@dataclass
class WtInstance:
    """One instance: ``number`` counts from 1 in file order; p, w, d by job (0-based)."""

    number: int
    p: np.ndarray
    w: np.ndarray
    d: np.ndarray


def jobs_from_name(path):
    """The job count a file name states (``wt40.txt`` -> 40), or None."""
    match = re.match(r"wt(\d+)", os.path.basename(str(path)))
    return int(match.group(1)) if match else None


def _tokens(path):
    """(line number, bytes) of every blank-separated token; lines end at b"\\n" only."""
    with open_file(path) as handle:
        for number, raw in enumerate(handle, start=1):
            for word in split_fields(raw):
                yield number, word


def _integer(path_text, number, word):
    """One token as an int64 value, or a FormatError at its line."""
    value = parse_integer(word, INT64_MIN, INT64_MAX)
    if value is None:
        raise FormatError(path_text, number, "an integer", shown(word))
    if value == "range":
        raise FormatError(path_text, number, f"an integer within the 64-bit range "
                          f"({INT64_MIN}..{INT64_MAX})", shown(word))
    return value


def read_wt(path, n=None):
    """Read every instance of an OR-Library weighted-tardiness file.

    Parameters
    ----------
    path : str or path-like
    n : int, optional
        Jobs per instance; by default taken from the file name (``wt40...``).

    Returns
    -------
    list of WtInstance

    Raises
    ------
    FormatError
        A token that is not an integer in ASCII digits within the 64-bit range,
        a processing time below 1, a negative weight or due date, or a file that
        ends inside an instance; the message names the file, the line, the
        instance and the job.
    ValueError
        n is not given and the file name does not state it, or n is not an
        integer of 1 or more; the message names the file.
    OSError
        When the file cannot be read.
    """
    path_text = str(path)
    if n is None:
        n = jobs_from_name(path)
        if n is None:
            raise ValueError(f"{path_text}: the file name does not state the number of jobs "
                             "(wtNN...); give n")
    if isinstance(n, (bool, np.bool_)) or not isinstance(n, (int, np.integer)) or n < 1:
        raise ValueError(f"{path_text}: n (jobs per instance) must be an integer of 1 or more, "
                         f"not {n!r}")
    n = int(n)
    values, lines = [], []
    for number, word in _tokens(path):
        values.append(_integer(path_text, number, word))
        lines.append(number)
    per = 3 * n
    if not values or len(values) % per:
        done = len(values) // per
        raise FormatError(path_text, lines[-1] if lines else None,
                          f"instances of 3 x {n} = {per} integers (processing times, weights, "
                          f"due dates); the file ends {len(values) - done * per} integers into "
                          f"instance {done + 1}")
    data = np.array(values, dtype=np.int64).reshape(-1, 3, n)
    checks = ((0, 1, "a processing time of 1 or more"), (1, 0, "a weight of 0 or more"),
              (2, 0, "a due date of 0 or more"))
    for block, least, expected in checks:
        bad = np.argwhere(data[:, block, :] < least)
        if len(bad):
            k, j = bad[0]
            position = k * per + block * n + j
            raise FormatError(path_text, lines[position],
                              f"{expected} for job {j + 1} of instance {k + 1}",
                              str(values[position]))
    return [WtInstance(k + 1, data[k, 0].copy(), data[k, 1].copy(), data[k, 2].copy())
            for k in range(len(data))]


def read_wt_values(path):
    """Read a list of optimal or best-known values, one integer a line.

    Returns
    -------
    ndarray of int64
        Element k - 1 is the value of instance k.

    Raises
    ------
    FormatError
        A line that is not one integer (ASCII digits, within the 64-bit range),
        or a blank line before the last value (it would shift every later value
        to the wrong instance).
    OSError
        When the file cannot be read.
    """
    path_text = str(path)
    values = []
    blank = None
    with open_file(path) as handle:
        for number, raw in enumerate(handle, start=1):
            words = split_fields(raw)
            if not words:
                blank = blank or number
                continue
            if blank is not None:
                raise FormatError(path_text, blank, "a value on every line up to the last "
                                  "(line k is instance k)", "a blank line")
            if len(words) != 1:
                raise FormatError(path_text, number, "one integer", shown(raw.strip()))
            values.append(_integer(path_text, number, words[0]))
    if not values:
        raise FormatError(path_text, None, "at least one value")
    return np.array(values, dtype=np.int64)


def write_wt(path, instances):
    """Write instances in the OR-Library layout, 20 integers a line.

    Every number is right-aligned in columns of one width, at least six and
    always one more than the longest number, so that numbers never run
    together.

    Parameters
    ----------
    path : str, path-like or writable text file
    instances : iterable of WtInstance or of (p, w, d)

    Raises
    ------
    ValueError
        Instances that :func:`read_wt` would not read back as they are: p, w
        and d of different lengths or instances of different sizes, values
        that are not integers within the 64-bit range, a processing time
        below 1, a negative weight or due date. The message names the instance
        (from 1).

    Examples
    --------
    >>> import io
    >>> text = io.StringIO()
    >>> write_wt(text, [([1], [1], [1]), ([111111], [222222], [333333])])
    >>> print(text.getvalue(), end="")
          1      1      1 111111 222222 333333
    """
    blocks, size = [], None
    try:
        instances = list(instances)
    except TypeError:
        raise ValueError(f"instances must be a list of WtInstance or of (p, w, d), not "
                         f"{type(instances).__name__}") from None
    for k, instance in enumerate(instances, start=1):
        if isinstance(instance, WtInstance):
            p, w, d = instance.p, instance.w, instance.d
        elif isinstance(instance, (tuple, list)) and len(instance) == 3:
            p, w, d = instance
        else:
            raise ValueError(f"instance {k} must be a WtInstance or a (p, w, d) triple")
        arrays = [integer_array(block, f"instance {k}: {name}", INT64_MIN, INT64_MAX)
                  for block, name in ((p, "p"), (w, "w"), (d, "d"))]
        lengths = {a.size for a in arrays}
        if len(lengths) != 1 or 0 in lengths:
            raise ValueError(f"instance {k}: p, w and d must have one value per job, not "
                             f"{arrays[0].size}, {arrays[1].size} and {arrays[2].size}")
        if size is not None and arrays[0].size != size:
            raise ValueError(f"instance {k} has {arrays[0].size} jobs, the first {size}: "
                             "the layout holds instances of one size")
        size = arrays[0].size
        for array, least, name in zip(arrays, (1, 0, 0), ("p", "w", "d")):
            if array.min() < least:
                raise ValueError(f"instance {k}: every {name} must be {least} or more")
        blocks += arrays
    numbers = np.concatenate(blocks).tolist() if blocks else []
    width = max([6] + [len(str(x)) + 1 for x in numbers])
    lines = ["".join(f"{x:{width}d}" for x in numbers[k:k + 20])
             for k in range(0, len(numbers), 20)]
    text = "\n".join(lines) + "\n"
    write_text(path, text)

