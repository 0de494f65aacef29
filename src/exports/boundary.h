// The guard every export body runs under: nothing thrown inside an export may
// reach the host, whose stack frames know nothing of C++ exceptions.
#ifndef ORVANE_EXPORTS_BOUNDARY_H
#define ORVANE_EXPORTS_BOUNDARY_H

#include <new>

namespace orvane {

// Runs body() and returns its result. A numerical error report (the integer
// thrown after the report is printed) becomes onReport; anything else, an
// allocation failure first of all, becomes onNoStorage.
template <class Result, class Body>
Result GuardExport(Result onReport, Result onNoStorage, Body&& body) noexcept {
  try {
    return body();
  } catch (int) {
    return onReport;
  } catch (...) {
    return onNoStorage;
  }
}

// For exports without a result: a failure leaves the outputs as the body
// left them, which is why such bodies obtain their storage before writing.
template <class Body>
void GuardExport(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

}  // namespace orvane

#endif
