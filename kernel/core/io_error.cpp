/*
 * Gives system errors and the library's own errors one type. os_code tells them apart: display
 * looks up the text of a nonzero code and otherwise returns the stored message.
 */
#include "core/io_error.h"

#include <cerrno>

#include "core/os_error.h"

namespace tovrin {

namespace {

IoErrorKind kind_of_errno(int code) {
  switch (code) {
    case ENOENT:
      return IoErrorKind::NotFound;
    case EEXIST:
      return IoErrorKind::AlreadyExists;
    case EINVAL:
      return IoErrorKind::InvalidInput;
    case ENOTCONN:
      return IoErrorKind::NotConnected;
    default:
      // EACCES, for example, ends up here; os_code keeps the number, so display still names the
      // exact cause.
      return IoErrorKind::Other;
  }
}

}  // namespace

IoError IoError::from_errno(int code) { return IoError{kind_of_errno(code), code, {}}; }

IoError IoError::custom(IoErrorKind kind, std::string message) { return IoError{kind, 0, std::move(message)}; }

std::string IoError::display() const {
  if (os_code == 0) return message;
  return os_error_text(os_code);
}

std::string IoError::describe() const { return std::string(io_error_kind_name(kind)) + ": " + display(); }

const char* io_error_kind_name(IoErrorKind kind) {
  switch (kind) {
    case IoErrorKind::NotFound:
      return "NotFound";
    case IoErrorKind::NotConnected:
      return "NotConnected";
    case IoErrorKind::AlreadyExists:
      return "AlreadyExists";
    case IoErrorKind::InvalidInput:
      return "InvalidInput";
    case IoErrorKind::Other:
      // Without a default case, a compiler that checks enum switches can point out a newly added
      // kind.
      break;
  }
  return "Other";
}

}  // namespace tovrin
