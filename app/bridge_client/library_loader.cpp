/*
 * Finds the library file by testing that it exists before opening it, so a file that is there but
 * will not open ends in an error, not in a further search.
 */
#include "bridge_client/library_loader.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "bridge_client/kernel_errors.h"

namespace tovrin::app {
namespace {

namespace fs = std::filesystem;

// A failed check, such as an unreadable folder, counts as absent instead of throwing.
bool fileExists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

}  // namespace

std::optional<ExternalLibrary> kernelLibraryFromAppBundle(const std::string& applicationDir) {
  // Purely textual: /opt/x/bin gives /opt/x/lib/tovrin/libtovrin_bridge.so, with no symbolic link
  // resolved.
  const fs::path path =
      (fs::path(applicationDir) / kKernelLibraryBundleDir / kKernelLibraryFileName).lexically_normal();
  if (!fileExists(path)) return std::nullopt;
  return ExternalLibrary::open(path.string());
}

LoaderPlaces LoaderPlaces::ofThisProcess() {
  LoaderPlaces places;
  if (const char* dir = std::getenv(kKernelLibraryDirVariable)) places.bridgeDir = dir;
  std::error_code error;
  // On failure this is empty, which leaves the development folder as a relative path.
  places.workingDir = fs::current_path(error).string();
  return places;
}

ExternalLibrary loadDefaultKernelLibrary(const LoaderPlaces& places) {
  const fs::path folder =
      places.bridgeDir ? fs::path(*places.bridgeDir) : fs::path(places.workingDir) / kKernelLibraryDevelopmentDir;
  const std::string candidate = (folder / kKernelLibraryFileName).string();
  if (fileExists(candidate)) return ExternalLibrary::open(candidate);

  const std::string notes = " (after trying " + candidate + " but it does not exist)";
  return ExternalLibrary::open(kKernelLibraryFileName, notes);
}

}  // namespace tovrin::app
