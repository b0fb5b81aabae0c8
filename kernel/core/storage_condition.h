// StorageCondition: an API call stopped by the state of the user's storage
// (core/os_error.h, is_storage_condition): a full disk, a read-only file
// system, a refused permission. That is the user's situation, not a fault of
// the library, so it is no InternalFailure: the bridge answers the call with a
// declared error whose text is what() (the system's description, such as "No
// space left on device (os error 28)"), without a report or a backtrace; a
// scan ends its event stream with that error. Any layer may throw it; it never
// crosses the C entries. Thread-safe (an immutable value).
#pragma once

#include <exception>
#include <string>

namespace tovrin {

class StorageCondition : public std::exception {
 public:
  // `os_code` must be a storage condition's errno.
  explicit StorageCondition(int os_code);

  int os_code() const { return os_code_; }
  // "<description of the code> (os error <code>)".
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  int os_code_;
  std::string text_;
};

}  // namespace tovrin
