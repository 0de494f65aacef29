"""The generator: the exports' stream, checked against numpy's MT19937 with the same seeding."""

import ctypes

import numpy as np
import pytest

from orvane import random, raw


def _reference_words(count):
    # RandomState(seed) uses the standard MT19937 seeding; bytes() hands out whole
    # 32-bit words in little-endian order.
    state = np.random.RandomState(5489)
    return np.frombuffer(state.bytes(4 * count), dtype="<u4").astype(np.float64)


def test_random_is_the_mersenne_twister_stream_from_seed_5489():
    random.reset()
    values = random.random(size=(50, 20))
    expected = (_reference_words(1000) + 0.5) * 2.0**-32
    assert values.shape == (50, 20)
    assert np.array_equal(values.reshape(-1), expected)


def test_each_function_takes_one_word_per_value_in_order():
    random.reset()
    mixed = [random.random(), *random.uniform(2.0, 5.0, size=3),
             *random.triangular(1.0, 2.0, 4.0, size=2).tolist(), random.uniform(-1, 1)]
    raw.IniciaMT()
    a, b, mode = (ctypes.c_double(v) for v in (2.0, 5.0, 1.0 / 3.0))
    one, four = ctypes.c_double(1.0), ctypes.c_double(4.0)
    lo, hi = ctypes.c_double(-1.0), ctypes.c_double(1.0)
    ref = [raw.RanMT()] + [raw.UnifMT(ctypes.byref(a), ctypes.byref(b)) for _ in range(3)]
    ref += [raw.TriaMT(ctypes.byref(one), ctypes.byref(four), ctypes.byref(mode))
            for _ in range(2)]
    ref.append(raw.UnifMT(ctypes.byref(lo), ctypes.byref(hi)))
    assert mixed == ref


def test_parameters_broadcast_like_numpy():
    random.reset()
    low = np.array([0.0, 10.0, 100.0])
    values = random.uniform(low, low + 1.0, size=(2, 3))
    assert values.shape == (2, 3)
    assert np.all((values >= low) & (values < low + 1.0))
    random.reset()
    words = (_reference_words(6) + 0.5) * 2.0**-32
    assert np.array_equal(values.reshape(-1), np.tile(low, 2) + words)


def test_refusals():
    with pytest.raises(ValueError, match="size"):
        random.uniform([0.0, 1.0], 2.0, size=3)
    with pytest.raises(ValueError, match="left < right"):
        random.triangular(1.0, 0.0, 2.0)
    with pytest.raises(ValueError, match="left < right"):
        random.triangular(2.0, 2.0, 2.0)
