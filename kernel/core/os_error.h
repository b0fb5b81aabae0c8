// The display text of an error the system reported.
#pragma once

#include <cstring>
#include <string>

namespace tovrin {

// "<description of the code> (os error <code>)", e.g. "Permission denied (os error 13)".
inline std::string os_error_text(int errno_value) {
  return std::string(std::strerror(errno_value)) + " (os error " + std::to_string(errno_value) + ")";
}

}  // namespace tovrin
