// Removing the temporary files that a crash left behind: write_file_atomically
// writes a temporary file beside its target and renames it, so a process that
// ends between the two leaves the temporary file in the folder for good.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

namespace tovrin {

// Age from which a temporary file is a leftover. A temporary file lives from
// its writing to its rename, a moment; but its writer may be another process
// of the library in the middle of a scan (slowed down or stopped by a
// sleeping machine), and no scan takes a day. So only a file that has not
// changed for a day is taken for a leftover.
inline constexpr std::chrono::hours kStaleTemporaryAge{24};

// For a folder whose every writer holds a lock that the sweeper holds too:
// no temporary file there belongs to a write still running.
inline constexpr std::chrono::seconds kAnyTemporaryAge = std::chrono::seconds::min();

// Removes from `folder` every regular file (links are left alone) that has
// the form of a temporary file of write_file_atomically, whose target name
// `is_ours` accepts, and that was last modified more than `older_than` ago. Nothing else is touched. Failures (a
// missing folder, an entry that cannot be read or removed) are ignored: this is housekeeping, and the next sweep tries
// again. Returns the number of files removed. Reads only the names of the other entries, so a folder of many thumbnails
// costs one listing.
size_t remove_stale_temporaries(const std::filesystem::path& folder,
                                const std::function<bool(std::string_view target)>& is_ours,
                                std::chrono::seconds older_than = kStaleTemporaryAge);

}  // namespace tovrin
