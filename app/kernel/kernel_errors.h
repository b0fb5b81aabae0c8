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

// A reply frame the client cannot decode (too short, bad UTF-8, an index out of range).
class KernelLibFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tovrin::app
