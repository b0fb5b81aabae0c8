#include "core/trash_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>
#include <string_view>
#include <utility>

#include "core/atomic_file.h"
#include "core/fault_point.h"
#include "core/file_move.h"
#include "core/hex.h"
#include "core/path_parts.h"
#include "core/stale_temporaries.h"
#include "core/system_trash.h"
#include "core/trash_entry_id.h"
#include "core/trash_manifest.h"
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

// The folder without a trailing separator, for comparing parents.
fs::path folder_form(const fs::path& folder) {
  fs::path normal = folder.lexically_normal();
  if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal;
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
class LastManifest {
 public:
  // The manifest, taken out; null when there is none.
  static std::unique_ptr<trash::RenderedManifest> take() {
    const std::lock_guard lock(mutex_);
    return std::move(manifest_);
  }
  static void put(std::unique_ptr<trash::RenderedManifest> manifest) {
    const std::lock_guard lock(mutex_);
    manifest_ = std::move(manifest);
  }
  // Puts back a manifest taken for another file, unless a newer one came meanwhile.
  static void put_back(std::unique_ptr<trash::RenderedManifest> manifest) {
    const std::lock_guard lock(mutex_);
    if (!manifest_) manifest_ = std::move(manifest);
  }

 private:
  static inline std::mutex mutex_;
  static inline std::unique_ptr<trash::RenderedManifest> manifest_;
};

std::vector<TrashEntry>::iterator find_entry(std::vector<TrashEntry>& entries, const std::string& id) {
  return std::find_if(entries.begin(), entries.end(), [&](const TrashEntry& e) { return e.id == id; });
}

}  // namespace

TrashManager::TrashManager(fs::path trash_dir, std::unique_ptr<trash::RenderedManifest> manifest, bool rendered,
                           bool set_aside)
    : trash_dir_(std::move(trash_dir)),
      manifest_path_(trash_dir_ / kManifestName),
      manifest_(std::move(manifest)),
      rendered_(rendered),
      as_on_disk_(rendered),
      set_aside_before_save_(set_aside) {}

TrashManager::~TrashManager() {
  if (manifest_ && rendered_ && as_on_disk_) LastManifest::put(std::move(manifest_));
}

IoResult<TrashManager> TrashManager::open(fs::path trash_dir) {
  std::error_code error;
  fs::create_directories(trash_dir, error);
  if (error) return Err{IoError::from_errno(error.value())};
  const auto unrendered = [&](std::vector<TrashEntry> entries, bool set_aside) {
    auto manifest = std::make_unique<trash::RenderedManifest>();
    manifest->entries = std::move(entries);
    return TrashManager(std::move(trash_dir), std::move(manifest), /*rendered=*/false, set_aside);
  };
  if (auto known = LastManifest::take()) {
    if (file_holds(trash_dir / kManifestName, known->text)) {
      return TrashManager(std::move(trash_dir), std::move(known), /*rendered=*/true, /*set_aside=*/false);
    }
    LastManifest::put_back(std::move(known));
  }
  auto text = read_whole_file(trash_dir / kManifestName);
  if (!text) return unrendered({}, /*set_aside=*/text.error().kind != IoErrorKind::NotFound);
  auto entries = trash::parse_manifest(*text);
  if (!entries) return unrendered({}, /*set_aside=*/true);
  return unrendered(std::move(*entries), /*set_aside=*/false);
}

void TrashManager::remove_stale_temporary_files() const {
  remove_stale_temporaries(trash_dir_, [](std::string_view target) { return target == kManifestName; });
}

IoStatus TrashManager::save() {
  if (!rendered_) {
    auto rendered = trash::render_manifest_after(nullptr, manifest_->entries);
    if (!rendered) return Err{rendered.error()};
    *manifest_ = std::move(*rendered);
    rendered_ = true;
  }
  as_on_disk_ = false;
  if (set_aside_before_save_) {
    if (auto kept = set_aside_unreadable_manifest(); !kept) return kept;
    set_aside_before_save_ = false;
  }
  if (auto written = write_file_atomically(manifest_path_, manifest_->text); !written) return written;
  as_on_disk_ = true;
  return Ok{};
}

// The entries an unreadable manifest lists would be lost with it while their
// files stay in the trash folder; keep it under a new name for a person (or a
// later version) to recover them.
IoStatus TrashManager::set_aside_unreadable_manifest() {
  const fs::path aside = trash_dir_ / (std::string(kManifestName) + ".unreadable-" + trash::new_entry_id());
  auto moved = rename_no_replace(manifest_path_, aside);
  if (!moved && moved.error().kind != IoErrorKind::NotFound) return moved;
  return Ok{};
}

TrashEntry TrashManager::new_entry(const fs::path& photo, fs::path trashed_path, TrashKind kind) const {
  return TrashEntry{trash::new_entry_id(),     photo, std::move(trashed_path),
                    trash::unix_seconds_now(), kind,  std::nullopt};
}

