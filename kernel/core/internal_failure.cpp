/*
 * Builds the failure exception in two ways: one constructor gathers thread name, location and
 * backtrace at the point of raising and prints to stderr, the other takes over a capture made
 * earlier.
 */
#include "core/internal_failure.h"

#include <execinfo.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tovrin {
namespace {

std::string current_thread_name() {
  char name[64] = {};
  if (pthread_getname_np(pthread_self(), name, sizeof name) != 0 || name[0] == '\0') {
    return "<unnamed>";
  }
  return name;
}

std::string format_location(const SourceLocation& where) {
  return std::string(where.file_name()) + ":" + std::to_string(where.line()) + ":" + std::to_string(where.column());
}

std::string capture_backtrace() {
  constexpr int kMaxFrames = 64;
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  // backtrace_symbols returns one malloc'd block holding both the array and its strings, so a
  // single free releases everything; if it returns null, the loop prints raw addresses instead.
  std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames, count), &std::free);
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "  " + std::to_string(i) + ": ";
    if (symbols) {
      text += symbols.get()[i];
    } else {
      char address[32];
      std::snprintf(address, sizeof address, "%p", frames[i]);
      text += address;
    }
    text += '\n';
  }
  return text;
}

}  // namespace

// The message parameter is already moved from when the body runs, so the printing must read
// message_.
InternalFailure::InternalFailure(std::string message, SourceLocation where)
    : message_(std::move(message)), capture_{current_thread_name(), format_location(where), capture_backtrace()} {
  std::fprintf(stderr, "thread '%s' failed at %s:\n%s\n", capture_.thread_name.c_str(), capture_.location.c_str(),
               message_.c_str());
}

InternalFailure::InternalFailure(std::string report, FailureCapture capture)
    : message_(std::move(report)), capture_(std::move(capture)) {}

}  // namespace tovrin
