// InternalFailure: the library's one exception type for faults that must end
// the running API call (a broken invariant, a bundled asset that does not
// load, a database or file error the call cannot go on from). Any layer may
// throw it; the bridge's worker catches it and answers the call with a failure
// frame carrying the message. It never crosses the C entries.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace tovrin {

// Where a failure was raised: std::source_location where the standard library
// offers it. Clang 14 on libstdc++ 12 (the fuzzing build) lacks the builtin
// that needs, so there a stand-in made of the builtins clang does have records
// the same caller's file, line and column.
#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
class SourceLocation {
 public:
  static constexpr SourceLocation current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                          unsigned column = __builtin_COLUMN()) noexcept {
    return SourceLocation(file, line, column);
  }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr unsigned line() const noexcept { return line_; }
  constexpr unsigned column() const noexcept { return column_; }

 private:
  constexpr SourceLocation(const char* file, unsigned line, unsigned column)
      : file_(file), line_(line), column_(column) {}
  const char* file_;
  unsigned line_;
  unsigned column_;
};
#endif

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
  explicit InternalFailure(std::string message, SourceLocation where = SourceLocation::current());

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

}  // namespace tovrin