// The entry is rendered into the manifest when it is appended, so a path that
// JSON cannot carry fails here, before anything is written.
IoStatus TrashManager::append_and_save(const TrashEntry& entry) {
  if (rendered_) {
    if (auto appended = trash::append_entry(*manifest_, entry); !appended) return appended;
  } else {
    manifest_->entries.push_back(entry);
  }
  as_on_disk_ = false;
  auto saved = save();
  if (!saved) drop_last();
  return saved;
}

// Takes back the entry of a move that failed. If this save fails too, the
// manifest lists an entry whose photo is still in place: nothing is lost, and
// removing the entry later deletes nothing of the photo.
void TrashManager::drop_last_and_save() {
  drop_last();
  (void)save();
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

IoResult<TrashDeleteResult> TrashManager::delete_photo(const fs::path& photo, bool prefer_system_trash) {
  auto to_application_trash = [&](std::optional<std::string> refusal) -> IoResult<TrashDeleteResult> {
    auto entry = soft_delete(photo);
    if (!entry) return Err{entry.error()};
    return TrashDeleteResult{std::move(*entry), std::move(refusal)};
  };
  if (!prefer_system_trash || !system_trash::volume_has_system_trash(photo)) {
    return to_application_trash(std::nullopt);
  }
  auto slot = system_trash::reserve_slot(photo);
  if (!slot) return to_application_trash(std::move(slot).error());
  TrashEntry entry = new_entry(photo, slot->item_path, TrashKind::system);
  if (auto bookmark = system_trash::make_bookmark(photo)) entry.bookmark = to_hex(*bookmark);
  if (auto saved = append_and_save(entry); !saved) {
    system_trash::release_slot(*slot);
    return Err{saved.error()};
  }
  fault::reach("trash.entry_recorded");
  if (auto moved = system_trash::move_into_slot(photo, *slot); !moved) {
    drop_last_and_save();
    return to_application_trash(std::move(moved).error());
  }
  return TrashDeleteResult{std::move(entry), std::nullopt};
}

IoStatus TrashManager::restore(const std::string& id) {
  std::vector<TrashEntry>& entries = manifest_->entries;
  auto found = find_entry(entries, id);
  if (found == entries.end()) return Ok{};
  const auto index = static_cast<std::size_t>(found - entries.begin());
  if (found->kind == TrashKind::system) {
    auto restored = system_trash::restore_from_system_trash(found->trashed_path, bookmark_bytes(found->bookmark),
                                                            found->original_path);
    if (!restored && restored.error().kind != IoErrorKind::NotFound) return restored;
    erase(index);
    auto saved = save();
    if (!saved) return saved;
    return restored;
  }
  if (auto prepared = system_trash::prepare_destination(found->original_path); !prepared) return prepared;
  if (auto moved = trash::move_file(found->trashed_path, found->original_path); !moved) return moved;
  erase(index);
  return save();
}

IoStatus TrashManager::remove_entries(const std::vector<std::string>& ids) {
  std::vector<TrashEntry> kept = manifest_->entries;
  std::vector<TrashEntry> forgotten;
  for (const std::string& id : ids) {
    auto found = find_entry(kept, id);
    if (found == kept.end()) continue;
    forgotten.push_back(std::move(*found));
    kept.erase(found);
  }
  return forget_and_delete(std::move(kept), std::move(forgotten));
}

IoStatus TrashManager::empty_trash() { return forget_and_delete({}, manifest_->entries); }

// The manifest is saved before any file goes, so that a failed save leaves
// every entry with its file, and a crash leaves at worst an unlisted file.
IoStatus TrashManager::forget_and_delete(std::vector<TrashEntry> kept, std::vector<TrashEntry> forgotten) {
  auto rendered = trash::render_manifest_after(rendered_ ? manifest_.get() : nullptr, std::move(kept));
  if (!rendered) return Err{rendered.error()};
  auto before = std::exchange(manifest_, std::make_unique<trash::RenderedManifest>(std::move(*rendered)));
  const bool before_rendered = std::exchange(rendered_, true);
  const bool before_on_disk = as_on_disk_;
  if (auto saved = save(); !saved) {
    manifest_ = std::move(before);
    rendered_ = before_rendered;
    as_on_disk_ = before_on_disk;
    return saved;
  }
  for (const TrashEntry& entry : forgotten) delete_trashed_file(entry);
  return Ok{};
}

// Only files directly inside the trash folder are ours to delete: a damaged or
// edited manifest must not make the trash delete a file elsewhere.
void TrashManager::delete_trashed_file(const TrashEntry& entry) const {
  if (entry.kind != TrashKind::tovrin || contains_nul(entry.trashed_path)) return;
  const fs::path file = entry.trashed_path.lexically_normal();
  if (!file.has_filename() || folder_form(file.parent_path()) != folder_form(trash_dir_)) return;
  ::unlink(file.c_str());
}

}  // namespace tovrin
