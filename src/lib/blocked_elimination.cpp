#include "lib/blocked_elimination.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "lib/elimination_kernels.h"
#include "lib/ludcmp.h"
#include "util/large_block.h"
#include "util/thread_team.h"

namespace orvane {

static_assert(kTinyPivot == LUdcmp::tinyPivot,
              "the kernels put LUdcmp's tinyPivot for a zero pivot");

namespace {

// Columns per panel: the depth of the trailing update's register-tile passes.
// Below kWidePanelsFrom, where the panels are most of the work, half as many.
constexpr int32_t kPanelWidth = kEliminationPanelWidth;
constexpr int32_t kWidePanelsFrom = 512;

// Smaller matrices are eliminated on the calling thread alone: below this
// order a round of the trailing update is too short to share.
constexpr int32_t kParallelFromOrder = 400;

// Threads share the trailing update in column blocks of about this many
// columns (a multiple of every tile width), and at least this many each.
constexpr int32_t kColumnChunk = 384;
constexpr int32_t kMinColumnChunk = 96;
// The exchanges left of a panel, in blocks of this many columns.
constexpr int32_t kLeftChunk = 512;

void ExchangeRowParts(double* a, int64_t ld, int32_t k0, const int32_t* pivots, int32_t steps,
                      int32_t c0, int32_t c1) {
  for (int32_t s = 0; s < steps; ++s) {
    const int32_t other = pivots[s];
    if (other == s) continue;
    std::swap_ranges(a + (k0 + s) * ld + c0, a + (k0 + s) * ld + c1, a + (k0 + other) * ld + c0);
  }
}

// Copies rows x width entries between the matrix (by rows, m[i * ld + j])
// and the panel buffer (by columns, p[j * rows + i]): in 4 x 4 squares, each
// read and written a row and a column at a time, then the ragged edges.
void TransposePanel(double* m, int64_t ld, double* p, int32_t rows, int32_t width, bool intoPanel) {
  constexpr int32_t kSquare = 4;
  const int32_t fullRows = rows / kSquare * kSquare, fullCols = width / kSquare * kSquare;
  for (int32_t i = 0; i < fullRows; i += kSquare) {
    double* r = m + i * ld;
    for (int32_t j = 0; j < fullCols; j += kSquare) {
      double* c = p + j * static_cast<int64_t>(rows) + i;
      double t[kSquare][kSquare];
      if (intoPanel) {
        for (int32_t q = 0; q < kSquare; ++q) {
          for (int32_t v = 0; v < kSquare; ++v) t[v][q] = r[q * ld + j + v];
        }
        for (int32_t v = 0; v < kSquare; ++v) {
          for (int32_t q = 0; q < kSquare; ++q) c[v * static_cast<int64_t>(rows) + q] = t[v][q];
        }
      } else {
        for (int32_t v = 0; v < kSquare; ++v) {
          for (int32_t q = 0; q < kSquare; ++q) t[q][v] = c[v * static_cast<int64_t>(rows) + q];
        }
        for (int32_t q = 0; q < kSquare; ++q) {
          for (int32_t v = 0; v < kSquare; ++v) r[q * ld + j + v] = t[q][v];
        }
      }
    }
  }
  auto move = [&](int32_t i, int32_t j) {
    double& inMatrix = m[i * ld + j];
    double& inPanel = p[j * static_cast<int64_t>(rows) + i];
    if (intoPanel) {
      inPanel = inMatrix;
    } else {
      inMatrix = inPanel;
    }
  };
  for (int32_t i = 0; i < fullRows; ++i) {
    for (int32_t j = fullCols; j < width; ++j) move(i, j);
  }
  for (int32_t i = fullRows; i < rows; ++i) {
    for (int32_t j = 0; j < width; ++j) move(i, j);
  }
}

// Panels of the order n: narrower for small matrices, where the panel is
// most of the work.
int32_t PanelWidthAt(int32_t n) { return n < kWidePanelsFrom ? kPanelWidth / 2 : kPanelWidth; }

}  // namespace

int32_t EliminationMembers(int32_t n, const EliminationSchedule& schedule, const ThreadTeam* team) {
  if (schedule.threads <= 1 || n < schedule.parallelFromOrder) return 1;
  return team != nullptr ? team->size() : schedule.threads;
}

int64_t EliminationWorkDoubles(int32_t n, const EliminationSchedule& schedule, int32_t members) {
  if (n <= 0) return 0;
  const EliminationKernels& kernels = EliminationKernelsAt(schedule.width);
  // The panel, stored by columns, then a scratch area per member.
  return static_cast<int64_t>(n) * std::min(n, PanelWidthAt(n)) +
         static_cast<int64_t>(members) * kernels.scratchDoubles(n);
}

EliminationSchedule DefaultEliminationSchedule() {
  return EliminationSchedule{ChosenSimdWidth(), ThreadLimit(), kParallelFromOrder};
}

EliminationSchedule DefaultEliminationSchedule(int32_t order) {
  // Below the threaded order the thread count is never used: ThreadLimit()
  // (the environment, and once per process the system) is not consulted.
  if (order < kParallelFromOrder)
    return EliminationSchedule{ChosenSimdWidth(), 1, kParallelFromOrder};
  return DefaultEliminationSchedule();
}

double LargestMagnitude(const double* values, int32_t count, SimdWidth width) {
  return EliminationKernelsAt(width).largestMagnitude(values, count);
}

void EliminateBlocked(Matrix<double>& f, Vector<double>& scale, Vector<int32_t>& pivotRows,
                      double& parity, const EliminationSchedule& schedule, ThreadTeam* callTeam,
                      double* work) {
  const int32_t n = f.rows();
  if (n <= 0) return;
  const EliminationKernels& kernels = EliminationKernelsAt(schedule.width);
  // The call's team when there is one; otherwise, a team of this
  // elimination alone, whose threads end with it.
  const int32_t members = EliminationMembers(n, schedule, callTeam);
  ThreadTeam alone(1);
  std::optional<ThreadTeam> own;
  ThreadTeam* teamInUse = &alone;
  if (members > 1) teamInUse = callTeam != nullptr ? callTeam : &own.emplace(members);
  ThreadTeam& team = *teamInUse;
  const int32_t panelWidth = PanelWidthAt(n);

  // The panel stored by columns, then a scratch area per member of the team,
  // used by the task the member runs.
  LargeArray<double> ownWork(
      work != nullptr ? 0 : static_cast<size_t>(EliminationWorkDoubles(n, schedule, members)));
  if (work == nullptr) work = ownWork.data();
  const int64_t scratchDoubles = kernels.scratchDoubles(n);
  double* const panelStore = work;
  double* const scratch = work + static_cast<int64_t>(n) * std::min(n, panelWidth);
  auto scratchOf = [&](int32_t member) { return scratch + member * scratchDoubles; };

  double* a = f[0];
  const int64_t ld = f.cols();  // rows lie one after the other (lib/matrix.h)
  // The exchanges of the panel being applied and of the next one.
  std::vector<int32_t> pivots(kPanelWidth), nextPivots(kPanelWidth);

  // Eliminates the panel of columns [k0, k0 + width) of rows k0 and below,
  // already updated by every earlier step, on a copy stored by columns
  // (entry (i, j) of the panel at panelStore[j * rows + i]). Only these
  // columns are written; the exchanges are recorded in `steps`.
  auto factorPanelAt = [&](int32_t k0, int32_t width, int32_t* steps, double* work) {
    const int32_t rows = n - k0;
    double* p = panelStore;
    TransposePanel(a + k0 * ld + k0, ld, p, rows, width, true);
    Panel panel{p, rows, rows, width, &scale[k0], steps, 0};
    kernels.factorPanel(panel, work);
    TransposePanel(a + k0 * ld + k0, ld, p, rows, width, false);
  };

  // Applies the exchanges and steps of panel [k0, k1) to columns [c0, c1)
  // right of it: the pivot rows by the triangular solve, the rows below by
  // the block update.
  auto updateColumns = [&](int32_t k0, int32_t k1, const int32_t* steps, int32_t c0, int32_t c1,
                           double* work) {
    ExchangeRowParts(a, ld, k0, steps, k1 - k0, c0, c1);
    kernels.solvePivotRows(a + k0 * ld + c0, ld, a + k0 * ld + k0, ld, k1 - k0, c1 - c0, work);
    kernels.update(BlockUpdate{a + k1 * ld + c0, ld, a + k1 * ld + k0, ld, 1, a + k0 * ld + c0, ld,
                               n - k1, c1 - c0, k1 - k0},
                   work);
  };

  factorPanelAt(0, std::min(panelWidth, n), pivots.data(), scratchOf(0));
  for (int32_t k0 = 0; k0 < n; k0 += panelWidth) {
    const int32_t k1 = std::min(n, k0 + panelWidth);
    for (int32_t s = 0; s < k1 - k0; ++s) {
      pivotRows[k0 + s] = k0 + pivots[s];
      if (pivots[s] != s) parity = -parity;
    }

    // Task 0 brings the next panel up to date and eliminates it (looking
    // ahead, while the other members update the columns beyond it); then
    // come column blocks of the rest of the trailing columns, then blocks of
    // the exchanges in the columns left of the panel. The tasks write disjoint
    // columns, and the next panel's exchanges reach the other columns only
    // in the next round.
    const int32_t k2 = std::min(n, k1 + panelWidth);
    const int32_t lookAhead = k1 < n ? 1 : 0;
    const int32_t trailing = n - k2;
    int32_t chunk = std::min(trailing, kColumnChunk);
    if (team.size() > 1 && trailing > 0) {
      const int32_t perThread = (trailing + 2 * team.size() - 1) / (2 * team.size());
      chunk = std::max(kMinColumnChunk, std::min(kColumnChunk, perThread));
    }
    const int32_t trailingTasks = trailing > 0 ? (trailing + chunk - 1) / chunk : 0;
    const int32_t leftTasks = (k0 + kLeftChunk - 1) / kLeftChunk;
    const int32_t* steps = pivots.data();
    team.forEach(lookAhead + trailingTasks + leftTasks, [&](int32_t t, int32_t member) {
      if (t < lookAhead) {
        updateColumns(k0, k1, steps, k1, k2, scratchOf(member));
        factorPanelAt(k1, k2 - k1, nextPivots.data(), scratchOf(member));
      } else if (t < lookAhead + trailingTasks) {
        const int32_t c0 = k2 + (t - lookAhead) * chunk;
        updateColumns(k0, k1, steps, c0, std::min(n, c0 + chunk), scratchOf(member));
      } else {
        const int32_t c0 = (t - lookAhead - trailingTasks) * kLeftChunk;
        ExchangeRowParts(a, ld, k0, steps, k1 - k0, c0, std::min(k0, c0 + kLeftChunk));
      }
    });
    pivots.swap(nextPivots);
  }
}

}  // namespace orvane
