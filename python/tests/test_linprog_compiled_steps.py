"""The two-phase driver's compiled devex steps make exactly the choices of its Python loop.

Each case runs linprog twice, once with the companion's steps and once with them turned
off, through a recorder in front of IterSimplex2 that digests every call's inputs (Base,
Phase, the costs and b): equal digests mean the same sequence of bases, the same
perturbations and the same phases, and the results must agree to the bit.
"""

import ctypes
import hashlib

import numpy as np
import pytest

from conftest import SHARED_DATA, shared_data
from orvane import linprog, optimize, raw
from orvane.io import read_mps

pytestmark = pytest.mark.skipif(
    optimize.compiled_steps(raw.IterSimplex2) is None,
    reason="the companion library with the simplex steps is not built")

_PROTOTYPE = ctypes.CFUNCTYPE(ctypes.c_int32, *[ctypes.c_void_p] * 11)


def _array(address, dtype, count):
    return np.ctypeslib.as_array(ctypes.cast(address, ctypes.POINTER(
        np.ctypeslib.as_ctypes_type(dtype))), (count,)) if count else np.zeros(0, dtype)


class Recorder:
    """IterSimplex2 behind a C-callable stand-in: digests each call's inputs, then runs
    ``behaviour(call number, export, pointers)`` (the export itself by default)."""

    def __init__(self, behaviour=None):
        self.export = _PROTOTYPE(ctypes.cast(raw.IterSimplex2, ctypes.c_void_p).value)
        self.behaviour = behaviour or (lambda k, export, args: export(*args))
        self.digest = hashlib.blake2b()
        self.calls = 0
        self.function = _PROTOTYPE(self._call)

    def _call(self, *args):
        n = _array(args[0], np.int32, 1)[0]
        m = _array(args[1], np.int32, 1)[0]
        for address, dtype, count in ((args[3], np.uint8, n + m), (args[6], np.uint8, 1),
                                      (args[2], np.float64, n + m),
                                      (args[5], np.float64, m)):
            self.digest.update(_array(address, dtype, count).tobytes())
        code = self.behaviour(self.calls, self.export, args)
        self.calls += 1
        self.digest.update(int(code).to_bytes(4, "little", signed=True))
        return code


def _solve(arguments, compiled, monkeypatch, behaviour=None):
    """(result or the exception raised, digest of the calls, number of calls)."""
    recorder = Recorder(behaviour)
    with monkeypatch.context() as patch:
        patch.setattr(raw, "IterSimplex2", recorder.function, raising=False)
        if not compiled:
            patch.setattr(optimize, "compiled_steps", lambda function: None)
        try:
            outcome = linprog(**arguments)
        except Exception as error:  # the same error on both sides is the point
            outcome = error
    return outcome, recorder.digest.hexdigest(), recorder.calls


def _same(arguments, monkeypatch, behaviour=None):
    ours, our_calls, count = _solve(arguments, True, monkeypatch, behaviour)
    theirs, their_calls, their_count = _solve(arguments, False, monkeypatch, behaviour)
    assert count > 0, "the recorder was not called"
    assert (count, our_calls) == (their_count, their_calls), "the calls differ"
    if isinstance(theirs, Exception):
        assert type(ours) is type(theirs) and str(ours) == str(theirs)
        return ours
    assert (ours.status, ours.message, ours.nit) == (theirs.status, theirs.message, theirs.nit)
    for field in ("x", "fun", "slack", "con", "basis"):
        a, b = getattr(ours, field), getattr(theirs, field)
        assert (a is None) == (b is None), field
        if a is not None:
            assert np.array_equal(np.asarray(a), np.asarray(b)), field
            assert np.asarray(a).tobytes() == np.asarray(b).tobytes(), field
    return ours


def _netlib():
    path = SHARED_DATA / "netlib" / "optima.tsv"
    if not path.exists():
        return []
    return [line.split("\t")[:2] for line in path.read_text().splitlines()
            if line and not line.startswith("#")]


