// TrashManager: the application trash folder and its manifest. Each trash
// operation opens one, does one thing and drops it; the manifest on disk is
// the only record between operations. Every operation that reads and rewrites
// the manifest holds the trash lock (TrashLock) from its read to its last
// write, and reads the file again when another process (or manager) changed
// it since, so operations of several processes never lose each other's
// entries. (The process keeps the rendered manifest a manager saved or read
// last, to skip parsing a text it rendered itself and rendering entries again
// that did not change; a manager takes it over only while the file holds that
// very text, and hands it back when dropped.)
//
// A photo is never lost and a trashed photo never loses its entry: the entry
// is saved before the photo moves (so a crash between the two leaves the photo
// in place), a failed move takes the entry out again, the manifest is replaced
// atomically, and a manifest that cannot be read is kept aside as
// "manifest.json.damaged" and the entries are rebuilt from the stored photos
// (trash_recovery.h). An entry only ever deletes the file the trash stored for
// it (trash_stored_name.h); any other path is refused, logged, and the entry
// kept.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/io_error.h"
#include "core/trash_entry.h"
#include "core/trash_lock.h"
#include "core/trash_manifest.h"

namespace tovrin {

// What trashing a photo produced.
struct TrashDeleteResult {
  TrashEntry entry;
  // Why the system Trash refused the photo, when it was preferred and the
  // photo went to the application trash instead.
  std::optional<std::string> system_trash_error;
};

// One instance per operation, used by one thread at a time. Managers of the
// same folder in any threads or processes may work at once: the trash lock
// makes their operations take turns. Every operation but entries() may wait
// for the lock up to the manager's lock wait, and fails with trash_busy_error()
// ("the trash is in use by another process") when it could not be had.
class TrashManager {
 public:
  // Creates the trash folder (with missing parents) and reads its
  // "manifest.json" under the lock. A missing manifest reads as an empty
  // trash. One that cannot be read or parsed is kept as
  // "manifest.json.damaged" (then "-2", ...), the entries are rebuilt from the
  // photos the folder holds and saved, and the trash log says so; nothing is
  // deleted. Fails when the folder cannot be made, the lock cannot be had, or
  // a damaged manifest cannot be kept aside and replaced.
  static IoResult<TrashManager> open(std::filesystem::path trash_dir,
                                     std::chrono::milliseconds lock_wait = kTrashLockWait);

  TrashManager(TrashManager&&) = default;
  TrashManager& operator=(TrashManager&&) = default;
  TrashManager(const TrashManager&) = delete;
  TrashManager& operator=(const TrashManager&) = delete;
  ~TrashManager();

  const std::filesystem::path& trash_dir() const { return trash_dir_; }
  const std::filesystem::path& manifest_path() const { return manifest_path_; }
  // The entries in manifest order, as the manifest held them at the last
  // operation of this manager.
  const std::vector<TrashEntry>& entries() const { return manifest_->entries; }

  // The trash maintenance's sweep, under the lock: removes the temporary
  // manifest files that a process killed between writing and renaming left in
  // the trash folder (whatever their age: no writer is at work while the lock
  // is held); nothing else. Failures are ignored.
  void remove_stale_temporary_files() const;

  // Writes this manager's whole list to the manifest (atomically), under the
  // lock, over whatever the file holds. Fails with "path contains invalid UTF-8
  // characters" and writes nothing when a path cannot be carried by JSON, or
  // with the system's error.
  IoStatus save();

  // Moves `photo` into the trash folder as "<id>_<file name>" and records it
  // (kind tovrin). Fails with "path has no file name", the save's error
  // (nothing moved) or the move's error (nothing recorded).
  IoResult<TrashEntry> soft_delete(const std::filesystem::path& photo);

  // Trashes `photo`: into the system Trash of its volume when
  // `prefer_system_trash` and the volume has one, else (or when the system
  // Trash refuses, whose text is then returned too) into the trash folder.
  IoResult<TrashDeleteResult> delete_photo(const std::filesystem::path& photo, bool prefer_system_trash);

  // delete_photo for each of `photos`, as one batch whose disk flushes are
  // shared: the entries of all are saved in one manifest write before any
  // photo moves, the claimed .trashinfo files and then the moves are made
  // durable by one sync of each folder they went into (between the moves and
  // that sync a crash leaves each photo in place or moved, with its entry
  // either way), and the entries of moves that failed are taken out in one
  // more write. A photo the system Trash refused then goes to the trash folder
  // on its own, as delete_photo's does. One result per photo, in order; a lock
  // or a first save that fails fails every photo, and nothing moves.
  std::vector<IoResult<TrashDeleteResult>> delete_photos(const std::vector<std::filesystem::path>& photos,
                                                         bool prefer_system_trash);

