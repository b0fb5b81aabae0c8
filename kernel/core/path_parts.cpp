/*
 * Finds a path's last name by trimming its text, and detects NUL bytes, without touching the file
 * system.
 */
#include "core/path_parts.h"

namespace tovrin {

std::optional<std::string> file_name_of(const std::filesystem::path& path) {
  std::string text = path.native();
  // One pass may expose another ending: "/a/b//./" becomes "/a/b/", which the second pass trims to
  // "/a/b".
  for (;;) {
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    if (text == "." || text == "/") return std::nullopt;
    if (!text.ends_with("/.")) break;
    text.resize(text.size() - 2);
  }
  const std::string name = text.substr(text.rfind('/') + 1);
  if (name.empty() || name == "..") return std::nullopt;
  return name;
}

bool contains_nul(const std::filesystem::path& path) { return path.native().find('\0') != std::string::npos; }

}  // namespace tovrin
