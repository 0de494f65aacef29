// The library's numerical error report, matched up to the line number, so
// that moving a check within its source file breaks no test:
//   "ERROR: <message>\n     in file <file> at line <digits>\n"
#ifndef ORVANE_TESTS_SUPPORT_ERROR_REPORT_H
#define ORVANE_TESTS_SUPPORT_ERROR_REPORT_H

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace orvtest {

inline testing::AssertionResult IsErrorReport(const std::string& printed,
                                              const std::string& message,
                                              const std::string& file) {
  const std::string head = "ERROR: " + message + "\n     in file " + file + " at line ";
  bool matches = printed.size() > head.size() + 1 && printed.compare(0, head.size(), head) == 0 &&
                 printed.back() == '\n';
  for (size_t k = head.size(); matches && k + 1 < printed.size(); ++k) {
    matches = std::isdigit(static_cast<unsigned char>(printed[k])) != 0;
  }
  if (matches) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "printed \"" << printed << "\", expected \"" << head
                                     << "<line>\\n\"";
}

// LUdcmp's report of a row without any entry of magnitude above zero.
inline testing::AssertionResult IsSingularReport(const std::string& printed) {
  return IsErrorReport(printed, "Singular matrix in LUdcmp", "lib/ludcmp.h");
}

}  // namespace orvtest

#endif
