#include "lib/report_error.h"

#include <cstdio>

namespace orvane {

void ReportError(const char* message, const char* file, int32_t line) {
  std::printf("ERROR: %s\n     in file %s at line %d\n", message, file, static_cast<int>(line));
  // The host may never flush its stdio before it reads the result.
  std::fflush(stdout);
  throw 1;
}

}  // namespace orvane