@pytest.mark.parametrize("name, file", _netlib(), ids=[row[0] for row in _netlib()])
def test_netlib_problems_take_the_same_steps(name, file, monkeypatch):
    result = _same(read_mps(shared_data("netlib", file)).linprog_args(), monkeypatch)
    assert result.status == 0, result.message


def _random_problem(rng):
    """Small integer LPs: degenerate vertices, equalities (phase one), and among them
    infeasible and unbounded ones."""
    m, n = rng.integers(1, 12, 2)
    kind = rng.integers(4)
    A_ub = rng.integers(-4, 6, (m, n)).astype(float)
    b_ub = rng.integers(-2, 8, m).astype(float) if kind else np.zeros(m)
    c = rng.integers(-6, 4, n).astype(float)
    arguments = dict(c=c, A_ub=A_ub, b_ub=b_ub)
    if kind >= 2:
        arguments.update(A_eq=rng.integers(-3, 4, (2, n)).astype(float),
                         b_eq=rng.integers(-2, 5, 2).astype(float))
    if kind == 3:
        arguments["bounds"] = [(0, None if u < 0 else float(u))
                               for u in rng.integers(-3, 6, n)]
    return arguments


def test_random_problems_take_the_same_steps(monkeypatch):
    rng = np.random.default_rng(20261215)
    statuses = set()
    for _ in range(150):
        statuses.add(_same(_random_problem(rng), monkeypatch).status)
    assert {0, 2, 3} <= statuses  # optimal, infeasible and unbounded were all reached


def _code_after(calls, code):
    """The export for ``calls`` calls, then ``code`` without a change."""
    def behaviour(k, export, args):
        return export(*args) if k < calls else code
    return behaviour


def _cycling(k, export, args):
    """A pretend export that always offers a column out of the basis, on x0, x1 and the
    slack of one row: the bases {slack}, {x0}, {x1}, {x0} repeat the second. The
    driver's refreshing calls (all costs 0) go to the export."""
    n = _array(args[0], np.int32, 1)[0]
    if not _array(args[2], np.float64, n + 1).any():
        return export(*args)
    base = _array(args[3], np.uint8, n + 1)
    reduced = _array(args[10], np.float64, n + 1)
    reduced[:] = 0.0
    reduced[1 if base[0] else 0] = 1.0
    _array(args[7], np.float64, n + 1)[:] = 1.0  # every entry 1: the basic variable leaves
    return raw.ITER_PIVOTED


CYCLING = dict(c=[-1.0, -1.0], A_ub=[[1.0, 1.0]], b_ub=[1.0])
SMALL = dict(c=[-1.0, -2.0, 0.5], A_ub=[[1.0, 1.0, 1.0], [1.0, 3.0, -1.0]], b_ub=[4.0, 6.0],
             A_eq=[[1.0, -1.0, 1.0]], b_eq=[1.0])


@pytest.mark.parametrize("arguments, behaviour, expected", [
    (SMALL, _code_after(2, raw.ITER_SINGULAR), "singular"),
    (SMALL, _code_after(2, raw.ITER_REFUSED), RuntimeError),
    (SMALL, _code_after(2, raw.ITER_NO_STORAGE), MemoryError),
    (SMALL, _code_after(2, 99), "unknown code"),  # an unknown code is a pivot
    (dict(SMALL, options={"maxiter": 3}), None, "iteration limit"),
    (CYCLING, _cycling, "cycling"),
], ids=["singular", "refused", "no storage", "unknown code", "call limit", "cycling"])
def test_stops_are_the_same(arguments, behaviour, expected, monkeypatch):
    outcome = _same(arguments, monkeypatch, behaviour)
    if isinstance(expected, type):
        assert isinstance(outcome, expected)
    elif expected != "unknown code":
        assert expected in outcome.message, outcome.message
