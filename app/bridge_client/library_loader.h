// Where the user interface finds libtovrin_bridge.so.
//
// In an installed application the library lies in the installation's private
// folder beside the executable's: <folder of the executable>/../lib/tovrin/
// libtovrin_bridge.so (the build links build/lib/tovrin/libtovrin_bridge.so to
// the built library, so a run from the build tree takes this road too). Without that file the default loader
// searches, in this order and stopping at the first file it finds:
//   1. the folder named by TOVRIN_BRIDGE_DIR when it is set, otherwise
//      build/kernel below the working directory;
//   2. the system loader's own search for "libtovrin_bridge.so".
// Every attempt that finds nothing leaves a note in the library's description:
// "(after trying <path> but it does not exist)" or "(after trying <name> but has error <error>)".
// All functions are synchronous; call them on the user-interface thread.
#pragma once

#include <optional>
#include <string>

#include "bridge_client/external_library.h"

namespace tovrin::app {

inline constexpr const char* kKernelLibraryFileName = "libtovrin_bridge.so";
// The installation's library folder, relative to the executable's folder.
inline constexpr const char* kKernelLibraryBundleDir = "../lib/tovrin";
inline constexpr const char* kKernelLibraryDirVariable = "TOVRIN_BRIDGE_DIR";
inline constexpr const char* kKernelLibraryDevelopmentDir = "build/kernel";

// The library of the application's own installation, or nothing when
// `applicationDir`/../lib/tovrin holds no library file. A file that is there but
// cannot be opened throws KernelLibLoadError: there is no fallback then.
std::optional<ExternalLibrary> kernelLibraryFromAppBundle(const std::string& applicationDir);

// What the default loader looks at.
struct LoaderPlaces {
  std::optional<std::string> bridgeDir;  // TOVRIN_BRIDGE_DIR, when set
  std::string workingDir;                // the process's working directory

  // The places of the running process.
  static LoaderPlaces ofThisProcess();
};

// The default loader above. Throws KernelLibLoadError: with the error of the
// file it found but could not open, or, when every step failed, the error of
// the last one with the notes of all steps.
ExternalLibrary loadDefaultKernelLibrary(const LoaderPlaces& places);

}  // namespace tovrin::app
