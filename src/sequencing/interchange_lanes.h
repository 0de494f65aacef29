// The interchange search with several candidate exchanges per step, one per
// lane. Included only by the files that instantiate it for one instruction
// set each; everything here has internal linkage, so that no out-of-line copy
// built for a wider set can stand in for another file's.
//
// A Lanes type provides, for kCount lanes of doubles held in a Reg:
//   load(x)                 lanes x[0 .. kCount-1]
//   step(t, total, p, d, w) per lane k: t = t + p[k]; late = t - d[k];
//                           total = total + (late > 0 ? late * w[k] : +0.0)
//   addTerms(total, term)   per lane k: total = total + term[k]
//   equal(x, y)             bit k set when x[k] == y[k]
//   notBelow(x, y)          bit k set when x[k] >= y[k]
//   notBelow(x, s)          bit k set when x[k] >= s
//   below(x, s)             bit k set when s > x[k]
// each rounded as the scalar expression reads (no fused operations).
#ifndef ORVANE_SEQUENCING_INTERCHANGE_LANES_H
#define ORVANE_SEQUENCING_INTERCHANGE_LANES_H

#include <cstdint>

#include "sequencing/interchange_workspace.h"

namespace orvane {
namespace {

// The running sums of the accepted sequence, formed in TarPond's order.
void RefreshAccepted(const InterchangeWorkspace& ws) {
  double t = 0.0;
  double total = 0.0;
  ws.doneAt[0] = t;
  ws.costTo[0] = total;
  for (int32_t i = 1; i <= ws.n; ++i) {
    const int64_t job = ws.sec1[i];
    ws.p[i] = ws.proc[job];
    ws.d[i] = ws.due[job];
    ws.w[i] = ws.weight[job];
    t = t + ws.p[i];
    const double late = t - ws.d[i];
    ws.term[i] = late > 0.0 ? late * ws.w[i] : 0.0;
    total = total + ws.term[i];
    ws.doneAt[i] = t;
    ws.costTo[i] = total;
  }
}

struct GroupOutcome {
  unsigned improving;  // lanes whose total is below the accepted one
  unsigned settled;    // lanes rejected on positions 1..b alone
};

// Lane k evaluates the exchange (c0 + k, c0 + k + a) of the accepted
// sequence; lanes outside `valid` are computed on padding and ignored. Step s
// works on position c0 + k + s of every lane, so each step reads contiguous
// entries. The sums start from the accepted ones at position c - 1, since
// the positions before c are the accepted ones.
//
// Two exact reasons to stop a lane early:
// - Its completion time at b equals the accepted one there. Then every later
//   position has the accepted completion time and adds the accepted term, so
//   the rest of its total is the accepted chain of additions started from its
//   own total at b. Rounded addition is monotone, so if that total is not
//   below the accepted one at b, the final total is not below the accepted
//   total (or one of them is NaN): rejected. Otherwise the lane adds the
//   accepted terms, which are the very values it would compute.
// - No weight is negative (`totalsOnlyGrow`): every term is +0.0, positive
//   or NaN, so a total that has reached the accepted one stays rejected.
//   More: if at some position from b on the lane's completion time is not
//   below the accepted one and its total not below the accepted total there,
//   rejected. From there on both sequences hold the same jobs; rounded
//   addition, subtraction and multiplication by a weight of 0 or more are
//   monotone, so each later completion time, lateness and term of the lane
//   is not below the accepted one (or is NaN, or both terms are +0.0), and
//   neither is its total.
template <class Lanes>
GroupOutcome EvaluateGroup(const InterchangeWorkspace& ws, int32_t a, int32_t c0, unsigned valid,
                           double best, bool totalsOnlyGrow) {
  using Reg = typename Lanes::Reg;
  const int32_t n = ws.n;
  const double* p = ws.p;
  const double* d = ws.d;
  const double* w = ws.w;
  const int32_t b0 = c0 + a;
  Reg t = Lanes::load(ws.doneAt + c0 - 1);
  Reg total = Lanes::load(ws.costTo + c0 - 1);

  // Position c takes the job from b, the positions between keep theirs,
  // position b takes the job from c.
  Lanes::step(t, total, p + b0, d + b0, w + b0);
  for (int32_t i = c0 + 1; i < b0; ++i) {
    Lanes::step(t, total, p + i, d + i, w + i);
    if (totalsOnlyGrow && ((i - c0) & 7) == 0 && (valid & ~Lanes::notBelow(total, best)) == 0) {
      return {0, valid};
    }
  }
  Lanes::step(t, total, p + c0, d + c0, w + c0);

  const unsigned same = Lanes::equal(t, ws.doneAt + b0);
  const unsigned notEarlier = totalsOnlyGrow ? Lanes::notBelow(t, ws.doneAt + b0) : same;
  unsigned settled = notEarlier & Lanes::notBelow(total, ws.costTo + b0);
  if (totalsOnlyGrow) settled |= Lanes::notBelow(total, best);
  settled &= valid;
  unsigned open = valid & ~settled;
  if (open == 0) return {0, settled};

  if ((open & ~same) == 0) {
    for (int32_t i = b0 + 1; i <= n; ++i) {
      Lanes::addTerms(total, ws.term + i);
      if (totalsOnlyGrow && ((i - b0) & 7) == 0) {
        open &= ~Lanes::notBelow(total, best);
        if (open == 0) return {0, settled};
      }
    }
  } else {
    for (int32_t i = b0 + 1; i <= n; ++i) {
      Lanes::step(t, total, p + i, d + i, w + i);
      if (totalsOnlyGrow && ((i - b0) & 3) == 0) {
        open &= ~((Lanes::notBelow(t, ws.doneAt + i) & Lanes::notBelow(total, ws.costTo + i)) |
                  Lanes::notBelow(total, best));
        if (open == 0) return {0, settled};
      }
    }
  }
  // Lane k has run k positions past n, on padding that adds +0.0.
  return {open & Lanes::below(total, best), settled};
}

unsigned SettledLanes(const uint8_t* row, int32_t c0, int32_t count) {
  unsigned bits = 0;
  for (int32_t k = 0; k < count; ++k) bits |= static_cast<unsigned>(row[c0 + k] != 0) << k;
  return bits;
}

int32_t LowestLane(unsigned bits) {
  int32_t k = 0;
  while ((bits & 1u) == 0) {
    bits >>= 1;
    ++k;
  }
  return k;
}

// The search of InterchangeSearch, kCount exchanges of one distance at a time.
// Of a group, the lowest improving lane is the first improving exchange in
// the scan order; the ones after it are computed and dropped.
template <class Lanes>
void SearchByLanes(const InterchangeWorkspace& ws) {
  const int32_t n = ws.n;
  const int32_t stride = n + 1;
  bool totalsOnlyGrow = true;
  for (int32_t j = 1; j <= n; ++j) {
    if (ws.weight[j] < 0.0) totalsOnlyGrow = false;
  }
  for (int32_t k = 0; k < n * stride; ++k) ws.settled[k] = 0;
  RefreshAccepted(ws);
  double best = ws.costTo[n];

  int32_t a = n - 1;
  int32_t c0 = 1;
  while (a > 0) {
    const int32_t last = n - a;
    const int32_t count = last - c0 + 1 < Lanes::kCount ? last - c0 + 1 : Lanes::kCount;
    const unsigned valid = (1u << count) - 1u;
    uint8_t* row = ws.settled + a * stride;
    const unsigned open = valid & ~SettledLanes(row, c0, count);
    unsigned improving = 0;
    if (open != 0) {
      const GroupOutcome outcome = EvaluateGroup<Lanes>(ws, a, c0, open, best, totalsOnlyGrow);
      for (int32_t k = 0; k < count; ++k) {
        if ((outcome.settled >> k) & 1u) row[c0 + k] = 1;
      }
      improving = outcome.improving;
    }
    if (improving != 0) {
      const int32_t c = c0 + LowestLane(improving);
      const int32_t b = c + a;
      const int64_t moved = ws.sec1[c];
      ws.sec1[c] = ws.sec1[b];
      ws.sec1[b] = moved;
      // The accepted total is TarPond of the new sequence, which is what the
      // lane summed.
      RefreshAccepted(ws);
      best = ws.costTo[n];
      // Positions from c on have changed: forget what rested on them.
      for (int32_t da = 1; da < n; ++da) {
        const int32_t from = c - da > 1 ? c - da : 1;
        for (int32_t cc = from; cc <= n - da; ++cc) ws.settled[da * stride + cc] = 0;
      }
      a = n - 1;
      c0 = 1;
    } else {
      c0 += Lanes::kCount;
      if (c0 > last) {
        --a;
        c0 = 1;
      }
    }
  }
}

}  // namespace
}  // namespace orvane

#endif
