// ExternalLibrary: an opened dynamic library and the text that says how it was
// found, "by open(<name or path>)" followed by the notes of earlier attempts
// that failed. The library stays loaded until the process ends; copies share
// the one handle. Safe to use from any thread.
#pragma once

#include <string>
#include <utility>

namespace tovrin::app {

class ExternalLibrary {
 public:
  // Opens `nameOrPath` with the system loader (a bare name is searched for
  // the loader's usual way). `notes` are the notes of earlier attempts, put
  // after "by open(...)" in the description. Throws KernelLibLoadError whose
  // description ends with the note of this attempt.
  static ExternalLibrary open(const std::string& nameOrPath, const std::string& notes = {});

  // The address of the exported entry `name`. Throws KernelLibLookupError.
  void* lookup(const char* name) const;

  const std::string& description() const { return description_; }

  // The note a failed attempt leaves: " (after trying <name> but has error <error>)".
  static std::string failureNote(const std::string& nameOrPath, const std::string& error);

 private:
  ExternalLibrary(void* handle, std::string description) : handle_(handle), description_(std::move(description)) {}

  void* handle_;
  std::string description_;
};

}  // namespace tovrin::app
