"""The generator: the exports' stream, checked against numpy's MT19937 with the same seeding."""

import ctypes
import os
import threading

import numpy as np
import pytest

from orvane import _library, random, raw


@pytest.fixture(params=["companion", "single calls"])
def fill_path(request, monkeypatch):
    """Each test once with the companion's fills and once with one export call per value."""
    if request.param == "companion":
        if random._companion() is None:
            pytest.skip("the companion library OrvaneArrays is not built beside the library")
    else:
        monkeypatch.setattr(random, "_fills", False)
    return request.param


def _reference_words(count):
    # RandomState(seed) uses the standard MT19937 seeding; bytes() hands out whole
    # 32-bit words in little-endian order.
    state = np.random.RandomState(5489)
    return np.frombuffer(state.bytes(4 * count), dtype="<u4").astype(np.float64)


def test_random_is_the_mersenne_twister_stream_from_seed_5489(fill_path):
    random.reset()
    values = random.random(size=(50, 20))
    expected = (_reference_words(1000) + 0.5) * 2.0**-32
    assert values.shape == (50, 20)
    assert np.array_equal(values.reshape(-1), expected)


def test_each_function_takes_one_word_per_value_in_order(fill_path):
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


def test_parameters_broadcast_like_numpy(fill_path):
    random.reset()
    low = np.array([0.0, 10.0, 100.0])
    values = random.uniform(low, low + 1.0, size=(2, 3))
    assert values.shape == (2, 3)
    assert np.all((values >= low) & (values < low + 1.0))
    random.reset()
    words = (_reference_words(6) + 0.5) * 2.0**-32
    assert np.array_equal(values.reshape(-1), np.tile(low, 2) + words)


def _single_calls(calls):
    """The values of one export call each, from a fresh seed: (function, args) per value."""
    raw.IniciaMT()
    refs = {}
    out = []
    for function, args in calls:
        holders = [refs.setdefault(v, ctypes.c_double(v)) for v in args]
        out.append(function(*(ctypes.byref(h) for h in holders)))
    return np.array(out)


def test_arrays_interleaved_with_scalar_draws_are_the_single_calls_stream(fill_path):
    lows = np.array([[-1.0], [1e6]])
    highs = np.array([0.5, 2.0, 3e6])
    random.reset()
    got = np.concatenate([
        [random.random()], random.random((2, 3)).ravel(),
        random.uniform(lows, highs).ravel(),  # (2, 1) with (3,): six values, C order
        [random.uniform(-1.0, 1.0)],
        random.triangular([0.0, 1.0], 2.0, 4.0, size=(2, 2)).ravel(),
        [random.triangular(1.0, 1.0, 3.0)], random.random(0).ravel(), [random.random()]])
    calls = [(raw.RanMT, ())] * 7
    calls += [(raw.UnifMT, (lo, hi)) for lo in lows.ravel() for hi in highs]
    calls += [(raw.UnifMT, (-1.0, 1.0))]
    calls += [(raw.TriaMT, (left, 4.0, (2.0 - left) / (4.0 - left)))
              for left in (0.0, 1.0, 0.0, 1.0)]
    calls += [(raw.TriaMT, (1.0, 3.0, 0.0)), (raw.RanMT, ())]
    assert np.array_equal(got, _single_calls(calls))


def test_the_companion_is_found_beside_the_library():
    library = _library.library_path()
    beside = os.path.join(os.path.dirname(library), _library.library_name("OrvaneArrays"))
    if not os.path.exists(beside):
        pytest.skip(f"no companion library beside {library}")
    assert random._companion() is not None


def test_threads_drawing_at_once_share_out_the_sequential_stream(fill_path):
    # Eight threads mix scalar draws and fills of every kind. Each value is mapped
    # back to its 32-bit word w (u = (w + 0.5) / 2**32; the triangular values with
    # mode 1 are sqrt(u), off by far less than the words' spacing): all words
    # together must be the sequential stream's, each as often as it occurs there.
    threads, rounds = 8, 250
    random.reset()
    sequential = random.random(threads * rounds * 76)
    random.reset()
    results = [[] for _ in range(threads)]
    start = threading.Barrier(threads)

    def draw(uniforms, squares):
        start.wait()
        for k in range(rounds):
            uniforms.append([random.random()])
            uniforms.append(random.random(25) if k % 2 else random.uniform(0.0, 1.0, size=25))
            squares.append(random.triangular(0.0, 1.0, 1.0, size=(5, 10)).ravel())

    workers = []
    for mine in results:
        mine.extend([[], []])
        workers.append(threading.Thread(target=draw, args=(mine[0], mine[1])))
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    u = np.concatenate([np.concatenate(r[0]) for r in results]
                       + [np.concatenate(r[1]) ** 2 for r in results])

    def words(values):
        return np.sort(np.rint(values * 2.0**32 - 0.5).astype(np.int64))

    assert np.array_equal(words(u), words(sequential))


def test_refusals():
    with pytest.raises(ValueError, match="size"):
        random.uniform([0.0, 1.0], 2.0, size=3)
    with pytest.raises(ValueError, match="left < right"):
        random.triangular(1.0, 0.0, 2.0)
    with pytest.raises(ValueError, match="left < right"):
        random.triangular(2.0, 2.0, 2.0)
