#include "analysis/file_identity.h"

#include <sys/stat.h>

#include <unordered_set>

namespace tovrin::pipeline {

std::optional<FileIdentity> file_identity(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  // Inode 0 names no file; a file system that reports it for every file
  // must not make all its files one.
  if (st.st_ino == 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

std::vector<bool> repeated_files(std::span<const std::filesystem::path> paths) {
  std::unordered_set<FileIdentity, FileIdentityHash> seen;
  std::vector<bool> repeated(paths.size(), false);
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::optional<FileIdentity> id = file_identity(paths[i]);
    if (id && !seen.insert(*id).second) repeated[i] = true;
  }
  return repeated;
}

}  // namespace tovrin::pipeline
