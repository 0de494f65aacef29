"""Orvane from Python: the library's fifteen exports the way numpy and scipy users work.

Families
--------
random      reset, random, uniform, triangular (the library's one generator)
graph       shortest_paths, minimum_spanning_tree, maximum_flow, path
linalg      solve
optimize    linprog
teaching    simplex_steps (the simplex method tableau by tableau)
sequencing  sequence, evaluate
raw         the exports themselves, with exact ctypes signatures

The shared library is found through ``ORVANE_LIBRARY``, then the copy inside
this package (``pip install ./python`` builds it there), then the system
loader (see :mod:`orvane._library`).
"""

from . import graph, linalg, optimize, random, raw, sequencing, teaching
from ._library import library_path
from ._version import VERSION as __version__
from .graph import maximum_flow, minimum_spanning_tree, path, shortest_paths
from .linalg import solve
from .optimize import OptimizeResult, linprog, simplex_steps
from .sequencing import evaluate, sequence

__all__ = [
    "evaluate", "graph", "library_path", "linalg", "linprog", "maximum_flow",
    "minimum_spanning_tree", "OptimizeResult", "optimize", "path", "random", "raw", "sequence",
    "sequencing", "shortest_paths", "simplex_steps", "solve", "teaching",
]
