/*
 * Reduces a stat result to a comparable value; both functions share one conversion, so they agree
 * on the same status.
 */
#include "core/file_version.h"

namespace tovrin {
namespace {

// Widened before multiplying, so the product is 64-bit: 2 s and 5 ns give 2000000005.
int64_t nanoseconds_of(const struct timespec& time) { return int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

}  // namespace

FileVersion file_version_of(const struct stat& status) {
  return FileVersion{nanoseconds_of(status.st_mtim), nanoseconds_of(status.st_ctim), uint64_t(status.st_dev),
                     uint64_t(status.st_ino)};
}

std::optional<FileVersion> read_file_version(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return file_version_of(status);
}

}  // namespace tovrin
