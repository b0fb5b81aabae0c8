// Failure reports of the guarded API operations: when one of them fails
// internally, the failure message that reaches the user interface names the
// operation, the thread, the source location and carries a backtrace, so that a
// diagnostics report sent by a user is enough to find the fault.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "bridge/internal_failure.h"

namespace tovrin::bridge::panic_diag {

// The text of a failure: the message of an InternalFailure or std::exception,
// else a fixed placeholder saying the failure carried no text.
std::string payload_message(const std::exception_ptr& failure);

// Builds the report of a failure of `operation`. With a capture:
//   internal failure in `op` on thread `name` at file:line:col: message
//   backtrace:
//   <frames>
// without one (a failure that was not an InternalFailure):
//   internal failure in `op`: message
std::string report(std::string_view operation, std::string_view message, const FailureCapture* capture);

// Rethrows `failure` as an InternalFailure whose message is its report (a
// StorageCondition as it is).
[[noreturn]] void rethrow_as_report(std::string_view operation, const std::exception_ptr& failure);

// Runs `body` and returns what it returns. Any failure escaping it is
// rethrown as an InternalFailure carrying the report of `operation`, except a
// StorageCondition (core/storage_condition.h), which passes unchanged. Each
// failure builds its report from its own capture, so failures on several
// threads at once never swap reports. Thread-safe.
template <typename Body>
auto guard(std::string_view operation, Body&& body) -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    rethrow_as_report(operation, std::current_exception());
  }
}

}  // namespace tovrin::bridge::panic_diag
