// Which version of a file an analysis was made from: its full-precision
// modification and status-change times and its device and inode. The size and
// the whole-second modification time alone miss a file rewritten within the
// same second at the same size (an editor saving in place, a sync client
// replacing it); the change time moves with every write, rename or link, and
// the inode tells a replaced file from the one analysed. Thread-safe.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tovrin {

struct FileVersion {
  int64_t modified_ns = 0;  // modification time, nanoseconds since the Unix epoch
  int64_t changed_ns = 0;   // status-change time, nanoseconds since the Unix epoch
  uint64_t device = 0;
  uint64_t inode = 0;

  bool operator==(const FileVersion&) const = default;
};

// The version a status call read.
FileVersion file_version_of(const struct stat& status);

// The version of the file at `path`, links followed; none when it cannot be
// read (gone, no permission).
std::optional<FileVersion> read_file_version(const std::filesystem::path& path);

}  // namespace tovrin
