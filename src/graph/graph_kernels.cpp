#include "graph/graph_kernels.h"

#include "util/kernel_table.h"

namespace orvane {
namespace {

void registerGraphKernelsPortable(GraphKernels& table) {
  table = GraphKernels{CandidateArcsPortable, HeadsInRangePortable, LeastEntryPortable, false};
}

const KernelTables<GraphKernels>& graphKernelTables() {
  static const KernelTables<GraphKernels> tables(KernelRegistrations<GraphKernels>{
      {registerGraphKernelsPortable, ORVANE_X86_REGISTRATION(registerGraphKernelsAvx2),
       ORVANE_X86_REGISTRATION(registerGraphKernelsAvx512)}});
  return tables;
}

}  // namespace

const GraphKernels& graphKernels(SimdWidth width) { return graphKernelTables().at(width); }

const GraphKernels& graphKernels() { return graphKernelTables().chosen(); }

}  // namespace orvane
