#include "core/trash_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>

#include "core/atomic_file.h"
#include "core/fault_point.h"
#include "core/file_move.h"
#include "core/hex.h"
#include "core/path_parts.h"
#include "core/process_lifetime.h"
#include "core/stale_temporaries.h"
#include "core/system_trash.h"
#include "core/trash_entry_id.h"
#include "core/trash_log.h"
#include "core/trash_manifest.h"
#include "core/trash_recovery.h"
#include "core/trash_stored_name.h"
#include "core/unique_fd.h"
#include "core/utf8.h"

namespace tovrin {

namespace {

namespace fs = std::filesystem;

constexpr const char* kManifestName = "manifest.json";

IoError invalid_input(const char* text) { return IoError::custom(IoErrorKind::InvalidInput, text); }

IoResult<std::string> read_whole_file(const fs::path& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return Err{IoError::from_errno(errno)};
  // Read straight into a string of the file's size; a file that grows
  // meanwhile is read to its end all the same.
  struct stat st;
  const std::size_t expected = ::fstat(fd.get(), &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  std::string text(expected + 1, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == text.size()) text.resize(text.size() * 2);
    const ssize_t got = ::read(fd.get(), text.data() + filled, text.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Err{IoError::from_errno(errno)};
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  text.resize(filled);
  return text;
}

// Whether the file at `path` holds exactly `text`, read a piece at a time
// beside it: the manifest is read on every trash call, and reading it whole
// into a new buffer cost more than comparing it. False when it cannot be read.
bool file_holds(const fs::path& path, std::string_view text) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || static_cast<std::size_t>(st.st_size) != text.size()) return false;
  std::array<char, 64 * 1024> piece;
  std::size_t compared = 0;
  for (;;) {
    const ssize_t got = ::read(fd.get(), piece.data(), piece.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return compared == text.size();
    const auto length = static_cast<std::size_t>(got);
    if (length > text.size() - compared ||
        text.compare(compared, length, std::string_view(piece.data(), length)) != 0) {
      return false;
    }
    compared += length;
  }
}

// The bookmark text of an entry back as bytes: pairs of hexadecimal digits
// (either case); nothing when absent, of odd length or not hexadecimal.
std::optional<std::vector<uint8_t>> bookmark_bytes(const std::optional<std::string>& text) {
  if (!text || text->size() % 2 != 0) return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<uint8_t> bytes;
  bytes.reserve(text->size() / 2);
  for (std::size_t i = 0; i < text->size(); i += 2) {
    const int high = digit((*text)[i]);
    const int low = digit((*text)[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return bytes;
}

// The rendered manifest a manager of this process saved or read last, in
// whichever trash folder. Every trash operation opens its own manager, so
// without it each one would parse the whole manifest and each save render it
// whole: n moves in a row cost O(n²) JSON work. A manager whose file still
// holds this text takes it over (parsing that text gives the same entries) and
// changes it in place; any other text is parsed. Shared by the bridge's worker
// threads, hence the lock; two managers at once simply do not share it.
// Kept for the life of the process: a move still running while it exits hands its manifest
// back then (core/process_lifetime.h).
class LastManifest {
 public:
  // The manifest, taken out; null when there is none.
  static std::unique_ptr<trash::RenderedManifest> take() {
    Slot& slot = process_lifetime<Slot>();
    const std::lock_guard lock(slot.mutex);
    return std::move(slot.manifest);
  }
  static void put(std::unique_ptr<trash::RenderedManifest> manifest) {
    Slot& slot = process_lifetime<Slot>();
    const std::lock_guard lock(slot.mutex);
    slot.manifest = std::move(manifest);
  }
  // Puts back a manifest taken for another file, unless a newer one came meanwhile.
  static void put_back(std::unique_ptr<trash::RenderedManifest> manifest) {
    Slot& slot = process_lifetime<Slot>();
    const std::lock_guard lock(slot.mutex);
    if (!slot.manifest) slot.manifest = std::move(manifest);
  }

 private:
  struct Slot {
    std::mutex mutex;
    std::unique_ptr<trash::RenderedManifest> manifest;
  };
};

std::vector<TrashEntry>::iterator find_entry(std::vector<TrashEntry>& entries, const std::string& id) {
  return std::find_if(entries.begin(), entries.end(), [&](const TrashEntry& e) { return e.id == id; });
}

}  // namespace

TrashManager::TrashManager(fs::path trash_dir, std::chrono::milliseconds lock_wait)
    : trash_dir_(std::move(trash_dir)),
      manifest_path_(trash_dir_ / kManifestName),
      lock_wait_(lock_wait),
      manifest_(std::make_unique<trash::RenderedManifest>()) {}

TrashManager::~TrashManager() {
  if (manifest_ && rendered_ && as_on_disk_) LastManifest::put(std::move(manifest_));
}

IoResult<TrashManager> TrashManager::open(fs::path trash_dir, std::chrono::milliseconds lock_wait) {
  std::error_code error;
  fs::create_directories(trash_dir, error);
  if (error) return Err{IoError::from_errno(error.value())};
  TrashManager trash(std::move(trash_dir), lock_wait);
  if (auto held = trash.lock_and_reload(); !held) return Err{held.error()};
  return trash;
}

IoResult<TrashLock> TrashManager::lock() const {
  return TrashLock::acquire(TrashLock::file_for(trash_dir_), lock_wait_);
}

// The start of every read-modify-write: the lock, then the entries as the
// file holds them now (another process may have changed it since).
IoResult<TrashLock> TrashManager::lock_and_reload() {
  auto held = lock();
  if (!held) return held;
  if (auto loaded = reload(); !loaded) return Err{loaded.error()};
  return held;
}

// Under the lock: makes the entries those the file holds.
IoStatus TrashManager::reload() {
  if (rendered_ && file_holds(manifest_path_, manifest_->text)) {
    as_on_disk_ = true;
    return Ok{};
  }
  if (auto known = LastManifest::take()) {
    if (file_holds(manifest_path_, known->text)) {
      adopt(std::move(known), /*rendered=*/true);
      return Ok{};
    }
    LastManifest::put_back(std::move(known));
  }
  auto text = read_whole_file(manifest_path_);
  if (!text && text.error().kind == IoErrorKind::NotFound) {
    // No process of the library deletes the manifest: one that vanished since
    // this manager read it is written again from its list at the next save
    // rather than forgotten with the photos it lists.
    if (!loaded_) adopt(std::make_unique<trash::RenderedManifest>(), /*rendered=*/false);
    as_on_disk_ = false;
    return Ok{};
  }
  std::optional<std::vector<TrashEntry>> entries;
  if (text) entries = trash::parse_manifest(*text);
  if (!entries) return recover_damaged_manifest(text ? *text : std::string());
  auto manifest = std::make_unique<trash::RenderedManifest>();
  manifest->entries = std::move(*entries);
  adopt(std::move(manifest), /*rendered=*/false);
  return Ok{};
}

void TrashManager::adopt(std::unique_ptr<trash::RenderedManifest> manifest, bool rendered) {
  manifest_ = std::move(manifest);
  rendered_ = rendered;
  as_on_disk_ = rendered;
  loaded_ = true;
}

// Reading a damaged manifest as an empty trash would orphan every photo in the
// folder: the file is kept for a person to look at, and the entries are
// rebuilt from the stored photos and saved in its place.
IoStatus TrashManager::recover_damaged_manifest(const std::string& text) {
  auto kept = keep_damaged_copy(text);
  if (!kept) return Err{kept.error()};
  auto manifest = std::make_unique<trash::RenderedManifest>();
  manifest->entries = trash::rebuild_entries(trash_dir_, text);
  adopt(std::move(manifest), /*rendered=*/false);
  if (auto saved = write_manifest(); !saved) return saved;
  const auto& entries = manifest_->entries;
  const auto unplaced = std::count_if(entries.begin(), entries.end(),
                                      [](const TrashEntry& entry) { return entry.original_path.is_relative(); });
  trash::log_event(trash_dir_, "manifest.json could not be read; kept as " + kept->filename().native() + "; " +
                                   std::to_string(entries.size()) + " entries rebuilt, " + std::to_string(unplaced) +
                                   " of them without their original location");
  return Ok{};
}

// Keeps the damaged manifest under the first free name of
// "manifest.json.damaged", "manifest.json.damaged-2", ...: as a hard link, so
// that the file stays whole even where it could not be read, else as a copy
// of its text.
IoResult<fs::path> TrashManager::keep_damaged_copy(const std::string& text) const {
  constexpr int kMostCopies = 1000;
  for (int copy = 1; copy <= kMostCopies; ++copy) {
    const fs::path aside =
        trash_dir_ / (std::string(kManifestName) + ".damaged" + (copy == 1 ? "" : "-" + std::to_string(copy)));
    if (::link(manifest_path_.c_str(), aside.c_str()) == 0) {
      sync_folder(trash_dir_);
      return aside;
    }
    if (errno == EEXIST) continue;
    auto written = write_new_file_durably(aside, text);
    if (written) return aside;
    if (written.error().kind == IoErrorKind::AlreadyExists) continue;
    ::unlink(aside.c_str());
    return Err{written.error()};
  }
  return Err{IoError::custom(IoErrorKind::AlreadyExists, "too many damaged manifests kept")};
}

void TrashManager::remove_stale_temporary_files() const {
  const auto held = lock();
  if (!held) return;
  remove_stale_temporaries(
      trash_dir_, [](std::string_view target) { return target == kManifestName; }, kAnyTemporaryAge);
}

IoStatus TrashManager::save() {
  const auto held = lock();
  if (!held) return Err{held.error()};
  return write_manifest();
}

// Under the lock.
IoStatus TrashManager::write_manifest() {
  if (auto rendered = render_whole(); !rendered) return rendered;
  as_on_disk_ = false;
  if (auto written = write_file_atomically(manifest_path_, manifest_->text); !written) return written;
  as_on_disk_ = true;
  return Ok{};
}

// Renders the list when its text is stale (parsed from another layout).
IoStatus TrashManager::render_whole() {
  if (rendered_) return Ok{};
  auto rendered = trash::render_manifest_after(nullptr, manifest_->entries);
  if (!rendered) return Err{rendered.error()};
  *manifest_ = std::move(*rendered);
  rendered_ = true;
  as_on_disk_ = false;
  return Ok{};
}

TrashEntry TrashManager::new_entry(const fs::path& photo, fs::path trashed_path, TrashKind kind) const {
  return TrashEntry{unused_entry_id(), photo, std::move(trashed_path), trash::unix_seconds_now(), kind, std::nullopt};
}

// An id no listed entry has: another process makes ids from its own counter.
std::string TrashManager::unused_entry_id() const {
  const std::vector<TrashEntry>& entries = manifest_->entries;
  for (;;) {
    std::string id = trash::new_entry_id();
    if (std::none_of(entries.begin(), entries.end(), [&](const TrashEntry& entry) { return entry.id == id; })) {
      return id;
    }
  }
}

// The entry is rendered into the manifest when it is appended, so a path that
// JSON cannot carry fails here, before anything is written.
IoStatus TrashManager::append(const TrashEntry& entry) {
  if (rendered_) {
    if (auto appended = trash::append_entry(*manifest_, entry); !appended) return appended;
  } else {
    manifest_->entries.push_back(entry);
  }
  as_on_disk_ = false;
  return Ok{};
}

IoStatus TrashManager::append_and_save(const TrashEntry& entry) {
  if (auto appended = append(entry); !appended) return appended;
  auto saved = write_manifest();
  if (!saved) drop_last();
  return saved;
}

// Takes back the entry of a move that failed. If this save fails too, the
// manifest lists an entry whose photo is still in place: nothing is lost, and
// removing the entry later deletes nothing of the photo.
void TrashManager::drop_last_and_save() {
  drop_last();
  (void)write_manifest();
}

void TrashManager::erase(std::size_t index) {
  if (rendered_) {
    trash::erase_entry(*manifest_, index);
  } else {
    manifest_->entries.erase(manifest_->entries.begin() + static_cast<std::ptrdiff_t>(index));
  }
  as_on_disk_ = false;
}

void TrashManager::drop_last() { erase(manifest_->entries.size() - 1); }

IoResult<TrashEntry> TrashManager::soft_delete(const fs::path& photo) {
  const auto held = lock_and_reload();
  if (!held) return Err{held.error()};
  return soft_delete_held(photo);
}

IoResult<TrashEntry> TrashManager::soft_delete_held(const fs::path& photo) {
  if (contains_nul(photo)) return Err{invalid_input("path contains a NUL byte")};
  const auto name = file_name_of(photo);
  if (!name) return Err{invalid_input("path has no file name")};
  struct stat st;
  if (::lstat(photo.c_str(), &st) != 0) return Err{IoError::from_errno(errno)};
  TrashEntry entry = new_entry(photo, {}, TrashKind::tovrin);
  entry.trashed_path = trash_dir_ / (entry.id + "_" + utf8_lossy(*name));
  if (auto saved = append_and_save(entry); !saved) return Err{saved.error()};
  fault::reach("trash.entry_recorded");
  if (auto moved = trash::move_file(photo, entry.trashed_path); !moved) {
    drop_last_and_save();
    return Err{moved.error()};
  }
  return entry;
}

// One photo of a batch on its way into a trash.
struct TrashManager::PlannedMove {
  std::size_t photo = 0;  // its place in the batch
  TrashEntry entry;
  std::optional<system_trash::PlannedSlot> slot;  // where a system-Trash entry goes
  // Why the system Trash refused the photo before it was planned for the
  // trash folder.
  std::optional<std::string> refusal;
  // Why the system Trash refused it after its entry was saved: it then goes to
  // the trash folder on its own.
  std::optional<std::string> system_failure;
  // Why a move into the trash folder failed.
  std::optional<IoError> failure;

  bool moved() const { return !system_failure && !failure; }
};

// A photo bound for the system Trash is recorded before anything of it is
// there, and its .trashinfo written only then: whatever point a kill stops
// at, the trash's entry names every file the move made.
IoResult<TrashDeleteResult> TrashManager::delete_photo(const fs::path& photo, bool prefer_system_trash) {
  auto results = delete_photos({photo}, prefer_system_trash);
  return std::move(results.front());
}

std::vector<IoResult<TrashDeleteResult>> TrashManager::delete_photos(const std::vector<fs::path>& photos,
                                                                     bool prefer_system_trash) {
  const auto held = lock_and_reload();
  if (!held) return std::vector<IoResult<TrashDeleteResult>>(photos.size(), Err{held.error()});
  std::vector<std::optional<IoResult<TrashDeleteResult>>> results(photos.size());
  const std::size_t first_index = manifest_->entries.size();
  std::vector<PlannedMove> moves = plan_moves(photos, prefer_system_trash, results);
  if (!moves.empty()) {
    if (auto saved = write_manifest(); !saved) {
      while (manifest_->entries.size() > first_index) drop_last();
      for (const PlannedMove& move : moves) results[move.photo] = Err{saved.error()};
      moves.clear();
    }
  }
  if (!moves.empty()) fault::reach("trash.batch_recorded");
  claim_slots(moves);
  make_moves(moves);
  // Nothing is lost if this save fails: the manifest then lists entries whose
  // photos are still in place, and removing them deletes nothing of the photos.
  (void)drop_failed(moves, first_index);
  for (PlannedMove& move : moves) {
    if (move.failure) {
      results[move.photo] = Err{std::move(*move.failure)};
    } else if (move.system_failure) {
      auto entry = soft_delete_held(photos[move.photo]);
      results[move.photo] =
          entry ? IoResult<TrashDeleteResult>(TrashDeleteResult{std::move(*entry), std::move(move.system_failure)})
                : Err{entry.error()};
    } else {
      results[move.photo] = TrashDeleteResult{std::move(move.entry), std::move(move.refusal)};
    }
  }
  std::vector<IoResult<TrashDeleteResult>> answered;
  answered.reserve(photos.size());
  for (auto& result : results) answered.push_back(std::move(*result));
  return answered;
}

// Under the lock: a planned move per photo that can go, its entry appended to
// the list (not saved yet); the result of each photo that cannot.
std::vector<TrashManager::PlannedMove> TrashManager::plan_moves(
    const std::vector<fs::path>& photos, bool prefer_system_trash,
    std::vector<std::optional<IoResult<TrashDeleteResult>>>& results) {
  // Each entry is rendered as it is appended, so that a path JSON cannot carry
  // fails its own photo only, not the batch's save.
  (void)render_whole();
  std::vector<PlannedMove> moves;
  moves.reserve(photos.size());
  std::set<fs::path> planned_items = system_items_listed();
  for (std::size_t index = 0; index < photos.size(); ++index) {
    auto move = plan_move(photos[index], prefer_system_trash, planned_items);
    if (move) {
      if (auto appended = append(move->entry); !appended) move = Err{appended.error()};
    }
    if (!move) {
      results[index] = Err{move.error()};
      continue;
    }
    move->photo = index;
    moves.push_back(std::move(*move));
  }
  return moves;
}

// The item names the listed system-Trash entries hold. A move killed after its
// entry was saved and before its .trashinfo was written leaves a name nothing on
// disk claims; until the maintenance clears that entry, no other photo may take
// the name, or the entry would list that photo in place of its own.
std::set<fs::path> TrashManager::system_items_listed() const {
  std::set<fs::path> items;
  for (const TrashEntry& entry : manifest_->entries) {
    if (entry.kind == TrashKind::system) items.insert(entry.trashed_path);
  }
  return items;
}

// The system Trash of the photo's volume when preferred and there is one,
// else (or when it refuses) the trash folder.
IoResult<TrashManager::PlannedMove> TrashManager::plan_move(const fs::path& photo, bool prefer_system_trash,
                                                            std::set<fs::path>& planned_items) const {
  PlannedMove move;
  if (prefer_system_trash && system_trash::volume_has_system_trash(photo)) {
    auto planned = system_trash::plan_slot(photo, planned_items);
    if (planned) {
      move.entry = new_entry(photo, planned->slot.item_path, TrashKind::system);
      if (auto bookmark = system_trash::make_bookmark(photo)) move.entry.bookmark = to_hex(*bookmark);
      planned_items.insert(planned->slot.item_path);
      move.slot = std::move(*planned);
      return move;
    }
    move.refusal = std::move(planned).error();
  }
  if (contains_nul(photo)) return Err{invalid_input("path contains a NUL byte")};
  const auto name = file_name_of(photo);
  if (!name) return Err{invalid_input("path has no file name")};
  struct stat st;
  if (::lstat(photo.c_str(), &st) != 0) return Err{IoError::from_errno(errno)};
  move.entry = new_entry(photo, {}, TrashKind::tovrin);
  move.entry.trashed_path = trash_dir_ / (move.entry.id + "_" + utf8_lossy(*name));
  return move;
}

// Writes the .trashinfo of every system-Trash move, then syncs the file system
// of each info folder once: that flushes the files' contents too, so no
// .trashinfo is left empty by a power cut after its photo moved.
void TrashManager::claim_slots(std::vector<PlannedMove>& moves) const {
  std::set<fs::path> folders;
  for (PlannedMove& move : moves) {
    if (!move.slot) continue;
    if (auto claimed = system_trash::claim_slot(*move.slot, Durability::ContentOnly); !claimed) {
      move.system_failure = std::move(claimed).error();
      continue;
    }
    folders.insert(move.slot->slot.info_path.parent_path());
  }
  for (const fs::path& folder : folders) sync_file_system_of(folder);
}

// Moves every photo whose entry is saved, then syncs each folder they went
// into once.
void TrashManager::make_moves(std::vector<PlannedMove>& moves) const {
  std::set<fs::path> folders;
  for (PlannedMove& move : moves) {
    if (!move.moved()) continue;
    fault::reach("trash.entry_recorded");
    if (move.slot) {
      auto moved = system_trash::move_into_slot(move.entry.original_path, move.slot->slot, Durability::ContentOnly);
      if (!moved) {
        move.system_failure = std::move(moved).error();
        continue;
      }
    } else if (auto moved = trash::move_file(move.entry.original_path, move.entry.trashed_path); !moved) {
      move.failure = moved.error();
      continue;
    }
    folders.insert(move.entry.trashed_path.parent_path());
    fault::reach("trash.moved_before_sync");
  }
  for (const fs::path& folder : folders) sync_folder(folder);
}

// Takes out the entries of the moves that failed (appended from
// `first_index` on, in the order of `moves`) and saves once.
IoStatus TrashManager::drop_failed(const std::vector<PlannedMove>& moves, std::size_t first_index) {
  bool dropped = false;
  for (std::size_t index = moves.size(); index-- > 0;) {
    if (moves[index].moved()) continue;
    erase(first_index + index);
    dropped = true;
  }
  if (!dropped) return Ok{};
  return write_manifest();
}

IoStatus TrashManager::restore(const std::string& id) {
  auto results = restore_all({id});
  return std::move(results.front());
}

std::vector<IoStatus> TrashManager::restore_all(const std::vector<std::string>& ids) {
  const auto held = lock_and_reload();
  if (!held) return std::vector<IoStatus>(ids.size(), Err{held.error()});
  std::vector<IoStatus> results;
  results.reserve(ids.size());
  std::vector<std::size_t> taken_out;
  for (const std::string& id : ids) {
    bool erased = false;
    results.push_back(restore_held(id, erased));
    if (erased) taken_out.push_back(results.size() - 1);
  }
  if (taken_out.empty()) return results;
  fault::reach("trash.restored_before_save");
  if (auto saved = write_manifest(); !saved) {
    for (const std::size_t index : taken_out) results[index] = saved;
  }
  return results;
}

// Under the lock: puts the photo of entry `id` back and takes the entry out
// of the list (`erased`), without saving.
IoStatus TrashManager::restore_held(const std::string& id, bool& erased) {
  std::vector<TrashEntry>& entries = manifest_->entries;
  auto found = find_entry(entries, id);
  if (found == entries.end()) return Ok{};
  if (auto restorable = check_restorable(*found); !restorable) return restorable;
  const auto index = static_cast<std::size_t>(found - entries.begin());
  if (found->kind == TrashKind::system) {
    auto restored = system_trash::restore_from_system_trash(found->trashed_path, bookmark_bytes(found->bookmark),
                                                            found->original_path);
    if (!restored && restored.error().kind != IoErrorKind::NotFound) return restored;
    erase(index);
    erased = true;
    return restored;
  }
  if (auto prepared = system_trash::prepare_destination(found->original_path); !prepared) return prepared;
  if (auto moved = trash::move_file(found->trashed_path, found->original_path); !moved) return moved;
  erase(index);
  erased = true;
  return Ok{};
}

// An entry goes back only to a known place, and an application-trash entry
// only with the file the trash stored for it.
IoStatus TrashManager::check_restorable(const TrashEntry& entry) const {
  if (entry.original_path.is_relative()) return Err{invalid_input("the original location is unknown")};
  if (entry.kind == TrashKind::tovrin && !trash::names_own_stored_file(entry, trash_dir_)) {
    log_refusal("restore", entry);
    return Err{invalid_input("not the file this trash stored for the entry")};
  }
  return Ok{};
}

void TrashManager::log_refusal(const char* action, const TrashEntry& entry) const {
  trash::log_event(trash_dir_, std::string("refused to ") + action + " " + utf8_lossy(entry.trashed_path.native()) +
                                   " for trash entry " + utf8_lossy(entry.id) +
                                   ": not the one file the trash stored for it");
}

IoStatus TrashManager::remove_entries(const std::vector<std::string>& ids) {
  const auto held = lock_and_reload();
  if (!held) return Err{held.error()};
  const std::vector<TrashEntry>& entries = manifest_->entries;
  std::vector<bool> chosen(entries.size(), false);
  for (const std::string& id : ids) {
    for (std::size_t index = 0; index < entries.size(); ++index) {
      if (!chosen[index] && entries[index].id == id) {
        chosen[index] = true;
        break;
      }
    }
  }
  return forget(std::move(chosen));
}

IoStatus TrashManager::empty_trash() {
  const auto held = lock_and_reload();
  if (!held) return Err{held.error()};
  return forget(std::vector<bool>(manifest_->entries.size(), true));
}

// Under the lock. The manifest is saved before any file goes, so that a failed
// save leaves every entry with its file, and a crash leaves at worst an
// unlisted file.
IoStatus TrashManager::forget(std::vector<bool> chosen) {
  keep_refused(chosen);
  std::vector<TrashEntry> kept;
  std::vector<TrashEntry> forgotten;
  for (std::size_t index = 0; index < chosen.size(); ++index) {
    (chosen[index] ? forgotten : kept).push_back(manifest_->entries[index]);
  }
  auto rendered = trash::render_manifest_after(rendered_ ? manifest_.get() : nullptr, std::move(kept));
  if (!rendered) return Err{rendered.error()};
  auto before = std::exchange(manifest_, std::make_unique<trash::RenderedManifest>(std::move(*rendered)));
  const bool before_rendered = std::exchange(rendered_, true);
  const bool before_on_disk = as_on_disk_;
  if (auto saved = write_manifest(); !saved) {
    manifest_ = std::move(before);
    rendered_ = before_rendered;
    as_on_disk_ = before_on_disk;
    return saved;
  }
  for (const TrashEntry& entry : forgotten) delete_forgotten(entry);
  return Ok{};
}

// Takes out of `chosen`, and logs, the application-trash entries whose file is
// not theirs to delete: a path other than the file the trash stored for the
// entry (a damaged or edited manifest, which may name another entry's photo or
// the manifest itself), or a file that an entry staying in the trash owns too.
// Such an entry stays listed; its path is never touched.
void TrashManager::keep_refused(std::vector<bool>& chosen) const {
  const std::vector<TrashEntry>& entries = manifest_->entries;
  const auto owns = [&](const TrashEntry& entry) { return trash::names_own_stored_file(entry, trash_dir_); };
  const auto refuse = [&](std::size_t index) {
    chosen[index] = false;
    log_refusal("delete", entries[index]);
  };
  for (std::size_t index = 0; index < entries.size(); ++index) {
    if (chosen[index] && entries[index].kind == TrashKind::tovrin && !owns(entries[index])) refuse(index);
  }
  std::set<fs::path> staying;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    if (!chosen[index] && owns(entries[index])) staying.insert(entries[index].trashed_path.lexically_normal());
  }
  for (std::size_t index = 0; index < entries.size(); ++index) {
    if (chosen[index] && owns(entries[index]) && staying.contains(entries[index].trashed_path.lexically_normal())) {
      refuse(index);
    }
  }
}

// Deletes what a forgotten entry leaves behind: the stored file of an
// application-trash entry (keep_refused made sure it is the entry's own); of a
// system-Trash entry only a .trashinfo whose photo never arrived.
void TrashManager::delete_forgotten(const TrashEntry& entry) const {
  if (entry.kind == TrashKind::system) {
    system_trash::release_unfilled_slot(entry.trashed_path, entry.original_path);
    return;
  }
  ::unlink(entry.trashed_path.lexically_normal().c_str());
}

}  // namespace tovrin
