#include "bridge/trash_api.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "bridge/api_index.h"
#include "bridge/internal_failure.h"
#include "bridge/panic_diag.h"
#include "core/analysed_file.h"
#include "core/file_version.h"
#include "core/path_parts.h"
#include "core/store_lease.h"
#include "core/system_trash.h"
#include "core/thumbnail_cache.h"
#include "core/trash_lock.h"
#include "core/trash_manager.h"
#include "core/trash_permanent_delete.h"
#include "core/utf8.h"

namespace tovrin::api {

namespace {

namespace fs = std::filesystem;

fs::path trash_dir_in(const fs::path& data_dir) { return data_dir / "trash"; }

// What ends a call whose trash cannot be opened: always a failure, or, for a
// call that declares an error, that error when the user's storage is the cause.
enum class OpenFailure { aborts, stops_on_storage_condition };

TrashManager open_trash(const fs::path& data_dir, OpenFailure failure = OpenFailure::aborts) {
  auto trash = TrashManager::open(trash_dir_in(data_dir));
  if (!trash.ok()) {
    constexpr const char* kMessage = "failed to open trash dir";
    if (failure == OpenFailure::stops_on_storage_condition) bridge::stop_call(kMessage, trash.error());
    bridge::abort_call(kMessage, trash.error().describe());
  }
  return std::move(trash).value();
}

std::string text_of(const fs::path& path) { return utf8_lossy(path.native()); }

// The thumbnail the analysis wrote for this photo version, found by the
// trashed file's size and modification time, which both trashes preserve.
std::optional<std::string> thumbnail_of(const fs::path& thumbnails_dir, const TrashEntry& entry) {
  struct stat trashed;
  if (contains_nul(entry.trashed_path) || ::stat(entry.trashed_path.c_str(), &trashed) != 0 ||
      trashed.st_mtim.tv_sec < 0) {
    return std::nullopt;
  }
  const fs::path thumbnail =
      thumbnail_cache::cache_path_for(thumbnails_dir, entry.original_path, trashed.st_size, trashed.st_mtim.tv_sec);
  struct stat found;
  if (::stat(thumbnail.c_str(), &found) != 0 || found.st_size == 0) return std::nullopt;
  return text_of(thumbnail);
}

// Clears the photo's delete mark and, when the photo put back still holds the
// analysed content, has its row learn the file's new change time and inode,
// so that a later commit does not take it for changed. A failure here must
// not change the restore's outcome: the photo is back.
// Under an open index: clears the "delete" mark of the photo restored to
// `original_path` and, when the file there is still the one analysed, takes
// its new inode and times as the analysed version. Failures are ignored.
void note_restored_in(Store& store, const std::string& original_path) {
  (void)store.clear_delete_decision_for_path(original_path);
  struct stat now {};
  if (contains_nul(original_path) || ::stat(original_path.c_str(), &now) != 0) return;
  auto row = store.photo_at(original_path);
  if (row.ok() && row->has_value() && same_content_as_analysed(**row, now)) {
    (void)store.set_version_for_path(original_path, file_version_of(now));
  }
}

void note_restored(const fs::path& data_dir, const std::string& original_path) {
  auto store = StoreLease::of(data_dir / "index.db");
  if (!store.ok()) return;
  note_restored_in(**store, original_path);
}

// note_restored for each path, in one transaction of the index (one flush for
// the batch); without a transaction each path is noted on its own.
void note_all_restored(const fs::path& data_dir, const std::vector<std::string>& original_paths) {
  if (original_paths.empty()) return;
  auto store = StoreLease::of(data_dir / "index.db");
  if (!store.ok()) return;
  auto txn = (*store)->begin();
  for (const std::string& path : original_paths) note_restored_in(**store, path);
  if (txn.ok()) (void)txn->commit();
}

// True when the index analysed the file at `path` and the file there now is
// another one or holds other content: the user decided on what the scan
// showed. A path the index does not know, or an index that cannot be read,
// tells nothing; a file that cannot be read is left to the move to report.
bool changed_since_analysis(const fs::path& data_dir, const std::string& path) {
  struct stat now {};
  if (contains_nul(path) || ::stat(path.c_str(), &now) != 0) return false;
  auto store = StoreLease::of(data_dir / "index.db");
  if (!store.ok()) return false;
  auto row = (*store)->photo_at(path);
  return row.ok() && row->has_value() && !still_as_analysed(**row, now);
}

std::optional<std::string> original_path_of(const TrashManager& trash, const std::string& entry_id) {
  for (const TrashEntry& entry : trash.entries()) {
    if (entry.id == entry_id) return text_of(entry.original_path);
  }
  return std::nullopt;
}

}  // namespace

std::vector<bridge::TrashEntryDto> list_trash() {
  const fs::path data_dir = library_data_dir();
  const TrashManager trash = open_trash(data_dir);
  // Listing is the first step of the trash maintenance: the moment to sweep
  // what interrupted manifest writes left behind.
  trash.remove_stale_temporary_files();
  const fs::path thumbnails_dir = data_dir / "thumbnails";
  std::vector<bridge::TrashEntryDto> listed;
  listed.reserve(trash.entries().size());
  for (const TrashEntry& entry : trash.entries()) {
    listed.push_back(bridge::TrashEntryDto{entry.id, text_of(entry.original_path), text_of(entry.trashed_path),
                                           entry.trashed_at_unix, thumbnail_of(thumbnails_dir, entry),
                                           entry.kind == TrashKind::system});
  }
  return listed;
}

Result<bridge::TrashedPhotoDto, std::string> trash_photo(const std::string& path, bool prefer_system_trash,
                                                         bool keep_if_changed) {
  return bridge::panic_diag::guard("trash_photo", [&]() -> Result<bridge::TrashedPhotoDto, std::string> {
    const fs::path data_dir = library_data_dir();
    if (keep_if_changed && changed_since_analysis(data_dir, path)) {
      return bridge::TrashedPhotoDto{std::string(), false, std::nullopt, true};
    }
    auto opened = TrashManager::open(trash_dir_in(data_dir));
    // Another process holding the trash is no fault of the library: the
    // caller is told, as for any photo the trash could not take.
    if (!opened.ok() && is_trash_busy(opened.error())) return Err{opened.error().display()};
    if (!opened.ok()) bridge::abort_call("failed to open trash dir", opened.error().describe());
    auto trashed = opened->delete_photo(path, prefer_system_trash);
    if (!trashed.ok()) return Err{trashed.error().display()};
    return bridge::TrashedPhotoDto{trashed->entry.id, trashed->entry.kind == TrashKind::system,
                                   trashed->system_trash_error};
  });
}

std::vector<bridge::TrashPhotoOutcomeDto> trash_photos(const std::vector<std::string>& paths, bool prefer_system_trash,
                                                       bool keep_if_changed) {
  return bridge::panic_diag::guard("trash_photos", [&]() -> std::vector<bridge::TrashPhotoOutcomeDto> {
    const fs::path data_dir = library_data_dir();
    std::vector<bridge::TrashPhotoOutcomeDto> outcomes(paths.size());
    std::vector<fs::path> moving;
    std::vector<std::size_t> places;
    for (std::size_t index = 0; index < paths.size(); ++index) {
      if (keep_if_changed && changed_since_analysis(data_dir, paths[index])) {
        outcomes[index].trashed = bridge::TrashedPhotoDto{std::string(), false, std::nullopt, true};
        continue;
      }
      moving.emplace_back(paths[index]);
      places.push_back(index);
    }
    if (moving.empty()) return outcomes;
    auto opened = TrashManager::open(trash_dir_in(data_dir));
    if (!opened.ok() && is_trash_busy(opened.error())) {
      for (const std::size_t place : places) outcomes[place].error = opened.error().display();
      return outcomes;
    }
    if (!opened.ok()) bridge::abort_call("failed to open trash dir", opened.error().describe());
    auto results = opened->delete_photos(moving, prefer_system_trash);
    for (std::size_t moved = 0; moved < results.size(); ++moved) {
      bridge::TrashPhotoOutcomeDto& outcome = outcomes[places[moved]];
      if (!results[moved].ok()) {
        outcome.error = results[moved].error().display();
        continue;
      }
      const TrashDeleteResult& trashed = *results[moved];
      outcome.trashed = bridge::TrashedPhotoDto{trashed.entry.id, trashed.entry.kind == TrashKind::system,
                                                trashed.system_trash_error};
    }
    return outcomes;
  });
}

bridge::TrashRestoreOutcome restore_from_trash(const std::string& entry_id) {
  const fs::path data_dir = library_data_dir();
  TrashManager trash = open_trash(data_dir, OpenFailure::stops_on_storage_condition);
  const std::optional<std::string> original = original_path_of(trash, entry_id);
  auto restored = trash.restore(entry_id);
  auto outcome = bridge::TrashRestoreOutcome::restored;
  if (!restored.ok()) {
    switch (restored.error().kind) {
      case IoErrorKind::NotFound:
        outcome = bridge::TrashRestoreOutcome::gone;
        break;
      case IoErrorKind::NotConnected:
        return bridge::TrashRestoreOutcome::driveNotConnected;
      default:
        bridge::stop_call("failed to restore from trash", restored.error());
    }
  }
  if (original) note_restored(data_dir, *original);
  return outcome;
}

std::vector<bridge::TrashRestoreEntryOutcomeDto> restore_entries_from_trash(const std::vector<std::string>& entry_ids) {
  std::vector<bridge::TrashRestoreEntryOutcomeDto> outcomes(entry_ids.size());
  if (entry_ids.empty()) return outcomes;
  const fs::path data_dir = library_data_dir();
  auto opened = TrashManager::open(trash_dir_in(data_dir));
  if (!opened.ok() && is_trash_busy(opened.error())) {
    for (auto& outcome : outcomes) outcome.error = opened.error().display();
    return outcomes;
  }
  if (!opened.ok()) bridge::stop_call("failed to open trash dir", opened.error());
  std::vector<std::optional<std::string>> originals;
  originals.reserve(entry_ids.size());
  for (const std::string& id : entry_ids) originals.push_back(original_path_of(*opened, id));
  const std::vector<IoStatus> results = opened->restore_all(entry_ids);
  std::vector<std::string> back;
  for (std::size_t index = 0; index < results.size(); ++index) {
    bridge::TrashRestoreEntryOutcomeDto& outcome = outcomes[index];
    if (results[index].ok()) {
      outcome.outcome = bridge::TrashRestoreOutcome::restored;
    } else if (results[index].error().kind == IoErrorKind::NotFound) {
      outcome.outcome = bridge::TrashRestoreOutcome::gone;
    } else if (results[index].error().kind == IoErrorKind::NotConnected) {
      outcome.outcome = bridge::TrashRestoreOutcome::driveNotConnected;
      continue;
    } else {
      outcome.error = results[index].error().display();
      continue;
    }
    if (originals[index]) back.push_back(*originals[index]);
  }
  note_all_restored(data_dir, back);
  return outcomes;
}

void remove_trash_entries(const std::vector<std::string>& entry_ids) {
  TrashManager trash = open_trash(library_data_dir());
  auto removed = trash.remove_entries(entry_ids);
  if (!removed.ok()) bridge::abort_call("failed to remove trash entries", removed.error().describe());
}

void empty_trash() {
  TrashManager trash = open_trash(library_data_dir());
  auto emptied = trash.empty_trash();
  if (!emptied.ok()) bridge::abort_call("failed to empty trash", emptied.error().describe());
}

Result<Ok, std::string> permanently_delete_off_drive_photo(const std::string& path) {
  return bridge::panic_diag::guard("permanently_delete_off_drive_photo", [&]() -> Result<Ok, std::string> {
    const fs::path data_dir = library_data_dir();
    if (changed_since_analysis(data_dir, path)) return Err{std::string(kChangedSinceScan)};
    auto deleted = trash::permanently_delete_off_volume(path, trash_dir_in(data_dir));
    if (!deleted.ok()) return Err{deleted.error().display()};
    return Ok{};
  });
}

bool system_trash_available(const std::string& path) { return system_trash::volume_has_system_trash(path); }

}  // namespace tovrin::api
