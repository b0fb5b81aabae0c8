#include "core/trash_recovery.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/trash_manifest.h"
#include "core/trash_stored_name.h"
#include "core/utf8.h"

namespace tovrin::trash {

namespace {

namespace fs = std::filesystem;

// No entry object is longer: its two paths are bounded by the system's path
// length even when every byte is escaped.
constexpr std::size_t kLongestObject = 64 * 1024;

// Where the object opening at `open` closes, tracking strings and nesting;
// nothing when it does not close within kLongestObject.
std::optional<std::size_t> object_end(std::string_view text, std::size_t open) {
  int depth = 0;
  bool in_string = false;
  const std::size_t limit = std::min(text.size(), open + kLongestObject);
  for (std::size_t at = open; at < limit; ++at) {
    const char c = text[at];
    if (in_string) {
      if (c == '\\') {
        ++at;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}' && --depth == 0) {
      return at + 1;
    }
  }
  return std::nullopt;
}

// The entry of one object's text, read as a manifest of that one entry.
std::optional<TrashEntry> entry_of_object(std::string_view object) {
  auto parsed = parse_manifest("[" + std::string(object) + "]");
  if (!parsed || parsed->size() != 1) return std::nullopt;
  return std::move(parsed->front());
}

int64_t change_time_of(const fs::path& file) {
  struct stat st;
  return ::lstat(file.c_str(), &st) == 0 && st.st_ctim.tv_sec > 0 ? st.st_ctim.tv_sec : 0;
}

// The stored files of the folder by name, sorted.
std::map<std::string, fs::path> stored_files_in(const fs::path& trash_dir) {
  std::map<std::string, fs::path> stored;
  std::error_code error;
  for (fs::directory_iterator it(trash_dir, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().native();
    // A name JSON cannot carry is left as it is: it was not stored by the trash.
    if (parse_stored_name(name) && is_valid_utf8(name)) stored.emplace(name, it->path());
  }
  return stored;
}

}  // namespace

std::vector<TrashEntry> entries_still_readable(std::string_view damaged_text) {
  std::vector<TrashEntry> entries;
  std::set<std::string> ids;
  std::size_t from = 0;
  while ((from = damaged_text.find('{', from)) != std::string_view::npos) {
    const auto end = object_end(damaged_text, from);
    auto entry = end ? entry_of_object(damaged_text.substr(from, *end - from)) : std::nullopt;
    if (!entry) {
      ++from;  // damage inside: try the next opening
      continue;
    }
    if (ids.insert(entry->id).second) entries.push_back(std::move(*entry));
    from = *end;
  }
  return entries;
}

std::vector<TrashEntry> rebuild_entries(const fs::path& trash_dir, std::string_view damaged_text) {
  const std::vector<TrashEntry> readable = entries_still_readable(damaged_text);
  std::vector<TrashEntry> rebuilt;
  for (const auto& [name, file] : stored_files_in(trash_dir)) {
    const StoredName stored = *parse_stored_name(name);
    TrashEntry entry{std::string(stored.id),
                     fs::path(std::string(stored.file_name)),
                     file,
                     change_time_of(file),
                     TrashKind::tovrin,
                     std::nullopt};
    for (const TrashEntry& known : readable) {
      if (known.kind == TrashKind::tovrin && known.id == entry.id && known.trashed_path.filename() == name) {
        entry.original_path = known.original_path;
        entry.trashed_at_unix = known.trashed_at_unix;
      }
    }
    rebuilt.push_back(std::move(entry));
  }
  for (const TrashEntry& known : readable) {
    if (known.kind == TrashKind::system) rebuilt.push_back(known);
  }
  return rebuilt;
}

}  // namespace tovrin::trash
