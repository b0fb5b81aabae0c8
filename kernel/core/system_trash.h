// The system Trash of a photo's volume, after the freedesktop.org Trash
// standard: the home trash $XDG_DATA_HOME/Trash for the volume of the
// user's data folder, and $topdir/.Trash/$uid or $topdir/.Trash-$uid on other
// volumes, each with the folders files/ and info/ and one .trashinfo per item.
// The functions keep no state; every call works on the file system only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "core/io_error.h"

namespace tovrin::system_trash {

// True when the volume holding `path` can have a system Trash: the path
// exists, the volume is mounted read-write, and it is neither a network file
// system nor FUSE. Never fails; every failure answers false. Thread-safe.
bool volume_has_system_trash(const std::filesystem::path& path);

// A place reserved in a system Trash: `info_path` (the .trashinfo describing
// the photo) exists; `item_path` (inside files/) is free and kept for the photo.
struct TrashSlot {
  std::filesystem::path item_path;
  std::filesystem::path info_path;
};

// Finds (creating it when needed) the Trash of `photo`'s volume and reserves a
// name there for it: the photo's own file name, or "<stem>.<n><extension>"
// when that is taken. The .trashinfo is created exclusively and flushed.
// Returns the failure's text when no Trash can be used.
Result<TrashSlot, std::string> reserve_slot(const std::filesystem::path& photo);

// A place chosen in a system Trash but not yet reserved: neither its item nor
// its .trashinfo exists yet. Lets the caller record the photo's entry before
// anything of it is in the Trash, so that an interruption never leaves a
// .trashinfo nobody knows of.
struct PlannedSlot {
  TrashSlot slot;
  std::string info_text;  // the .trashinfo to write when claiming
};

// Finds (creating it when needed) the Trash of `photo`'s volume and the first
// free name there, as reserve_slot would, without writing anything. Returns
// the failure's text when no Trash can be used.
// `planned_items` are item paths already planned for other photos of the same
// batch and not yet claimed: they count as taken.
Result<PlannedSlot, std::string> plan_slot(const std::filesystem::path& photo,
                                           const std::set<std::filesystem::path>& planned_items = {});

// Reserves a planned slot: creates its .trashinfo exclusively and flushes it.
// Fails with the failure's text (leaving nothing) when another program took
// the name meanwhile or the file cannot be written.
// With ContentOnly the .trashinfo and its folder are not flushed: a batch of
// claims is made durable by one sync_file_system_of the info folder.
Status<std::string> claim_slot(const PlannedSlot& planned, Durability durability = Durability::Durable);

// Removes the .trashinfo of a slot whose photo never arrived, left by a move
// that was interrupted after the slot was claimed: only when the item is not
// in the Trash, the photo is still at `original_path`, and the .trashinfo
// records exactly that photo's path (what this library wrote for it). Anything
// else is left alone. Failures are ignored.
void release_unfilled_slot(const std::filesystem::path& trashed_path, const std::filesystem::path& original_path);

// Moves `photo` into its reserved slot without replacing anything. On failure
// the reservation is released and the failure's text returned.
// With ContentOnly the files folder is not flushed: the caller syncs it once for
// a batch of moves.
Status<std::string> move_into_slot(const std::filesystem::path& photo, const TrashSlot& slot,
                                   Durability durability = Durability::Durable);

// Gives up a reservation whose photo was not moved: removes its .trashinfo.
void release_slot(const TrashSlot& slot);

// reserve_slot then move_into_slot: the path of the item in the Trash, or the
// failure's text.
Result<std::filesystem::path, std::string> move_to_system_trash(const std::filesystem::path& photo);

// What tells a trashed photo apart from another file that later takes its
// name in the Trash (after the user emptied it): the inode number, size and
// modification time, which the move into the Trash keeps. Nothing when the
// photo cannot be read. Kept with the trash entry as its bookmark.
std::optional<std::vector<uint8_t>> make_bookmark(const std::filesystem::path& photo);

// Puts the item at `trashed_path` back to `original_path` (a rename; no copy)
// and removes its .trashinfo. A `bookmark` of make_bookmark that does not
// match the item there means the photo has left the Trash; a bookmark of
// another form is not used. Fails with
//  - not found "no longer in the Trash" when the item is gone but its folder
//    is there (its orphaned .trashinfo is removed), or when another file took
//    its name (which is left as it is, with its .trashinfo);
//  - not connected "the drive isn't connected" when the folder is missing too;
//  - the errors of prepare_destination and of the rename; nothing is moved.
IoStatus restore_from_system_trash(const std::filesystem::path& trashed_path,
                                   const std::optional<std::vector<uint8_t>>& bookmark,
                                   const std::filesystem::path& original_path);

// Makes `original_path` ready to receive a restored photo: fails with
// already-exists "a file is already at the original location" when anything
// is there, else creates its missing parent folders.
IoStatus prepare_destination(const std::filesystem::path& original_path);

}  // namespace tovrin::system_trash
