"""Sequencing: 0-based jobs whatever the export's base, against the raw exports."""

import numpy as np
import pytest

from conftest import shared_data
from orvane import raw
from orvane._arrays import int_ref, ptr
from orvane.sequencing import evaluate, sequence


def jobs(rng, n):
    p = rng.integers(1, 100, n).astype(float)
    d = rng.integers(0, int(p.sum()), n).astype(float)
    w = rng.integers(1, 10, n).astype(float)
    return p, d, w


def test_each_rule_gives_the_raw_exports_sequence_from_zero(rng):
    p, d, w = jobs(rng, 30)
    n = p.size
    one_based = np.zeros(n + 1, np.int32)
    pad = [np.concatenate([[0.0], v]) for v in (d, p, w)]
    assert raw.atrad(int_ref(n), *(ptr(v) for v in pad), ptr(one_based)) == 1
    assert sequence(p, d, w, "atrad").tolist() == (one_based[1:] - 1).tolist()

    dispatch = np.arange(n, dtype=np.int32)
    raw.CoSoHo(int_ref(n), ptr(p), ptr(d), ptr(w), ptr(dispatch))
    assert sequence(p, d, w, "weighted_dispatch").tolist() == dispatch.tolist()

    ratio = np.zeros(n, np.int32)
    raw.CoCr(int_ref(n), ptr(d), ptr(p), ptr(ratio))
    assert sequence(p, d, rule="critical_ratio").tolist() == ratio.tolist()
    for rule in ("atrad", "weighted_dispatch", "critical_ratio"):
        assert sorted(sequence(p, d, w, rule).tolist()) == list(range(n))


def test_evaluate_matches_a_direct_computation(rng):
    p, d, w = jobs(rng, 25)
    order = rng.permutation(25)
    e = evaluate(p, d, w, order)
    completion = np.cumsum(p[order])
    lateness = completion - d[order]
    tardiness = np.maximum(lateness, 0.0)
    assert np.array_equal(e.completion, completion)
    assert np.array_equal(e.lateness, lateness) and np.array_equal(e.tardiness, tardiness)
    assert e.total_tardiness == tardiness.sum() and e.max_lateness == lateness.max()
    assert e.max_tardiness == tardiness.max() and e.total_lateness == lateness.sum()
    assert e.mean_completion == pytest.approx(completion.mean(), rel=1e-15)
    assert e.weighted_tardiness == pytest.approx((w[order] * tardiness).sum(), rel=1e-15)


def test_atrad_on_or_library_instances_is_near_the_known_optima():
    data = np.loadtxt(shared_data("wt", "wt40.txt")).reshape(-1)
    optima = np.loadtxt(shared_data("wt", "wtopt40.txt"))
    n = 40
    for k in range(5):
        block = data[k * 3 * n:(k + 1) * 3 * n]
        p, w, d = block[:n], block[n:2 * n], block[2 * n:]
        order = sequence(p, d, w, "atrad")
        value = evaluate(p, d, w, order).weighted_tardiness
        dispatch = evaluate(p, d, w, sequence(p, d, w, "weighted_dispatch")).weighted_tardiness
        # A heuristic: never below the optimum, and not far above it on these instances.
        assert optima[k] <= value <= 1.5 * optima[k] + 100
        assert optima[k] <= dispatch


REFUSALS = [
    (lambda: sequence([1, 2], [1, 2], rule="edd"), "rule"),
    (lambda: sequence([1, 2], [1]), "same length"),
    (lambda: sequence([1, 2], [1, 2], [1]), "one weight per job"),
    (lambda: sequence(np.ones(51), np.ones(51)), "at most 50"),
    (lambda: sequence([1, np.nan], [1, 2]), "NaN"),
    (lambda: evaluate([1, 2], [1, 2], None, [0, 0]), "permutation"),
    (lambda: evaluate([1, 2], [1, 2], None, [1, 2]), "permutation"),
    (lambda: evaluate([], [], None, []), "1 to 300"),
    (lambda: evaluate(np.ones(301), np.ones(301), None, np.arange(301)), "1 to 300"),
]


@pytest.mark.parametrize("call, message", REFUSALS)
def test_refusals(call, message):
    with pytest.raises(ValueError, match=message):
        call()


def test_small_cases():
    assert sequence([5.0], [1.0], rule="weighted_dispatch").tolist() == [0]
    assert sequence([], [], rule="atrad").tolist() == []
    e = evaluate([3, 1, 2], [3, 1, 6], [1, 2, 1], [1, 0, 2])
    assert e.completion.tolist() == [1, 4, 6] and e.weighted_tardiness == 1.0
