// Rebuilding the trash's entries when its manifest cannot be read: from the
// photos the trash folder holds under its stored names, with whatever the
// damaged text still tells about them. Reads only; deletes nothing. Pure
// apart from reading the folder; thread-safe.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "core/trash_entry.h"

namespace tovrin::trash {

// The entry objects of a damaged manifest text that are still whole and valid
// on their own, in text order; the first of several with one id.
std::vector<TrashEntry> entries_still_readable(std::string_view damaged_text);

// The entries to list instead of an unreadable manifest:
//  - every file of `trash_dir` with a stored name ("<id>_<name>"), in the
//    order of their ids: the entry the damaged text gives for that file when
//    it still has one, else an entry with the file's id, the bare file name as
//    its original path (relative: the place is unknown, so it can only be
//    restored into a folder the user picks) and the file's change time (when
//    it entered the trash) as its trash time;
//  - then the system-Trash entries the damaged text still gives.
std::vector<TrashEntry> rebuild_entries(const std::filesystem::path& trash_dir, std::string_view damaged_text);

}  // namespace tovrin::trash
