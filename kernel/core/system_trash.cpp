/*
 * Moves photos into the Trash and back, where each trashed item is a pair: the file under "files"
 * and a text file under "info" that records its original path and deletion date. The information
 * file is written first and acts as the claim on a name; the photo is then renamed in without
 * replacing anything. A caller either reserves and moves in one go, or plans slots for several
 * photos, claims each one and then moves it. A move that fails gives up its claim, and a restore
 * removes the information file only after the photo is back.
 */
#include "core/system_trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string_view>

#include "core/atomic_file.h"
#include "core/file_move.h"
#include "core/path_parts.h"
#include "core/system_trash_location.h"
#include "core/trash_info_file.h"
#include "core/unique_fd.h"

namespace tovrin::system_trash {

namespace {

namespace fs = std::filesystem;

// A name is tried with counters up to this before the Trash counts as full.
constexpr int kMaxNameAttempts = 10000;

// Network file systems and FUSE: moving into a Trash there is slow, may
// cross to another machine, or the file system may not keep the Trash at all.
bool is_remote_or_fuse(unsigned long type) {
  switch (type) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE
    case 0x73757245:  // Coda
    case 0x5346414F:  // AFS
    case 0x00C36400:  // Ceph
    case 0x564C:      // NCP
    case 0x01021997:  // 9P
      return true;
    // An unlisted type counts as local, so volume_has_system_trash accepts file systems this list
    // doesn't know.
    default:
      return false;
  }
}

std::string failure_text(const char* what, const IoError& error) { return std::string(what) + ": " + error.display(); }

// The path the .trashinfo records: absolute in the home trash, relative to the
// volume's top folder elsewhere, as the freedesktop.org Trash standard prefers.
IoResult<std::string> recorded_path(const fs::path& photo, const std::string& name, const TrashLocation& location) {
  std::error_code error;
  // Only the folder is resolved through symbolic links. The name is appended afterwards, so a
  // photo that is itself a link is recorded under its own path, not its target's.
  const fs::path folder = fs::canonical(fs::absolute(photo, error).parent_path(), error);
  if (error) return Err{IoError::from_errno(error.value())};
  const fs::path full = folder / name;
  if (location.is_home) return full.native();
  // With topdir /mnt/usb, the photo /mnt/usb/trip/a.jpg is recorded as trip/a.jpg, which holds
  // wherever the volume is mounted next.
  return full.lexically_relative(location.topdir).native();
}

// The first attempt keeps the name; later ones put the counter before the last extension. On
// attempt 2, "a.jpg" becomes "a.2.jpg", "a.tar.gz" becomes "a.tar.2.gz" and "a" becomes "a.2".
std::string candidate_name(const std::string& name, int attempt) {
  if (attempt == 1) return name;
  const fs::path as_path(name);
  return as_path.stem().native() + "." + std::to_string(attempt) + as_path.extension().native();
}

// Uses lstat so that a dangling symbolic link still counts as occupying its name.
bool exists_no_follow(const fs::path& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The first candidate name whose item and .trashinfo are both free.
Result<TrashSlot, std::string> first_free_name(const TrashLocation& location, const std::string& name,
                                               const std::set<fs::path>& planned_items) {
  for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
    const std::string candidate = candidate_name(name, attempt);
    TrashSlot slot{location.folder / "files" / candidate, location.folder / "info" / (candidate + ".trashinfo")};
    // Nothing is created here, so names handed out earlier in the same plan are not on disk yet;
    // planned_items keeps two photos called "a.jpg" from getting the same slot. The result is only
    // a forecast, and the name can be taken before claim_slot runs.
    if (!planned_items.contains(slot.item_path) && !exists_no_follow(slot.info_path) &&
        !exists_no_follow(slot.item_path)) {
      return slot;
    }
  }
  return Err{std::string("no free name in the trash for ") + name};
}

// Claims by creating the information file, moving to the next counter while a name is taken.
// Unlike first_free_name, it holds the name on disk when it returns.
Result<TrashSlot, std::string> claim_free_name(const TrashLocation& location, const std::string& name,
                                               const std::string& info_text) {
  for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
    const std::string candidate = candidate_name(name, attempt);
    TrashSlot slot{location.folder / "files" / candidate, location.folder / "info" / (candidate + ".trashinfo")};
    auto written = write_new_file_durably(slot.info_path, info_text);
    // The existing file belongs to another item, so it must not reach the unlink below.
    if (!written && written.error().kind == IoErrorKind::AlreadyExists) continue;
    // Two cases give the claim up: the write failed and may have left a partial file, which ends
    // the search, or an item without information already sits under "files", which only moves on
    // to the next name.
    if (!written || exists_no_follow(slot.item_path)) {
      ::unlink(slot.info_path.c_str());
      if (!written) return Err{failure_text("cannot write the trash information", written.error())};
      continue;
    }
    sync_folder(slot.info_path.parent_path());
    return slot;
  }
  return Err{std::string("no free name in the trash for ") + name};
}

