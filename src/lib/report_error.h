// The numerical error report: how a numerical routine stops on input it
// cannot handle.
#ifndef ORVANE_LIB_REPORT_ERROR_H
#define ORVANE_LIB_REPORT_ERROR_H

#include <cstdint>

namespace orvane {

// Prints, on standard output,
//   "ERROR: <message>\n     in file <file> at line <line>\n"
// (the second line begins with five spaces), flushes standard output, then
// throws the plain int 1. Call it as ReportError("...", __FILE__, __LINE__)
// at the failing check; the build makes __FILE__ relative to src/.
// The export layer turns the thrown 1 into a result for the host.
[[noreturn]] void ReportError(const char* message, const char* file, int32_t line);

}  // namespace orvane

#endif
