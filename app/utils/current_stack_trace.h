// The calling thread's stack as text, for a log line that should say where a failure was
// caught. Symbol names come from the dynamic symbol table (backtrace_symbols), so frames of
// hidden functions show as offsets. Any thread.
#pragma once

#include <string>

namespace tovrin::app {

// One frame per line, innermost first; empty when no frame could be read.
std::string currentStackTrace();

}  // namespace tovrin::app
