// The names under which the application trash stores photos in its folder:
// "<entry id>_<file name>". The name is what proves a file of the trash folder
// is the one the trash stored for an entry, and so the only file an entry may
// ever delete. Pure and thread-safe.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/trash_entry.h"

namespace tovrin::trash {

// True for an entry id as the trash makes them: 12 lower-case hexadecimal digits.
bool is_entry_id(std::string_view text);

// The entry id and the photo's file name of a stored name; nothing for any
// other name (the manifest, its temporary files, a file a person put there).
struct StoredName {
  std::string_view id;
  std::string_view file_name;
};
std::optional<StoredName> parse_stored_name(std::string_view name);

// True when `entry` is an application-trash entry whose trashed path is the
// file the trash stored for it: directly inside `trash_dir`, under a stored
// name that carries the entry's own id.
bool names_own_stored_file(const TrashEntry& entry, const std::filesystem::path& trash_dir);

}  // namespace tovrin::trash
