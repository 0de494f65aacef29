"""OR-Library weighted-tardiness files: the shared instances, round trips, faults."""

import io

import numpy as np
import pytest

from orvane.io import FormatError, read_wt, read_wt_values, write_wt
from shared_data import shared_data


def twt(order, p, w, d):
    completion = np.cumsum(p[order])
    return int(np.sum(w[order] * np.maximum(completion - d[order], 0)))


def test_shared_instances_are_read_as_documented():
    folder = shared_data("wt")
    for n, opt_file in ((40, "wtopt40.txt"), (50, "wtopt50.txt"), (100, "wtbest100b.txt")):
        instances = read_wt(folder / f"wt{n}.txt")
        optima = read_wt_values(folder / opt_file)
        assert len(instances) == len(optima) == 125
        assert [i.number for i in instances] == list(range(1, 126))
        for inst, best in zip(instances, optima):
            assert inst.p.shape == inst.w.shape == inst.d.shape == (n,)
            # a listed optimum can be no worse than the earliest-due-date order
            assert best <= twt(np.argsort(inst.d, kind="stable"), inst.p, inst.w, inst.d)
    first = read_wt(folder / "wt40.txt")[0]
    assert first.p[:5].tolist() == [26, 24, 79, 46, 32]
    assert first.w[:5].tolist() == [1, 10, 9, 10, 10]
    assert first.d[:5].tolist() == [1588, 1620, 1731, 1773, 1694]
    assert read_wt_values(folder / "wtopt40.txt")[[0, 18]].tolist() == [913, 77122]
    # the values agree with the table made from them
    table = {}
    for line in (folder / "known_values.csv").read_text().splitlines()[1:]:
        n, k, value = line.split(",")[:3]
        table.setdefault(int(n), {})[int(k)] = int(value)
    assert read_wt_values(folder / "wtopt50.txt").tolist() == [table[50][k] for k in range(1, 126)]


def test_round_trip(tmp_path):
    rng = np.random.default_rng(3)
    data = [(rng.integers(1, 101, 7), rng.integers(1, 11, 7), rng.integers(0, 400, 7))
            for _ in range(3)]
    write_wt(tmp_path / "wt7.txt", data)
    back = read_wt(tmp_path / "wt7.txt")
    assert len(back) == 3
    for inst, (p, w, d) in zip(back, data):
        for got, given in ((inst.p, p), (inst.w, w), (inst.d, d)):
            assert got.tolist() == given.tolist()
    # 63 integers, 20 a line: 4 lines
    assert len((tmp_path / "wt7.txt").read_text().splitlines()) == 4


# Instances of n = 2: "p1 p2 w1 w2 d1 d2" per instance, one instance a line here.
GOOD = "3 4 1 2 5 6\n7 8 3 4 9 10\n"
MALFORMED = [
    ("3 4 1 2 5 6\n7 8 3 x 9 10\n", 2, "expected an integer, found 'x'"),
    ("3 4 1 2 5 6\n7 8 3 4 9\n", 2, "expected instances of 3 x 2 = 6 integers (processing times, "
     "weights, due dates); the file ends 5 integers into instance 2"),
    ("3 4 1 2 5 6\n7 0 3 4 9 10\n", 2, "expected a processing time of 1 or more for job 2 of "
     "instance 2, found '0'"),
    ("3 4 -1 2 5 6\n7 8 3 4 9 10\n", 1, "expected a weight of 0 or more for job 1 of instance 1"),
    ("3 4 1 2 5 6\n7 8 3 4 9 -10\n", 2, "expected a due date of 0 or more for job 2 of instance 2"),
    ("\n\n", None, "expected instances of 3 x 2 = 6 integers"),
]


VALUE_FAULTS = [
    ("913\n\n1225\n", 2, "expected a value on every line up to the last (line k is instance k)"),
    ("913\n12 25\n", 2, "expected one integer, found '12 25'"),
    ("913\n1e3\n", 2, "expected an integer, found '1e3'"),
    ("\n", None, "expected at least one value"),
]


@pytest.mark.parametrize("reader, text, line, message",
                         [(read_wt, *case) for case in MALFORMED]
                         + [(read_wt_values, *case) for case in VALUE_FAULTS],
                         ids=[m[2][9:40] for m in MALFORMED + VALUE_FAULTS])
