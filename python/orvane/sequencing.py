"""Single-machine sequencing: rules that order jobs, and the measures of an order.

Jobs are numbered from 0 here, in and out, whatever base the underlying export
uses. One machine processes the jobs one at a time from time 0 without idle
time: completion is the running sum of processing times, lateness is
completion minus due date, tardiness is lateness where positive, else 0.
"""

import numpy as np

from . import raw
from ._arrays import int_array, int_ref, integer_input, ptr, real_input
from ._result import Result

__all__ = ["sequence", "evaluate", "RULES"]

RULES = ("atrad", "weighted_dispatch", "critical_ratio")
ATRAD_MAX_JOBS = raw.ATRAD_MAX_JOBS
EVALUATE_MAX_JOBS = raw.ESTSEC_MAX_JOBS


def _vector(name, values):
    array = real_input(name, values)
    if array.ndim != 1:
        raise ValueError(f"{name} must be a 1-D array (one value per job), not of shape "
                         f"{array.shape}")
    return np.ascontiguousarray(array)


def _jobs(p, d, w):
    p = _vector("p", p)
    d = _vector("d", d)
    n = p.size
    if d.size != n:
        raise ValueError(f"p and d must have the same length, not {n} and {d.size}")
    w = np.ones(n) if w is None else _vector("w", w)
    if w.size != n:
        raise ValueError(f"w must have one weight per job ({n}), not {w.size}")
    return n, p, d, w


def sequence(p, d, w=None, rule="atrad"):
    """Order jobs on one machine by one of the library's rules.

    Parameters
    ----------
    p : array_like, shape (n,)
        Processing times.
    d : array_like, shape (n,)
        Due dates.
    w : array_like, shape (n,), optional
        Weights (1 for every job when omitted; not used by ``critical_ratio``).
    rule : {"atrad", "weighted_dispatch", "critical_ratio"}
        ``"atrad"``: total weighted tardiness by a backward rule and pairwise
        interchange (``atrad``; at most 50 jobs). ``"weighted_dispatch"``: the
        weighted-tardiness dispatch heuristic (``CoSoHo``, ties settled from
        the order 0, 1, ..., n-1). ``"critical_ratio"``: the smallest
        ``(due date - t) / processing time`` first (``CoCr``).

    Returns
    -------
    ndarray of int
        The jobs (from 0) in processing order.

    Raises
    ------
    ValueError
        An unknown rule, lengths that differ, data that is not a 1-D array of
        real, finite numbers (NaN, infinities, complex values), or more than
        50 jobs for ``"atrad"``.

    Examples
    --------
    >>> from orvane.sequencing import sequence
    >>> sequence([3, 1, 2], [6, 1, 3], rule="critical_ratio").tolist()
    [1, 2, 0]
    """
    if not isinstance(rule, str) or rule not in RULES:
        raise ValueError(f"rule must be one of {RULES}, not {rule!r}")
    n, p, d, w = _jobs(p, d, w)
    if rule == "atrad":
        if n > ATRAD_MAX_JOBS:
            raise ValueError(f"rule 'atrad' takes at most {ATRAD_MAX_JOBS} jobs, not {n}")
        one_based = [np.concatenate([[0.0], v]) for v in (d, p, w)]
        order = np.zeros(n + 1, dtype=np.int32)
        if not raw.atrad(int_ref(n), *(ptr(v) for v in one_based), ptr(order)):
            raise MemoryError("atrad could not obtain its working storage")
        return order[1:].astype(np.int64) - 1
    order = np.arange(n, dtype=np.int32)
    if rule == "weighted_dispatch":
        raw.CoSoHo(int_ref(n), ptr(p), ptr(d), ptr(w), ptr(order))
    else:
        raw.CoCr(int_ref(n), ptr(d), ptr(p), ptr(order))
    return order.astype(np.int64)


def evaluate(p, d, w, order):
    """The measures of processing jobs in a given order (``EstSec``, plus weighted tardiness).

    Parameters
    ----------
    p, d : array_like, shape (n,)
        Processing times and due dates, by job.
    w : array_like, shape (n,) or None
        Weights, by job (1 for every job when None).
    order : array_like of int, shape (n,)
        A permutation of the jobs 0..n-1, in processing order.

    Returns
    -------
    Result
        By position: ``lateness``, ``tardiness``, ``completion``; and
        ``mean_lateness``, ``mean_tardiness``, ``max_tardiness``,
        ``mean_completion``, ``total_tardiness``, ``total_lateness``,
        ``max_lateness`` as the export gives them, and
        ``weighted_tardiness``, the sum of ``w[job] * tardiness`` in position
        order.

    Raises
    ------
    ValueError
        No jobs or more than 300, lengths that differ, data that is not a
        1-D array of real, finite numbers, or an order that is not a
        permutation of 0..n-1 given as whole numbers (not booleans).

    Examples
    --------
    >>> from orvane.sequencing import evaluate
    >>> e = evaluate([3, 1, 2], [3, 1, 6], [1, 2, 1], [1, 0, 2])
    >>> e.completion.tolist(), e.total_tardiness, e.weighted_tardiness
    ([1.0, 4.0, 6.0], 1.0, 1.0)
    """
    n, p, d, w = _jobs(p, d, w)
    if not 1 <= n <= EVALUATE_MAX_JOBS:
        raise ValueError(f"evaluate takes 1 to {EVALUATE_MAX_JOBS} jobs, not {n}")
    if np.ndim(order) != 1:
        raise ValueError(f"order must be a 1-D array of job numbers, not of shape "
                         f"{np.shape(order)}")
    jobs = integer_input("order", order)
    if (jobs.size != n or jobs.min() < 0 or jobs.max() >= n
            or np.bincount(jobs, minlength=n).max() != 1):
        raise ValueError(f"order must be a permutation of the jobs 0..{n - 1}")
    job_data = int_array(np.concatenate([[n], jobs]))
    times = np.concatenate([d, np.zeros(n), p])
    out = np.zeros(3 * n + 7)
    if not raw.EstSec(ptr(job_data), ptr(times), ptr(out)):
        raise RuntimeError("EstSec refused a sequence that passed the package's checks")
    tardiness = out[n:2 * n]
    # Summed one term at a time in position order (cumsum, not numpy's pairwise sum).
    weighted = np.cumsum(w[jobs] * tardiness)[-1]
    names = ("mean_lateness", "mean_tardiness", "max_tardiness", "mean_completion",
             "total_tardiness", "total_lateness", "max_lateness")
    result = Result(lateness=out[:n], tardiness=tardiness, completion=out[2 * n:3 * n])
    result.update({name: float(out[3 * n + k]) for k, name in enumerate(names)})
    result.weighted_tardiness = float(weighted)
    return result
