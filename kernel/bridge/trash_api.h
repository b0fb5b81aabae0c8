// The trash functions of the API: listing, filling, restoring and clearing
// the trash, deleting a photo of another drive for good, and the system-Trash
// test. Each call opens its own TrashManager (and, to clear a delete mark, its
// own index connection) in the library's data folder and drops it at the end.
// The trash manager holds the trash lock for each change, so calls from
// several threads or processes take turns; one that waits too long for
// another process fails with "the trash is in use by another process".
// "Aborts" means the call ends with an InternalFailure (a failure reply);
// every abort about the trash folder or manifest carries ": <kind>: <error>".
#pragma once

#include <string>
#include <vector>

#include "bridge/records.h"
#include "core/result.h"

namespace tovrin::api {

// Every entry in manifest order, with the path of the photo's thumbnail when
// one is still there for the trashed file's size and modification time.
// Removes the manifest's stale temporary files first (the trash maintenance
// starts with this listing). Aborts with "failed to open trash dir".
std::vector<bridge::TrashEntryDto> list_trash();

// Moves the photo into the system Trash of its volume (when preferred and
// available) or into the application trash. With `keep_if_changed`, a file
// the index analysed that is no longer that file (another size, inode or
// modification time: rewritten or replaced since the scan) is left in place
// and the answer says changedSinceScan. The error is the display text of the
// failure (e.g. "path has no file name", or "the trash is in use by another
// process" when the trash lock could not be had); nothing is recorded then.
// Aborts with "failed to open trash dir". Failures carry a guarded report.
Result<bridge::TrashedPhotoDto, std::string> trash_photo(const std::string& path, bool prefer_system_trash,
                                                         bool keep_if_changed);

// trash_photo for each of `paths`, as one batch of the trash (TrashManager::
// delete_photos): one outcome per path, in order, each the photo's answer or
// the display text of its failure. A trash held by another process fails
// every photo with "the trash is in use by another process". Aborts with
// "failed to open trash dir". Failures carry a guarded report.
std::vector<bridge::TrashPhotoOutcomeDto> trash_photos(const std::vector<std::string>& paths, bool prefer_system_trash,
                                                       bool keep_if_changed);

// Puts a trashed photo back: restored (also for an unknown id), gone (the item
// left the trash), or driveNotConnected. For restored and gone the photo's
// "delete" mark is cleared in the index, ignoring failures. Aborts with
// "failed to open trash dir" or "failed to restore from trash: <kind>: <error>";
// when the cause is the state of the user's storage (a full disk, a read-only
// file system, a refused permission) it throws a StorageCondition instead,
// which the bridge answers as a declared error with the system's text.
bridge::TrashRestoreOutcome restore_from_trash(const std::string& entry_id);

// restore_from_trash for each of `entry_ids`, as one batch of the trash
// (TrashManager::restore_all: every photo moved back, then one manifest write;
// the delete marks of the photos cleared in one index transaction). One
// outcome per id, in order: restored, gone or driveNotConnected, or the
// display text of the failure that kept that entry in the trash; the others go
// on. A trash held by another process fails every entry with "the trash is in
// use by another process". Aborts, or stops on the user's storage, as
// restore_from_trash does when the trash cannot be opened.
std::vector<bridge::TrashRestoreEntryOutcomeDto> restore_entries_from_trash(const std::vector<std::string>& entry_ids);

// Forgets the entries (deleting application-trash files; unknown ids skipped).
// Aborts with "failed to open trash dir" or "failed to remove trash entries".
void remove_trash_entries(const std::vector<std::string>& entry_ids);

// Forgets every entry. Aborts with "failed to open trash dir" or
// "failed to empty trash".
void empty_trash();

// Deletes a regular file for good when it lies on another drive than the
// trash folder (which is not created here). The error is the display text,
// e.g. "on the same drive as the trash: move it to the trash instead", or
// kChangedSinceScan for a file the index analysed that changed since (it is
// left in place).
Result<Ok, std::string> permanently_delete_off_drive_photo(const std::string& path);

// The error of a permanent deletion refused because the file changed since the scan.
inline constexpr const char* kChangedSinceScan = "the photo changed since the scan: it was left in place";

// True when the path's volume has a system Trash. Never fails.
bool system_trash_available(const std::string& path);

}  // namespace tovrin::api