def test_malformed_file_is_named(tmp_path, reader, text, line, message):
    path = tmp_path / "wt2.txt"
    path.write_text(text)
    with pytest.raises(FormatError) as caught:
        reader(path)
    assert caught.value.line == line
    prefix = f"{path}:{line}: " if line else f"{path}: "
    assert str(caught.value).startswith(prefix + message), str(caught.value)


def test_values_file_may_end_with_blank_lines(tmp_path):
    (tmp_path / "opt.txt").write_text(" 913\n 1225\n\n\n")
    assert read_wt_values(tmp_path / "opt.txt").tolist() == [913, 1225]


def test_job_count_comes_from_the_name_or_the_caller(tmp_path):
    (tmp_path / "jobs.txt").write_text(GOOD)
    with pytest.raises(ValueError, match="does not state the number of jobs"):
        read_wt(tmp_path / "jobs.txt")
    assert len(read_wt(tmp_path / "jobs.txt", n=2)) == 2
    assert len(read_wt(tmp_path / "jobs.txt", n=1)) == 4


def test_numbers_of_any_width_stay_apart():
    text = io.StringIO()
    write_wt(text, [([1], [1], [1]), ([111111], [222222], [333333])])
    path_text = text.getvalue()
    assert path_text.split() == ["1", "1", "1", "111111", "222222", "333333"]


@pytest.mark.parametrize("text, line, message", [
    ("3 4 1 2 5 9223372036854775808\n", 1,
     "expected an integer within the 64-bit range (-9223372036854775808..9223372036854775807)"),
    ("3 4 1 2 5\n-99999999999999999999\n", 2, "within the 64-bit range"),
    ("3 4 1 2 5 " + "9" * 5000 + "\n", 1, "within the 64-bit range"),
    ("3 4 1 2 5 1_0\n", 1, "expected an integer, found '1_0'"),
    ("3 4 1 2 5 \u0661\n", 1, "expected an integer, found '\u0661'"),
    ("3\x0c4\x1c1 2 5 x\n", 1, "expected an integer, found '4\\x1c1'"),  # \x1c is no blank
    ("3\f4\r1\n2 5 x\n", 2, "expected an integer, found 'x'"),  # only \n ends a line
])
def test_numbers_beyond_int64_or_not_ascii_are_format_errors(tmp_path, text, line, message):
    path = tmp_path / "wt2.txt"
    path.write_bytes(text.encode("utf-8"))
    with pytest.raises(FormatError) as caught:
        read_wt(path)
    assert caught.value.line == line and message in str(caught.value), str(caught.value)
    values = tmp_path / "opt.txt"
    values.write_bytes(b"1\n" + text.split()[-1].encode("utf-8") + b"\n")
    if "range" in message:
        with pytest.raises(FormatError, match="64-bit range"):
            read_wt_values(values)


@pytest.mark.parametrize("n", [0, -1, 2.0, "2", True])
def test_job_count_that_is_not_a_count_names_the_file(tmp_path, n):
    (tmp_path / "jobs.txt").write_text(GOOD)
    with pytest.raises(ValueError) as caught:
        read_wt(tmp_path / "jobs.txt", n=n)
    assert str(caught.value).startswith(f"{tmp_path / 'jobs.txt'}: n (jobs per instance) must be")


@pytest.mark.parametrize("instances, message", [
    ([([1, 2], [1], [1, 2])], "instance 1: p, w and d must have one value per job, not 2, 1 and 2"),
    ([([1], [1], [1]), ([1, 2], [1, 1], [1, 1])], "instance 2 has 2 jobs, the first 1"),
    ([([0], [1], [1])], "instance 1: every p must be 1 or more"),
    ([([1], [-1], [1])], "instance 1: every w must be 0 or more"),
    ([([1.5], [1], [1])], "instance 1: p must hold integers"),
    ([([1], [1], [2**63])], "instance 1: d must hold integers in"),
])
def test_writer_refuses_what_would_not_read_back(instances, message):
    with pytest.raises(ValueError) as caught:
        write_wt(io.StringIO(), instances)
    assert str(caught.value).startswith(message), str(caught.value)
