"""The library's reports on descriptor 1 reach stderr, never the caller's stdout."""

import os

from orvane import linprog, raw


def test_big_m_keeps_the_library_report_off_stdout(capfd, monkeypatch):
    real = raw.Simplex

    def reporting(*args):
        os.write(1, b"ERROR: Singular matrix in LUdcmp\n     in file x at line 1\n")
        return real(*args)

    monkeypatch.setattr(raw, "Simplex", reporting)
    capfd.readouterr()
    res = linprog([-1, -1], A_ub=[[1, 2], [3, 1]], b_ub=[4, 6], method="big-m")
    out, err = capfd.readouterr()
    assert res.status == 0 and out == ""
    assert err == "library report: ERROR: Singular matrix in LUdcmp\n       in file x at line 1\n"
    print("after")  # descriptor 1 is back where it was
    assert capfd.readouterr().out == "after\n"
