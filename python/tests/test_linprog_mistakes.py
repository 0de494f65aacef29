"""Calling mistakes of linprog: each a ValueError naming the argument, raised before any
export is called."""

import numpy as np
import pytest

from orvane import linprog, raw

OK = dict(c=[1.0, 2.0], A_ub=[[1.0, 1.0]], b_ub=[4.0])

# (what is wrong, the call's changes to OK, the message's start)
HOSTILE = [
    ("c missing", dict(c=None), "c must be given"),
    ("c empty", dict(c=[], A_ub=None, b_ub=None), "c must have at least one"),
    ("c of text", dict(c=["a", "b"]), "c must be a vector of real numbers"),
    ("c with None", dict(c=[1, None]), "c must be a vector of real numbers"),
    ("c complex", dict(c=[1, 2j]), "c must be real, not complex"),
    ("c two-dimensional", dict(c=[[1, 2], [3, 4]]), "c must be one-dimensional"),
    ("c with NaN", dict(c=[1, np.nan]), "c must not contain NaN"),
    ("c with inf", dict(c=[np.inf, 1]), "c must not contain NaN"),
    ("c ragged", dict(c=[1, [2, 3]]), "c must be a vector of real numbers"),
    ("A_ub wrong width", dict(A_ub=[[1, 2, 3]]), r"A_ub must have shape \(k, 2\)"),
    ("A_ub three-dimensional", dict(A_ub=np.ones((1, 1, 2))), "A_ub must have shape"),
    ("A_ub complex", dict(A_ub=[[1, 1j]]), "A_ub must be real, not complex"),
    ("A_ub with NaN", dict(A_ub=[[1, np.nan]]), "A_ub must not contain NaN"),
    ("A_ub of objects", dict(A_ub=np.array([[1, None]], dtype=object)),
     "A_ub must be a matrix of real numbers"),
    ("b_ub too long", dict(b_ub=[1, 2]), "b_ub must have 1 entries"),
    ("b_ub complex", dict(b_ub=[1 + 1j]), "b_ub must be real, not complex"),
    ("b_ub with inf", dict(b_ub=[np.inf]), "b_ub must not contain NaN or infinite"),
    ("b_ub two-dimensional", dict(A_ub=[[1, 1], [1, 0]], b_ub=[[1, 2], [3, 4]]),
     "b_ub must be one-dimensional"),
    ("A_ub without b_ub", dict(b_ub=None), "A_ub and b_ub must be given together"),
    ("b_eq without A_eq", dict(b_eq=[1]), "A_eq and b_eq must be given together"),
    ("A_eq with inf", dict(A_eq=[[1, np.inf]], b_eq=[1]), "A_eq must not contain"),
    ("b_eq of text", dict(A_eq=[[1, 1]], b_eq=["x"]), "b_eq must be a vector of real"),
    ("bounds: too few pairs", dict(bounds=[(0, 1)]), "bounds must be one .low, high. pair"),
    ("bounds: triples", dict(bounds=[(0, 1, 2)] * 2), "bounds must be one .low, high. pair"),
    ("bounds: text", dict(bounds=[(0, "a"), (0, 1)]), "bounds must be pairs of real"),
    ("bounds: complex", dict(bounds=[(0, 1j), (0, 1)]), "bounds must be real, not complex"),
    ("bounds: NaN", dict(bounds=[(np.nan, 1), (0, 1)]), "bounds must not contain NaN"),
    ("bounds: lower +inf", dict(bounds=[(np.inf, None), (0, 1)]), "bounds: a lower bound"),
    ("bounds: upper -inf", dict(bounds=(None, -np.inf)), "bounds: a lower bound"),
    ("method unknown", dict(method="interior-point"), "method must be"),
    ("method not text", dict(method=3), "method must be"),
    ("options not a dict", dict(options=[("maxiter", 3)]), "options must be a dict"),
    ("option unknown", dict(options={"maxiterations": 3}), "unknown options"),
    ("maxiter text", dict(options={"maxiter": "x"}), r"options\['maxiter'\] must be an integer"),
    ("maxiter fraction", dict(options={"maxiter": 1.5}), r"options\['maxiter'\] must be an"),
    ("maxiter zero", dict(options={"maxiter": 0}), r"options\['maxiter'\] must be an"),
    ("maxiter bool", dict(options={"maxiter": True}), r"options\['maxiter'\] must be an"),
    ("restarts fraction", dict(options={"restarts": 1.5}), r"options\['restarts'\] must be"),
    ("restarts negative", dict(options={"restarts": -1}), r"options\['restarts'\] must be"),
    ("tol negative", dict(options={"tol": -1e-9}), r"options\['tol'\] must be a finite"),
    ("feas_tol NaN", dict(options={"feas_tol": np.nan}), r"options\['feas_tol'\] must be"),
    ("dual_tol text", dict(options={"dual_tol": "small"}), r"options\['dual_tol'\] must be"),
    ("pivot_tol complex", dict(options={"pivot_tol": 1j}), r"options\['pivot_tol'\] must be"),
    ("pricing unknown", dict(options={"pricing": "dantzig"}), r"options\['pricing'\] must be"),
]


@pytest.fixture
def no_export(monkeypatch):
    """Any call of a simplex export fails the test: mistakes are found before one."""
    def called(*_):
        raise AssertionError("an export was called")
    for name in ("IterSimplex2", "Simplex"):
        monkeypatch.setattr(raw, name, called, raising=False)


@pytest.mark.parametrize("method", ["two-phase", "big-m"])
@pytest.mark.parametrize("what, changes, message", HOSTILE, ids=[h[0] for h in HOSTILE])
def test_a_calling_mistake_is_a_valueerror_naming_the_argument(no_export, what, changes,
                                                               message, method):
    arguments = {"method": method, **OK, **changes}
    with pytest.raises(ValueError, match=message):
        linprog(**arguments)


@pytest.mark.parametrize("arguments, x", [
    # What scipy accepts is accepted: numpy scalars and integers, infinite bounds, column
    # vectors, one pair of bounds for all, sparse matrices.
    (dict(c=np.array([1, 2], dtype=np.int64), A_ub=[[-1, -1]], b_ub=np.array([[-4.0]]),
          bounds=(np.float32(0), np.inf)), [4, 0]),
    (dict(c=[1, 2], A_eq=[[1, 1]], b_eq=[3], bounds=[(1, 1), (-np.inf, None)]), [1, 2]),
    (dict(c=[1, 1], A_ub=[[-1, -1]], b_ub=[-2], options={"maxiter": np.int32(50),
                                                         "tol": 0}), [2, 0]),
    # A limit beyond any C integer is no limit (not one wrapped to -1).
    (dict(c=[-1, -2], A_ub=[[1, 1]], b_ub=[3], options={"maxiter": 2**64 - 1}), [0, 3]),
])
def test_ordinary_calls_pass_the_checks(arguments, x):
    res = linprog(**arguments)
    assert res.status == 0, res.message
    assert res.x.tolist() == pytest.approx(x)
