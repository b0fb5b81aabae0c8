/*
 * Wraps dlopen and dlsym, turning their null results into exceptions that carry the loader's own
 * text.
 */
#include "bridge_client/external_library.h"

#include <dlfcn.h>

#include "bridge_client/kernel_errors.h"

namespace tovrin::app {

ExternalLibrary ExternalLibrary::open(const std::string& nameOrPath, const std::string& notes) {
  const std::string description = "by open(" + nameOrPath + ")" + notes;
  // RTLD_NOW resolves the library's undefined functions at once, so a missing dependency fails
  // here and not at a later call; RTLD_LOCAL keeps its symbols from resolving those of libraries
  // loaded afterwards.
  void* handle = dlopen(nameOrPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    throw KernelLibLoadError(description + failureNote(nameOrPath, dlerror()));
  }
  return ExternalLibrary(handle, description);
}

void* ExternalLibrary::lookup(const char* name) const {
  dlerror();  // clears an earlier error, so the one below is this lookup's
  void* entry = dlsym(handle_, name);
  // A null address counts as missing even when dlerror() reports nothing.
  if (entry == nullptr) {
    const char* error = dlerror();
    throw KernelLibLookupError("Failed to lookup symbol '" + std::string(name) +
                               "': " + (error != nullptr ? error : "null entry"));
  }
  return entry;
}

std::string ExternalLibrary::failureNote(const std::string& nameOrPath, const std::string& error) {
  return " (after trying " + nameOrPath + " but has error " + error + ")";
}

}  // namespace tovrin::app
