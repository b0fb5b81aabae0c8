// Small checks on paths as the trash uses them. Pure and thread-safe.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tovrin {

// The last component of `path` as its raw bytes, ignoring trailing "/" and
// "/." (so "/a/b/" gives "b"); nullopt when there is none: "/", "", ".", or a
// path ending in "..".
std::optional<std::string> file_name_of(const std::filesystem::path& path);

// True when the path holds a NUL byte: the system would see only the part
// before it, which names another file.
bool contains_nul(const std::filesystem::path& path);

}  // namespace tovrin
