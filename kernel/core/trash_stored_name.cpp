/*
 * Works on path text alone, without reading the disk: a name is split at a fixed position, and an
 * entry's path is normalised before its folder and id are compared.
 */
#include "core/trash_stored_name.h"

#include "core/path_parts.h"

namespace tovrin::trash {

namespace {

constexpr std::size_t kIdLength = 12;

// The folder without a trailing separator, for comparing parents.
std::filesystem::path folder_form(const std::filesystem::path& folder) {
  std::filesystem::path normal = folder.lexically_normal();
  // "/trash/" has an empty last part and becomes "/trash"; the root "/" has no relative part and
  // stays.
  if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal;
}

}  // namespace

bool is_entry_id(std::string_view text) {
  return text.size() == kIdLength && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::optional<StoredName> parse_stored_name(std::string_view name) {
  // The shortest name accepted has 14 bytes: 12 of id, "_" and one more. The size test comes first
  // so that name[12] exists.
  if (name.size() <= kIdLength + 1 || name[kIdLength] != '_' || !is_entry_id(name.substr(0, kIdLength))) {
    return std::nullopt;
  }
  return StoredName{name.substr(0, kIdLength), name.substr(kIdLength + 1)};
}

bool names_own_stored_file(const TrashEntry& entry, const std::filesystem::path& trash_dir) {
  if (entry.kind != TrashKind::tovrin || contains_nul(entry.trashed_path)) return false;
  const std::filesystem::path file = entry.trashed_path.lexically_normal();
  if (!file.has_filename() || folder_form(file.parent_path()) != folder_form(trash_dir)) return false;
  // Held in a local because `stored` keeps views into it.
  const std::string name = file.filename().native();
  const auto stored = parse_stored_name(name);
  return stored && stored->id == entry.id;
}

}  // namespace tovrin::trash
