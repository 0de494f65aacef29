/*
 * Builds the graph kernel tables once, on first use, from the portable registration and the x86-64
 * width registrations. Hands out the table at a given width or at the library's chosen width.
 */
#include "graph/graph_kernels.h"

#include "util/kernel_table.h"

namespace orvane {
namespace {

void RegisterGraphKernelsPortable(GraphKernels& table) {
  // Sets all four fields; the width registrations assign only some of them.
  table = GraphKernels{CandidateArcsPortable, HeadsInRangePortable, LeastEntryPortable, false};
}

const KernelTables<GraphKernels>& GraphKernelTables() {
  static const KernelTables<GraphKernels> tables(KernelRegistrations<GraphKernels>{
      {RegisterGraphKernelsPortable, ORVANE_X86_REGISTRATION(RegisterGraphKernelsAvx2),
       ORVANE_X86_REGISTRATION(RegisterGraphKernelsAvx512)}});
  return tables;
}

}  // namespace

const GraphKernels& GraphKernelsAt(SimdWidth width) { return GraphKernelTables().at(width); }

const GraphKernels& ChosenGraphKernels() { return GraphKernelTables().chosen(); }

}  // namespace orvane
