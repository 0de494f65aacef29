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
    """(line number, text) of every whitespace-separated token."""
    with open(path, encoding="ascii", errors="replace") as handle:
        for number, raw in enumerate(handle, start=1):
            for word in raw.split():
                yield number, word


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
        A token that is not an integer, a processing time below 1, a negative
        weight or due date, or a file that ends inside an instance; the message
        names the file, the line, the instance and the job.
    ValueError
        n is not given and the file name does not state it.
    """
    path_text = str(path)
    if n is None:
        n = jobs_from_name(path)
        if n is None:
            raise ValueError(f"{path_text}: the file name does not state the number of jobs "
                             "(wtNN...); give n")
    if n < 1:
        raise ValueError(f"n must be at least 1, not {n}")
    values, lines = [], []
    for number, word in _tokens(path):
        try:
            values.append(int(word))
        except ValueError:
            raise FormatError(path_text, number, "an integer", word) from None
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
        A line that is not one integer, or a blank line before the last value
        (it would shift every later value to the wrong instance).
    """
    path_text = str(path)
    values = []
    blank = None
    with open(path, encoding="ascii", errors="replace") as handle:
        for number, raw in enumerate(handle, start=1):
            words = raw.split()
            if not words:
                blank = blank or number
                continue
            if blank is not None:
                raise FormatError(path_text, blank, "a value on every line up to the last "
                                  "(line k is instance k)", "a blank line")
            if len(words) != 1:
                raise FormatError(path_text, number, "one integer", raw.strip())
            try:
                values.append(int(words[0]))
            except ValueError:
                raise FormatError(path_text, number, "an integer", words[0]) from None
    if not values:
        raise FormatError(path_text, None, "at least one value")
    return np.array(values, dtype=np.int64)


def write_wt(path, instances):
    """Write instances in the OR-Library layout, 20 integers a line.

    Parameters
    ----------
    path : str, path-like or writable text file
    instances : iterable of WtInstance or of (p, w, d)
    """
    numbers = []
    for instance in instances:
        p, w, d = (instance.p, instance.w, instance.d) if isinstance(instance, WtInstance) \
            else instance
        for block in (p, w, d):
            numbers += [int(x) for x in block]
    lines = ["".join(f"{x:6d}" for x in numbers[k:k + 20]) for k in range(0, len(numbers), 20)]
    text = "\n".join(lines) + "\n"
    write_text(path, text)
