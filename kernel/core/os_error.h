// The display text of an error the system reported.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>

namespace tovrin {

// "<description of the code> (os error <code>)", e.g. "Permission denied (os error 13)".
inline std::string os_error_text(int errno_value) {
  return std::string(std::strerror(errno_value)) + " (os error " + std::to_string(errno_value) + ")";
}

// Whether `errno_value` is the state of the user's storage rather than a fault
// of the library: a full disk or quota, a read-only file system, a refused
// permission. An API call stopped by one answers with a declared error.
inline bool is_storage_condition(int errno_value) {
  return errno_value == ENOSPC || errno_value == EDQUOT || errno_value == EROFS || errno_value == EACCES ||
         errno_value == EPERM;
}

}  // namespace tovrin
