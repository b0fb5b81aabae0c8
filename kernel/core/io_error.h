// IoError: a file-system failure with the kind callers tell apart and the text
// shown to the user. Errors the system reported keep their errno; errors of our
// own carry a fixed message.
#pragma once

#include <string>

#include "core/result.h"

namespace tovrin {

enum class IoErrorKind {
  NotFound,
  NotConnected,
  AlreadyExists,
  InvalidInput,
  Other,
};

struct IoError {
  IoErrorKind kind = IoErrorKind::Other;
  int os_code = 0;      // errno when the system reported the failure, else 0
  std::string message;  // our own text; empty for system errors

  // An error the system reported through errno; its kind follows the code.
  static IoError from_errno(int code);
  // An error of our own with a fixed text.
  static IoError custom(IoErrorKind kind, std::string message);

  // The text shown to the user: our own message, or the system's description
  // of the code followed by " (os error N)".
  std::string display() const;
  // A diagnostic description for failure reports: the kind's name, ": ", and
  // the display text.
  std::string describe() const;
};

template <typename T>
using IoResult = Result<T, IoError>;
using IoStatus = Status<IoError>;

// The name of a kind as it appears in diagnostic descriptions ("NotFound", ...).
const char* io_error_kind_name(IoErrorKind kind);

}  // namespace tovrin
