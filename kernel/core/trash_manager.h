// TrashManager: the application trash folder and its manifest. Each trash
// operation opens one, does one thing and drops it; the manifest on disk is
// the only record between operations. (The process keeps the rendered manifest
// a manager saved or read last, to skip parsing a text it rendered itself and
// rendering entries again that did not change; a manager takes it over only
// while the file holds that very text, and hands it back when dropped.)
//
// A photo is never lost and a trashed photo never loses its entry: the entry
// is saved before the photo moves (so a crash between the two leaves the photo
// in place), a failed move takes the entry out again, the manifest is replaced
// atomically, and a manifest that cannot be read is kept aside rather than
// overwritten.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/io_error.h"
#include "core/trash_entry.h"
#include "core/trash_manifest.h"

namespace tovrin {

// What trashing a photo produced.
struct TrashDeleteResult {
  TrashEntry entry;
  // Why the system Trash refused the photo, when it was preferred and the
  // photo went to the application trash instead.
  std::optional<std::string> system_trash_error;
};

// Not thread-safe; one instance per operation. Two managers of the same folder
// working at once would each rewrite the whole manifest; callers serialise.
class TrashManager {
 public:
  // Creates the trash folder (with missing parents) and reads its
  // "manifest.json". A missing, unreadable or invalid manifest reads as an
  // empty trash; an unreadable or invalid one is moved aside, never
  // overwritten, at the first save. Fails only when the folder cannot be made.
  static IoResult<TrashManager> open(std::filesystem::path trash_dir);

  TrashManager(TrashManager&&) = default;
  TrashManager& operator=(TrashManager&&) = default;
  TrashManager(const TrashManager&) = delete;
  TrashManager& operator=(const TrashManager&) = delete;
  ~TrashManager();

  const std::filesystem::path& trash_dir() const { return trash_dir_; }
  const std::filesystem::path& manifest_path() const { return manifest_path_; }
  // The entries in manifest order.
  const std::vector<TrashEntry>& entries() const { return manifest_->entries; }

  // Removes the temporary manifest files that a crash between writing and
  // renaming left in the trash folder (remove_stale_temporaries: only those
  // older than kStaleTemporaryAge); nothing else. Failures are ignored.
  void remove_stale_temporary_files() const;

  // Writes the whole list to the manifest (atomically). Fails with
  // "path contains invalid UTF-8 characters" and writes nothing when a path
  // cannot be carried by JSON, or with the system's error.
  IoStatus save();

  // Moves `photo` into the trash folder as "<id>_<file name>" and records it
  // (kind tovrin). Fails with "path has no file name", the save's error
  // (nothing moved) or the move's error (nothing recorded).
  IoResult<TrashEntry> soft_delete(const std::filesystem::path& photo);

  // Trashes `photo`: into the system Trash of its volume when
  // `prefer_system_trash` and the volume has one, else (or when the system
  // Trash refuses, whose text is then returned too) into the trash folder.
  IoResult<TrashDeleteResult> delete_photo(const std::filesystem::path& photo, bool prefer_system_trash);

  // Puts the photo of entry `id` back to its original path and forgets the
  // entry. An unknown id succeeds and changes nothing. Fails with
  // "a file is already at the original location", not found (a system-Trash
  // item that has left the Trash: the entry is then forgotten too), not
  // connected, or the move's or the save's error; otherwise the entry stays.
  IoStatus restore(const std::string& id);

  // Forgets the entries with these ids (unknown ids are skipped), saves, and
  // then deletes the files of the application-trash entries (failures
  // ignored). System-Trash items stay in the system Trash. Fails with the
  // save's error; nothing is deleted then.
  IoStatus remove_entries(const std::vector<std::string>& ids);

  // remove_entries for every entry.
  IoStatus empty_trash();

 private:
  TrashManager(std::filesystem::path trash_dir, std::unique_ptr<trash::RenderedManifest> manifest, bool rendered,
               bool set_aside);

  TrashEntry new_entry(const std::filesystem::path& photo, std::filesystem::path trashed_path, TrashKind kind) const;
  IoStatus append_and_save(const TrashEntry& entry);
  void drop_last_and_save();
  void erase(std::size_t index);
  void drop_last();
  IoStatus set_aside_unreadable_manifest();
  IoStatus forget_and_delete(std::vector<TrashEntry> kept, std::vector<TrashEntry> forgotten);
  void delete_trashed_file(const TrashEntry& entry) const;

  std::filesystem::path trash_dir_;
  std::filesystem::path manifest_path_;
  // The entries, with their manifest text when rendered_ (else the text is
  // stale: the entries were parsed from a file in another layout). Null only
  // in a manager moved from.
  std::unique_ptr<trash::RenderedManifest> manifest_;
  bool rendered_ = false;
  // Whether the file holds manifest_->text as far as this manager knows (read
  // so, or saved since the last change); only such a manifest is handed back.
  bool as_on_disk_ = false;
  bool set_aside_before_save_ = false;
};

}  // namespace tovrin
