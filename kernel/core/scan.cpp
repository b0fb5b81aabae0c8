/*
 * Collects a record for each photo file under a root, or for the root itself when it is a file.
 * iter_photos makes one Walker per call; walk checks the root, walk_folder goes through the tree
 * using list for each folder's entries, and consider_file filters by name before reading a file's
 * status. A folder that cannot be opened or a file whose status cannot be read becomes a record
 * with an error text, and the walk goes on. All records gather in one vector that walk moves out
 * at the end, so a Walker serves a single walk.
 */
#include "core/scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <set>
#include <string_view>
#include <utility>

#include "core/app_data.h"
#include "core/os_error.h"
#include "core/path_parts.h"
#include "core/text_case.h"
#include "core/utf8.h"

namespace tovrin::scan {
namespace {

constexpr std::array<std::string_view, 4> kBundleExtensions = {"photoslibrary", "photolibrary", "aplibrary",
                                                               "migratedphotolibrary"};
constexpr std::array<std::string_view, 4> kSkippedFolderNames = {".trash", ".trashes", "$recycle.bin", ".tovrin_trash"};
constexpr std::array<std::string_view, 9> kRawExtensions = {"nef", "cr2", "cr3", "arw", "dng",
                                                            "rw2", "orf", "pef", "raf"};

using FileId = std::pair<dev_t, ino_t>;

// The text after the last dot of a file name; none when the name has no dot
// or its only dot is the first character.
std::optional<std::string_view> extension_of(std::string_view name) {
  // "a.b.JPG" gives "JPG" and ".jpg" gives none, while "a." gives an empty extension, which is not
  // the same as none.
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return name.substr(dot + 1);
}

bool is_skipped_folder_name(std::string_view name) {
  const std::string lower = ascii_lower(utf8_lossy(name));
  if (std::find(kSkippedFolderNames.begin(), kSkippedFolderNames.end(), lower) != kSkippedFolderNames.end())
    return true;
  // Freedesktop trash folders of other volumes: .Trash-<uid>.
  constexpr std::string_view kPrefix = ".trash-";
  // The length test is needed because all_of holds for an empty range: ".Trash-1000" matches, but
  // a bare ".trash-" does not.
  return lower.size() > kPrefix.size() && lower.starts_with(kPrefix) &&
         std::all_of(lower.begin() + kPrefix.size(), lower.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects `ext` already in lower case, as consider_file passes it; the comparisons are exact.
bool extension_enabled(std::string_view ext, const FormatSwitches& f) {
  auto is = [&](std::initializer_list<std::string_view> set) {
    return std::find(set.begin(), set.end(), ext) != set.end();
  };
  return (f.jpeg && is({"jpg", "jpeg"})) || (f.png && is({"png"})) || (f.heic && is({"heic", "heif"})) ||
         (f.tiff && is({"tif", "tiff"})) || (f.webp && is({"webp"})) || (f.bmp && is({"bmp"})) ||
         (f.raw && std::find(kRawExtensions.begin(), kRawExtensions.end(), ext) != kRawExtensions.end());
}

std::optional<FileId> identity_of(const std::filesystem::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

// Folders the walk never enters wherever they appear: the library's own data
// folder (thumbnails, application trash) and the home trash. Compared by
// identity, so another path to the same folder is caught too.
std::set<FileId> excluded_folders() {
  // A folder that does not exist has no identity and is simply left out of the set.
  std::set<FileId> excluded;
  if (auto root = app_data::data_root())
    if (auto id = identity_of(*root / app_data::kLibraryFolderName)) excluded.insert(*id);
  if (auto trash = app_data::home_trash_dir())
    if (auto id = identity_of(*trash)) excluded.insert(*id);
  return excluded;
}

struct Entry {
  std::string name;
  unsigned char type;  // DT_* of the entry itself (links not followed)
};

class Walker {
 public:
  // With a limit of 1 only the root's own files are taken: a direct subfolder has depth 1, and
  // walk_folder enters a folder only when its depth is below the limit.
  Walker(bool include_subfolders, const FormatSwitches& formats)
      : max_depth_(include_subfolders ? SIZE_MAX : 1), formats_(formats), excluded_(excluded_folders()) {}

  std::vector<FileRecord> walk(const std::filesystem::path& root) {
    struct stat st;
    if (::stat(root.c_str(), &st) != 0) return {};  // a missing root yields nothing
    if (S_ISDIR(st.st_mode)) {
      // The root's own name, also when it is written with a trailing "/".
      if (folder_passes(file_name_of(root).value_or(""), 0)) walk_folder(root.string(), 0);
    } else if (S_ISREG(st.st_mode)) {
      // The stat above followed links, so the record must describe the link's target too.
      consider_file(root.string(), root.filename().string(), /*follow_links=*/true);
    }
    return std::move(records_);
  }

 private:
  // The bundle test starts at depth 1, so a photo library chosen as the root itself is walked;
  // trash names are refused at every depth, the root included.
  bool folder_passes(const std::string& name, size_t depth) const {
    if (depth >= 1 && is_photo_library_bundle(std::filesystem::path(name))) return false;
    return !is_skipped_folder_name(name);
  }

  // Lists a folder's entries; empty when it is excluded or cannot be read, which is recorded.
  std::vector<Entry> list(const std::string& path) {
    std::vector<Entry> entries;
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      record_unreadable_folder(path, errno);
      return entries;
    }
    struct stat st;
    // Identity comes from the open descriptor rather than the path, so the folder checked is the
    // very one that gets listed, even if the path is changed meanwhile.
    if (::fstat(fd, &st) != 0 || excluded_.count({st.st_dev, st.st_ino})) {
      ::close(fd);
      return entries;
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
      // errno is read before close can overwrite it. The descriptor still needs closing here; once
      // fdopendir succeeds, closedir does that.
      record_unreadable_folder(path, errno);
      ::close(fd);
      return entries;
    }
    while (const dirent* e = ::readdir(dir)) {
      std::string_view name = e->d_name;
      if (name == "." || name == "..") continue;
      unsigned char type = e->d_type;
      // Some file systems leave d_type unset; without this lookup their files and folders would
      // match neither branch in walk_folder.
      if (type == DT_UNKNOWN) type = type_at(dirfd(dir), e->d_name);
      entries.push_back({std::string(name), type});
    }
    ::closedir(dir);
    return entries;
  }

  static unsigned char type_at(int dir_fd, const char* name) {
    struct stat st;
    if (::fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return DT_UNKNOWN;
    if (S_ISDIR(st.st_mode)) return DT_DIR;
    if (S_ISREG(st.st_mode)) return DT_REG;
    if (S_ISLNK(st.st_mode)) return DT_LNK;
    return DT_UNKNOWN;
  }

  // Depth-first with an explicit stack: deep trees neither overflow the call
  // stack nor hold one open descriptor per level.
  void walk_folder(const std::string& root, size_t root_depth) {
    struct Frame {
      std::string path;
      size_t depth;
      std::vector<Entry> entries;
      size_t next = 0;
    };
    std::vector<Frame> stack;
    stack.push_back({root, root_depth, list(root)});
    while (!stack.empty()) {
      // This reference points into the stack, and push_back below may move the frames, so it is
      // not used after a push and is fetched anew each round.
      Frame& frame = stack.back();
      if (frame.next == frame.entries.size()) {
        stack.pop_back();
        continue;
      }
      const Entry entry = frame.entries[frame.next++];
      // A root such as "/" already ends in a slash, and a second one would end up in the recorded
      // paths.
      const std::string path = frame.path + (frame.path.ends_with('/') ? "" : "/") + entry.name;
      const size_t depth = frame.depth + 1;
      // Symbolic links match neither branch, so a link back to a parent folder cannot make the
      // walk go round in circles.
      if (entry.type == DT_DIR) {
        if (depth < max_depth_ && folder_passes(entry.name, depth)) {
          std::vector<Entry> children = list(path);
          stack.push_back({path, depth, std::move(children)});
        }
      } else if (entry.type == DT_REG) {
        consider_file(path, entry.name, /*follow_links=*/false);
      }
    }
  }

  void record_unreadable_folder(const std::string& path, int error) {
    FileRecord record;
    record.path = path;
    record.error = os_error_text(error);
    record.is_folder = true;
    records_.push_back(std::move(record));
  }

  void consider_file(const std::string& path, const std::string& name, bool follow_links) {
    const std::string utf8_name = utf8_lossy(name);
    // macOS keeps file metadata in "._" companions on some volumes; "._a.jpg" has a photo's
    // extension but is no picture.
    if (utf8_name.starts_with("._")) return;
    auto raw_extension = extension_of(name);
    if (!raw_extension) return;
    std::string extension = unicode_lower(utf8_lossy(*raw_extension));
    // Names are judged before the status call, so files of other kinds cost no further system
    // call.
    if (!extension_enabled(extension, formats_)) return;

    FileRecord record;
    record.path = path;
    // Must come before the next line, which moves the extension away.
    record.is_raw = std::find(kRawExtensions.begin(), kRawExtensions.end(), extension) != kRawExtensions.end();
    record.extension = std::move(extension);
    struct stat st;
    int rc = follow_links ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (rc == 0) {
      record.size = uint64_t(st.st_size);
      record.device = uint64_t(st.st_dev);
      record.inode = uint64_t(st.st_ino);
      record.version = file_version_of(st);
      // The cast is needed where the clock ticks more coarsely than a nanosecond; version keeps
      // the full precision.
      record.modified =
          std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
              std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    } else {
      // The record is still added, so a file that vanished after its folder was listed is reported
      // rather than dropped.
      record.error = os_error_text(errno);
    }
    records_.push_back(std::move(record));
  }

  const size_t max_depth_;
  const FormatSwitches formats_;
  const std::set<FileId> excluded_;
  std::vector<FileRecord> records_;
};

}  // namespace

std::vector<FileRecord> iter_photos(const std::filesystem::path& root, bool include_subfolders,
                                    const FormatSwitches& formats) {
  return Walker(include_subfolders, formats).walk(root);
}

bool is_photo_library_bundle(const std::filesystem::path& path) {
  // A path with a trailing "/" has an empty filename and so never counts as a bundle; the walker
  // passes bare entry names.
  const std::string name = path.filename().native();
  auto ext = extension_of(name);
  if (!ext || ext->empty() || !is_valid_utf8(*ext)) return false;
  const std::string lower = ascii_lower(std::string(*ext));
  return std::find(kBundleExtensions.begin(), kBundleExtensions.end(), lower) != kBundleExtensions.end();
}

}  // namespace tovrin::scan
