// Replacing a file so that a crash or a full disk leaves either the old or
// the new content, never a mix or an empty file.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/io_error.h"

namespace tovrin {

// Whether a replacement must survive a crash right after it returns.
enum class Durability {
  // The folder is flushed too: the new name is on disk when the call returns.
  Durable,
  // The folder is not flushed: after a crash the file may still be missing, but
  // it is never there with partial content. For files that are simply written
  // again when missing (thumbnails), where a folder flush per file costs more
  // than the file itself.
  ContentOnly,
};

// Writes `bytes` to a new temporary file beside `path`, flushes it to disk,
// renames it over `path` and (when durable) flushes the folder. On failure
// `path` is left as it was and the temporary file is removed. Not safe against
// another writer of the same path at the same time (the last rename wins).
IoStatus write_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                               Durability durability = Durability::Durable);

// write_file_atomically in two halves, for a batch of files that may be lost
// in a crash but never be there with partial content: the temporary file
// beside `path` is written without waiting for the disk (its path returned,
// none left on failure), and after a sync_file_system_of its folder has made
// the batch durable, rename_into_place puts it over `path` (removing it when
// the rename fails).
IoResult<std::filesystem::path> write_temporary_for_later_sync(const std::filesystem::path& path,
                                                               std::string_view bytes);
IoStatus rename_into_place(const std::filesystem::path& temporary, const std::filesystem::path& path);

// The name of the file that a temporary file of write_file_atomically was
// written for, when `name` has the form of such a temporary file
// (".<target>.tmp-<process id>-<number>"); nothing otherwise. A temporary file
// outlives its call only when the process ends between writing and renaming.
std::optional<std::string_view> temporary_target_name(std::string_view name);

// Creates `path` exclusively (an already-exists error when anything is
// there), writes `bytes` and flushes the file to disk. A failure after the
// creation leaves the partial file for the caller to remove.
IoStatus write_new_file_durably(const std::filesystem::path& path, std::string_view bytes);

// write_new_file_durably without waiting for the disk: the file's writeback is
// started, and a later sync_file_system_of its folder (one flush for every
// file written meanwhile) makes it durable. For batches of small files, where a
// flush per file would cost more than the whole batch.
IoStatus write_new_file_for_later_sync(const std::filesystem::path& path, std::string_view bytes);

// Flushes a folder's entries (a rename or a new file in it) to disk. Errors
// are ignored: some file systems cannot sync folders.
void sync_folder(const std::filesystem::path& folder);

// Flushes everything written to the file system that holds `folder`: the
// contents of files written with write_new_file_for_later_sync as well as the
// folder's entries, in one call for a whole batch. Falls back to sync_folder
// where the file system cannot be synced as a whole.
void sync_file_system_of(const std::filesystem::path& folder);

}  // namespace tovrin
