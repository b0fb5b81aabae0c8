// Which paths name one and the same file. A file reached through a link, a
// bind mount, a hard link or two overlapping roots has several paths but one
// device and inode; grouping it with itself would propose deleting the only copy.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tovrin::pipeline {

// The identity of a file on this machine.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct FileIdentityHash {
  size_t operator()(const FileIdentity& id) const {
    return std::hash<uint64_t>()(uint64_t(id.inode) * 0x9E3779B97F4A7C15ull ^ uint64_t(id.device));
  }
};

// The identity of the file `path` names, links followed; nothing when it
// cannot be read (gone, no permission) or the file system gives no inode. Thread-safe.
std::optional<FileIdentity> file_identity(const std::filesystem::path& path);

// For each path, in order, whether an earlier path of the list names the same
// file. A path whose identity cannot be read is never a repeat. One stat per
// path; linear in the number of paths. Thread-safe.
std::vector<bool> repeated_files(std::span<const std::filesystem::path> paths);

}  // namespace tovrin::pipeline
