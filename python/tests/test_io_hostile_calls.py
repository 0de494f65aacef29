"""Calling mistakes of the readers and writers: each is a ValueError (or the
OSError of a file that cannot be opened) whose message names what is wrong."""

import dataclasses
import io

import numpy as np
import pytest

from orvane.io import (DimacsGraph, LinearProgram, read_dimacs, read_mps, read_wt,
                       read_wt_values, write_dimacs, write_mps, write_wt)


@pytest.fixture
def files(tmp_path):
    (tmp_path / "ok.mps").write_text("NAME T\nROWS\n N COST\nCOLUMNS\n X COST 1\nRHS\nENDATA\n")
    (tmp_path / "ok.gr").write_text("p sp 2 1\na 1 2 3\n")
    (tmp_path / "jobs.txt").write_text("1 1 1\n")
    return tmp_path


LP = LinearProgram.from_linprog([1.0, 2.0], A_ub=[[1.0, 1.0]], b_ub=[4.0])

# (call on the folder of the fixture's files, exception, message part)
HOSTILE_CALLS = [
    (lambda d: read_mps(None), ValueError, "path must be a file name (str or path-like), not None"),
    (lambda d: read_mps(0), ValueError, "path must be a file name"),
    (lambda d: read_mps(d / "ok.mps", format="xml"), ValueError,
     "format must be 'auto', 'fixed' or 'free', not 'xml'"),
    (lambda d: read_mps(d / "ok.mps", encoding="klingon"), ValueError,
     "encoding must name a text encoding such as 'utf-8' or 'latin-1', not 'klingon'"),
    (lambda d: read_mps(d / "ok.mps", encoding=8), ValueError, "encoding must name"),
    (lambda d: read_mps(d / "missing.mps"), FileNotFoundError, "missing.mps"),
    (lambda d: read_mps(d), IsADirectoryError, "Is a directory"),
    (lambda d: read_dimacs(d / "ok.gr", kind="flow"), ValueError,
     "kind must be None, 'sp' or 'max', not 'flow'"),
    (lambda d: read_dimacs([d / "ok.gr"]), ValueError, "path must be a file name"),
    (lambda d: read_wt(d / "jobs.txt"), ValueError, "jobs.txt: the file name does not state"),
    (lambda d: read_wt(d / "jobs.txt", n=1.5), ValueError,
     "jobs.txt: n (jobs per instance) must be an integer of 1 or more, not 1.5"),
    (lambda d: read_wt_values(3), ValueError, "path must be a file name"),
    (lambda d: write_mps(None, LP), ValueError, "path must be a file name (str or path-like) or a "
                                                "writable text file, not None"),
    (lambda d: write_mps(io.StringIO(), {"c": [1]}), ValueError,
     "problem must be a LinearProgram (LinearProgram.from_linprog builds one), not dict"),
    (lambda d: write_mps(io.StringIO(), LP, format="auto"), ValueError,
     "format must be 'free' or 'fixed', not 'auto'"),
    (lambda d: write_mps(io.StringIO(), dataclasses.replace(LP, c=np.ones(3))), ValueError,
     "problem.c must have shape (2,) for 1 rows and 2 columns, not (3,)"),
    (lambda d: write_dimacs(io.StringIO(), [(0, 1, 3)]), ValueError,
     "graph must be a DimacsGraph, not list"),
    (lambda d: write_dimacs(io.StringIO(), DimacsGraph("sp", 2, [[0]], [[1]], [[1]])), ValueError,
     "graph.tail must be one-dimensional"),
    (lambda d: write_wt(io.StringIO(), 5), ValueError,
     "instances must be a list of WtInstance or of (p, w, d), not int"),
    (lambda d: write_wt(io.StringIO(), [([1], [1])]), ValueError,
     "instance 1 must be a WtInstance or a (p, w, d) triple"),
    (lambda d: write_wt(io.StringIO(), [([1], [True], [1])]), ValueError,
     "instance 1: w must hold integers"),
]


@pytest.mark.parametrize("call, exception, message", HOSTILE_CALLS,
                         ids=[case[2][:40] for case in HOSTILE_CALLS])
def test_hostile_call(files, call, exception, message):
    with pytest.raises(exception) as caught:
        call(files)
    assert type(caught.value) is exception and message in str(caught.value)