  // Puts the photo of entry `id` back to its original path and forgets the
  // entry. An unknown id succeeds and changes nothing. Fails with
  // "a file is already at the original location", not found (a system-Trash
  // item that has left the Trash: the entry is then forgotten too), not
  // connected, invalid input "the original location is unknown" (an entry
  // rebuilt without it: restore it into a folder instead) or "not the file
  // this trash stored for the entry", or the move's or the save's error;
  // otherwise the entry stays.
  IoStatus restore(const std::string& id);

  // restore for each of `ids`, as one batch: every photo is moved back first
  // and the manifest written once after (a crash between leaves a photo back
  // in place with its entry still listed, which the trash maintenance takes
  // out). One result per id, in order; a failed save is the result of each
  // entry the batch had taken out.
  std::vector<IoStatus> restore_all(const std::vector<std::string>& ids);

  // Forgets the entries with these ids (unknown ids are skipped), saves, and
  // then deletes the files of the application-trash entries (failures
  // ignored). System-Trash items stay in the system Trash; the .trashinfo of
  // an item that never arrived there (a move cut short) is removed
  // (system_trash::release_unfilled_slot). An application-trash entry whose
  // trashed path is not the file the trash stored for it, or one another
  // entry kept also names, is kept and logged, and its path is not touched.
  // Fails with the save's error; nothing is deleted then.
  IoStatus remove_entries(const std::vector<std::string>& ids);

  // remove_entries for every entry.
  IoStatus empty_trash();

 private:
  TrashManager(std::filesystem::path trash_dir, std::chrono::milliseconds lock_wait);

  IoResult<TrashLock> lock() const;
  IoResult<TrashLock> lock_and_reload();
  IoStatus reload();
  void adopt(std::unique_ptr<trash::RenderedManifest> manifest, bool rendered);
  IoStatus recover_damaged_manifest(const std::string& text);
  IoResult<std::filesystem::path> keep_damaged_copy(const std::string& text) const;
  IoStatus render_whole();
  IoStatus write_manifest();

  IoResult<TrashEntry> soft_delete_held(const std::filesystem::path& photo);
  struct PlannedMove;
  std::vector<PlannedMove> plan_moves(const std::vector<std::filesystem::path>& photos, bool prefer_system_trash,
                                      std::vector<std::optional<IoResult<TrashDeleteResult>>>& results);
  IoResult<PlannedMove> plan_move(const std::filesystem::path& photo, bool prefer_system_trash,
                                  std::set<std::filesystem::path>& planned_items) const;
  std::set<std::filesystem::path> system_items_listed() const;
  void claim_slots(std::vector<PlannedMove>& moves) const;
  void make_moves(std::vector<PlannedMove>& moves) const;
  IoStatus drop_failed(const std::vector<PlannedMove>& moves, std::size_t first_index);
  IoStatus restore_held(const std::string& id, bool& erased);
  TrashEntry new_entry(const std::filesystem::path& photo, std::filesystem::path trashed_path, TrashKind kind) const;
  std::string unused_entry_id() const;
  IoStatus append(const TrashEntry& entry);
  IoStatus append_and_save(const TrashEntry& entry);
  void drop_last_and_save();
  void erase(std::size_t index);
  void drop_last();
  IoStatus check_restorable(const TrashEntry& entry) const;
  void log_refusal(const char* action, const TrashEntry& entry) const;
  IoStatus forget(std::vector<bool> chosen);
  void keep_refused(std::vector<bool>& chosen) const;
  void delete_forgotten(const TrashEntry& entry) const;

  std::filesystem::path trash_dir_;
  std::filesystem::path manifest_path_;
  std::chrono::milliseconds lock_wait_;
  // The entries, with their manifest text when rendered_ (else the text is
  // stale: the entries were parsed from a file in another layout). Null only
  // in a manager moved from.
  std::unique_ptr<trash::RenderedManifest> manifest_;
  bool rendered_ = false;
  // Whether the file holds manifest_->text as far as this manager knows (read
  // so, or saved since the last change); only such a manifest is handed back.
  bool as_on_disk_ = false;
  // Whether the entries came from the file once already.
  bool loaded_ = false;
};

}  // namespace tovrin
