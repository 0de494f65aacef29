// The storage of one interchange search, shared by its width-specific variants.
// Plain data only: the variants are compiled for different instruction sets,
// so nothing here may be an inline function a variant could hand to another.
#ifndef ORVANE_SEQUENCING_INTERCHANGE_WORKSPACE_H
#define ORVANE_SEQUENCING_INTERCHANGE_WORKSPACE_H

#include <cstdint>

namespace orvane {

// Entries past position n that a group of lanes may read: the widest group
// has 8 lanes, and its last lane runs 7 positions beyond the first.
constexpr int32_t kInterchangePadding = 8;

// Arrays by position run over 0 .. n + kInterchangePadding; past n they hold
// a job that takes no time and costs nothing (p = 0, d = +inf, w = 0, term
// +0.0), so a lane whose candidate ends early adds only +0.0 from there on,
// and doneAt is NaN there, equal to and not below no completion time.
struct InterchangeWorkspace {
  int32_t n;
  int64_t* sec1;      // the accepted sequence, positions 1..n
  const double* due;  // by job number
  const double* proc;
  const double* weight;
  double* p;  // by position: the data of the job there
  double* d;
  double* w;
  double* doneAt;  // completion time of position i
  double* costTo;  // running total over positions 1..i
  double* term;    // what position i adds to the total
  // settled[a * (n + 1) + c] != 0: the exchange (c, c + a) was rejected on
  // what positions 1..c + a alone decide; it stays rejected until an
  // accepted exchange touches one of those positions.
  uint8_t* settled;
};

// The search of one width (util/kernel_table.h): its lanes and the search.
struct InterchangeKernels {
  int32_t lanes;
  void (*search)(const InterchangeWorkspace& ws);
};

// Each width's registration, in its own translation unit; the x86-64 ones
// exist only where ORVANE_X86_WIDTHS.
void RegisterInterchangePortable(InterchangeKernels& table);
void RegisterInterchangeAvx2(InterchangeKernels& table);
void RegisterInterchangeAvx512(InterchangeKernels& table);

}  // namespace orvane

#endif
