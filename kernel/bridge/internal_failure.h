// InternalFailure: the one exception type of the API layer. An API function
// that cannot go on "aborts the call" by throwing it; the bridge's worker
// catches it and answers the call with a failure frame carrying the message.
// It never crosses the C entries.
#pragma once

#include <exception>
#include <source_location>
#include <string>
#include <string_view>

namespace tovrin::bridge {

// Where and on which thread a failure happened, taken when it is raised.
struct FailureCapture {
  std::string thread_name;  // "<unnamed>" when the thread has none
  std::string location;     // "file:line:column"
  std::string backtrace;    // one frame per line
};

class InternalFailure : public std::exception {
 public:
  // Captures the calling thread's name, `where` and a backtrace, and writes
  // one line naming them and the message to stderr (so a failure is visible
  // even when nobody reads the reply).
  explicit InternalFailure(std::string message,
                           std::source_location where = std::source_location::current());

  // A failure that carries an already built report and the capture of the
  // failure it reports; writes nothing to stderr.
  InternalFailure(std::string report, FailureCapture capture);

  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const { return message_; }
  const FailureCapture& capture() const { return capture_; }

 private:
  std::string message_;
  FailureCapture capture_;
};

// Ends the running API call with `message`. Thread-safe.
[[noreturn]] void abort_call(std::string message,
                             std::source_location where = std::source_location::current());

// Ends the running API call with "<message>: <cause>", the form used when a
// database or file error stops an operation.
[[noreturn]] void abort_call(std::string_view message, std::string_view cause,
                             std::source_location where = std::source_location::current());

}  // namespace tovrin::bridge
