/*
 * Captures at most 64 frames and joins their symbol strings, one per line.
 */
#include "utils/current_stack_trace.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace tovrin::app {

std::string currentStackTrace() {
  void* frames[64];
  const int count = ::backtrace(frames, 64);
  // backtrace_symbols allocates the array and its strings as one block, so a single free releases
  // them; null leaves the text empty.
  std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames, count), &std::free);
  std::string text;
  for (int i = 0; symbols != nullptr && i < count; ++i) {
    text += symbols.get()[i];
    text += '\n';
  }
  return text;
}

}  // namespace tovrin::app
