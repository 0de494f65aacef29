"""Readers and writers of the standard files of the field.

* MPS, fixed and free: :func:`read_mps`, :func:`write_mps`;
* DIMACS shortest-path (``p sp``) and maximum-flow (``p max``) graphs:
  :func:`read_dimacs`, :func:`write_dimacs`;
* the OR-Library weighted-tardiness layout and its lists of optima:
  :func:`read_wt`, :func:`write_wt`, :func:`read_wt_values`;
* results as plain text and JSON: :func:`result_text`, :func:`result_json`,
  :func:`write_result`.

Every reader raises :class:`FormatError` (a ``ValueError``) naming the file,
the line and what was expected there.
"""

from .errors import FormatError
from .mps import LinearProgram, read_mps, write_mps
from .dimacs import DimacsGraph, read_dimacs, write_dimacs
from .orlib import read_wt, read_wt_values, write_wt
from .results import result_json, result_text, write_result

__all__ = ["FormatError", "LinearProgram", "read_mps", "write_mps", "DimacsGraph",
           "read_dimacs", "write_dimacs", "read_wt", "read_wt_values", "write_wt",
           "result_json", "result_text", "write_result"]
