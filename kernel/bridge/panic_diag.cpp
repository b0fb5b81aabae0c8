/*
 * Turns an escaped exception into a report: rethrow_as_report takes the text from payload_message,
 * rethrows the exception to learn its type, and lets report add whatever capture that type
 * carries.
 */
#include "bridge/panic_diag.h"

#include "core/storage_condition.h"

namespace tovrin::bridge::panic_diag {

std::string payload_message(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "failure payload was not text";
  }
}

std::string report(std::string_view operation, std::string_view message, const FailureCapture* capture) {
  std::string text = "internal failure in `";
  text += operation;
  text += '`';
  if (capture != nullptr) {
    text += " on thread `" + capture->thread_name + "` at " + capture->location;
  }
  text += ": ";
  text += message;
  if (capture != nullptr) {
    text += "\nbacktrace:\n" + capture->backtrace;
  }
  return text;
}

void rethrow_as_report(std::string_view operation, const std::exception_ptr& failure) {
  const std::string message = payload_message(failure);
  try {
    std::rethrow_exception(failure);
  } catch (const StorageCondition&) {
    throw;  // the user's situation: no failure to report
  } catch (const InternalFailure& internal) {
    // The original capture travels on in the new exception, so its location stays that of the
    // first throw and not of this line.
    throw InternalFailure(report(operation, message, &internal.capture()), internal.capture());
  } catch (...) {
    // Other exceptions bring no capture, so the report holds only operation and message.
    throw InternalFailure(report(operation, message, nullptr), FailureCapture{});
  }
}

}  // namespace tovrin::bridge::panic_diag