// Maps ".../files/a.jpg" to ".../info/a.jpg.trashinfo". A path whose parent isn't named "files"
// gives none, so callers never unlink anything for a path outside that layout.
std::optional<fs::path> info_path_for(const fs::path& trashed_path) {
  const fs::path files = trashed_path.parent_path();
  if (files.filename() != "files") return std::nullopt;
  return files.parent_path() / "info" / (trashed_path.filename().native() + ".trashinfo");
}

bool exists_following_links(const fs::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool is_folder(const fs::path& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void remove_info_of(const fs::path& trashed_path) {
  if (auto info = info_path_for(trashed_path)) ::unlink(info->c_str());
}

constexpr std::size_t kBookmarkSize = 24;  // inode, size, modification time: 8 bytes each

// Writes the lowest byte first whatever the machine's byte order: 0x0102 becomes 02 01 followed by
// six zero bytes.
void put_le64(std::vector<uint8_t>& out, uint64_t value) {
  for (int byte = 0; byte < 8; ++byte) out.push_back(static_cast<uint8_t>(value >> (8 * byte)));
}

// A rename within a file system keeps all three values, so a bookmark made before the move still
// matches the item in the Trash. The modification time counts in whole seconds.
std::vector<uint8_t> bookmark_of(const struct stat& st) {
  std::vector<uint8_t> bookmark;
  bookmark.reserve(kBookmarkSize);
  put_le64(bookmark, static_cast<uint64_t>(st.st_ino));
  put_le64(bookmark, static_cast<uint64_t>(st.st_size));
  put_le64(bookmark, static_cast<uint64_t>(st.st_mtim.tv_sec));
  return bookmark;
}

// True when a usable bookmark names another file than the one at `item`.
bool names_another_file(const std::optional<std::vector<uint8_t>>& bookmark, const fs::path& item) {
  // A missing bookmark or one of another length proves nothing, so the restore goes ahead as if
  // the file matched.
  if (!bookmark || bookmark->size() != kBookmarkSize) return false;
  struct stat st;
  return ::lstat(item.c_str(), &st) == 0 && bookmark_of(st) != *bookmark;
}

}  // namespace

bool volume_has_system_trash(const fs::path& path) {
  if (contains_nul(path)) return false;
  // Two queries are needed: statvfs supplies the read-only flag and statfs the file system type. A
  // failure of either counts as having no Trash.
  struct statvfs mount;
  if (::statvfs(path.c_str(), &mount) != 0 || (mount.f_flag & ST_RDONLY)) return false;
  struct statfs volume;
  if (::statfs(path.c_str(), &volume) != 0) return false;
  return !is_remote_or_fuse(static_cast<unsigned long>(volume.f_type));
}

namespace {

// Where the photo's Trash is, under which name it goes, and the .trashinfo
// text to write for it.
struct SlotBasis {
  TrashLocation location;
  std::string name;
  // Carries the time at which the basis was made, so a planned slot records when it was planned,
  // not when the photo moved.
  std::string info_text;
};

// Shared by reserving, planning and releasing, so all three derive the same location and text for
// a photo. The NUL check comes first because system calls would stop reading the path at that
// byte.
Result<SlotBasis, std::string> slot_basis(const fs::path& photo) {
  if (contains_nul(photo)) return Err{std::string("path contains a NUL byte")};
  const auto name = file_name_of(photo);
  if (!name) return Err{std::string("path has no file name")};
  auto location = locate_trash_for(photo);
  if (!location) return Err{failure_text("no usable trash on this volume", location.error())};
  auto recorded = recorded_path(photo, *name, *location);
  if (!recorded) return Err{failure_text("cannot resolve the photo's folder", recorded.error())};
  return SlotBasis{std::move(*location), *name, trash_info_text(*recorded, std::time(nullptr))};
}

// The text of a .trashinfo file; empty when it cannot be read or is far
// longer than any this library writes.
std::string read_info_file(const fs::path& info) {
  constexpr std::size_t kLongest = 64 * 1024;
  UniqueFd fd(::open(info.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!fd.valid()) return {};
  // One byte more than the limit, so that a file of exactly 64 KiB is accepted while a longer one
  // fills the extra byte and is rejected.
  std::string text(kLongest + 1, '\0');
  std::size_t filled = 0;
  while (filled < text.size()) {
    const ssize_t got = ::read(fd.get(), text.data() + filled, text.size() - filled);
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {};
    filled += static_cast<std::size_t>(got);
  }
  if (filled > kLongest) return {};
  text.resize(filled);
  return text;
}

// True when `text` is the .trashinfo `expected` stands for, written at any
// moment: the same header and path, then a date of the same length.
bool is_info_of(const std::string& text, const std::string& expected) {
  constexpr std::string_view kDateKey = "DeletionDate=";
  const std::size_t date = expected.find(kDateKey);
  const std::size_t fixed = date + kDateKey.size();
  // The npos test has to come first: without the key, `fixed` has wrapped round and means nothing.
  // The date's characters are not compared, only the total length and the closing newline.
  return date != std::string::npos && text.size() == expected.size() &&
         text.compare(0, fixed, expected, 0, fixed) == 0 && text.back() == '\n';
}

}  // namespace

Result<TrashSlot, std::string> reserve_slot(const fs::path& photo) {
  auto basis = slot_basis(photo);
  if (!basis) return Err{std::move(basis).error()};
  return claim_free_name(basis->location, basis->name, basis->info_text);
}

Result<PlannedSlot, std::string> plan_slot(const fs::path& photo, const std::set<fs::path>& planned_items) {
  auto basis = slot_basis(photo);
  if (!basis) return Err{std::move(basis).error()};
  auto slot = first_free_name(basis->location, basis->name, planned_items);
  if (!slot) return Err{std::move(slot).error()};
  return PlannedSlot{std::move(*slot), std::move(basis->info_text)};
}

// Claims exactly the planned name and tries no other. If the name was taken since planning, the
// caller gets the error.
Status<std::string> claim_slot(const PlannedSlot& planned, Durability durability) {
  const bool durable = durability == Durability::Durable;
  auto written = durable ? write_new_file_durably(planned.slot.info_path, planned.info_text)
                         : write_new_file_for_later_sync(planned.slot.info_path, planned.info_text);
  if (!written) {
    // On AlreadyExists the file is another item's information and must stay; after other failures
    // it can only be a partial file of this call.
    if (written.error().kind != IoErrorKind::AlreadyExists) ::unlink(planned.slot.info_path.c_str());
    return Err{failure_text("cannot write the trash information", written.error())};
  }
  if (durable) sync_folder(planned.slot.info_path.parent_path());
  return Ok{};
}

// Removes an information file whose photo never arrived. It acts only when the item is absent, the
// original is still in place and the text matches what this photo would get, so another photo's
// record under the same name is kept.
void release_unfilled_slot(const fs::path& trashed_path, const fs::path& original_path) {
  const auto info = info_path_for(trashed_path);
  if (!info || contains_nul(trashed_path) || contains_nul(original_path) || exists_no_follow(trashed_path) ||
      !exists_no_follow(original_path) || !exists_no_follow(*info)) {
    return;
  }
  auto basis = slot_basis(original_path);
  if (basis && is_info_of(read_info_file(*info), basis->info_text)) ::unlink(info->c_str());
}

// Expects a slot already claimed. On failure, including an item that appeared at the target
// meanwhile, the claim is released and the photo stays where it was.
Status<std::string> move_into_slot(const fs::path& photo, const TrashSlot& slot, Durability durability) {
  auto moved = rename_no_replace(photo, slot.item_path);
  if (!moved) {
    release_slot(slot);
    return Err{failure_text("cannot move the photo into the trash", moved.error())};
  }
  if (durability == Durability::Durable) sync_folder(slot.item_path.parent_path());
  return Ok{};
}

void release_slot(const TrashSlot& slot) { ::unlink(slot.info_path.c_str()); }

Result<fs::path, std::string> move_to_system_trash(const fs::path& photo) {
  auto slot = reserve_slot(photo);
  if (!slot) return Err{std::move(slot).error()};
  if (auto moved = move_into_slot(photo, *slot); !moved) return Err{std::move(moved).error()};
  return slot->item_path;
}

std::optional<std::vector<uint8_t>> make_bookmark(const fs::path& photo) {
  struct stat st;
  if (contains_nul(photo) || ::lstat(photo.c_str(), &st) != 0) return std::nullopt;
  return bookmark_of(st);
}

IoStatus restore_from_system_trash(const fs::path& trashed_path, const std::optional<std::vector<uint8_t>>& bookmark,
                                   const fs::path& original_path) {
  const IoError gone = IoError::custom(IoErrorKind::NotFound, "no longer in the Trash");
  if (!exists_following_links(trashed_path)) {
    // A missing "files" folder is taken as an absent drive, and the information file is left
    // alone. If the folder is there, the item itself is gone and its leftover information is
    // removed.
    if (!is_folder(trashed_path.parent_path())) {
      return Err{IoError::custom(IoErrorKind::NotConnected, "the drive isn't connected")};
    }
    remove_info_of(trashed_path);
    return Err{gone};
  }
  // Checked before anything changes: another file now using this name keeps both its place and its
  // information.
  if (names_another_file(bookmark, trashed_path)) return Err{gone};
  if (auto prepared = prepare_destination(original_path); !prepared) return prepared;
  // Still refuses to replace a file that appeared at the original path after prepare_destination
  // looked. The information file survives a failed move, so the item stays complete in the Trash.
  if (auto moved = rename_no_replace(trashed_path, original_path); !moved) return moved;
  remove_info_of(trashed_path);
  return Ok{};
}

IoStatus prepare_destination(const fs::path& original_path) {
  if (contains_nul(original_path)) {
    return Err{IoError::custom(IoErrorKind::InvalidInput, "path contains a NUL byte")};
  }
  if (exists_following_links(original_path)) {
    return Err{IoError::custom(IoErrorKind::AlreadyExists, "a file is already at the original location")};
  }
  if (!original_path.has_parent_path()) return Ok{};
  std::error_code error;
  // Folders deleted since the photo was trashed are made again; ones that already exist are no
  // error.
  fs::create_directories(original_path.parent_path(), error);
  if (error) return Err{IoError::from_errno(error.value())};
  return Ok{};
}

}  // namespace tovrin::system_trash
