// The errors of the bridge client: loading and binding libtovrin_bridge.so,
// its state, and replies that do not follow the wire format. Each is a
// std::runtime_error whose what() is the full text shown in logs.
#pragma once

#include <stdexcept>
#include <string>

namespace tovrin::app {

// The bridge is used in a state that does not allow it: not initialised,
// initialised twice, or built from a different wire contract than the client.
class KernelLibStateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The library file could not be opened. what() is "the analysis library could
// not be loaded " followed by the description of what was tried.
class KernelLibLoadError : public std::runtime_error {
 public:
  explicit KernelLibLoadError(const std::string& description);
  const std::string& description() const { return description_; }

 private:
  std::string description_;
};

// An entry is missing from the opened library.
class KernelLibLookupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A library that lacks the entries every build of it has: most likely the
// wrong file was opened. Its text carries the lookup error and the library's description.
class KernelLibArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The errors a call's reply raises: the library answered, and the answer is an
// error. The synchronous call passes these on unchanged and wraps every other.
class KernelLibReplyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A reply frame the client cannot decode (too short, bad UTF-8, an index out of range).
class KernelLibFormatError : public KernelLibReplyError {
 public:
  using KernelLibReplyError::KernelLibReplyError;
};

// The declared error of a call that has one (extractRawPreviewBytes,
// permanentlyDeleteOffDrivePhoto, restoreFromTrash, restoreEntriesFromTrash, trashPhoto): what() is exactly the
// library's text, written for the user.
class KernelLibDeclaredError : public KernelLibReplyError {
 public:
  using KernelLibReplyError::KernelLibReplyError;
};

// A reply the call does not expect: an error reply to a call that declares no
// error (what() ends with the frame's bytes in hex), or an action byte outside
// 0-3 ("Unsupported message (action=N)").
class KernelLibUnexpectedReplyError : public KernelLibReplyError {
 public:
  using KernelLibReplyError::KernelLibReplyError;
};

// A stream-closed frame where a single reply was due.
class KernelLibStreamClosedError : public KernelLibReplyError {
 public:
  KernelLibStreamClosedError() : KernelLibReplyError("the stream was closed") {}
};

// A scan event whose tag this client does not know; what() is empty.
class KernelLibUnimplementedError : public KernelLibReplyError {
 public:
  KernelLibUnimplementedError() : KernelLibReplyError("") {}
};

// The error frame that ends a scan stream (a scan stopped by the user's storage). what() is
// "KernelLibException(<text>)", text() the library's text, written for the user.
class KernelLibException : public KernelLibReplyError {
 public:
  explicit KernelLibException(const std::string& text);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// A failure inside the library (a failure frame), or a synchronous call that
// could not be made ("EXECUTE_SYNC_ABORT ..."). what() is
// "KernelLibPanicException(<message>)", message() the message itself.
class KernelLibPanicException : public KernelLibReplyError {
 public:
  explicit KernelLibPanicException(const std::string& message);
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// A request too long for the bridge's 32-bit lengths; raised while encoding,
// before the request is dispatched.
class KernelLibRequestTooLongError : public std::length_error {
 public:
  using std::length_error::length_error;
};

}  // namespace tovrin::app
