#include "core/system_trash_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/app_data.h"

namespace tovrin::system_trash {

namespace {

namespace fs = std::filesystem;

IoError last_os_error() { return IoError::from_errno(errno); }

// The device of `path` or, when it does not exist yet, of its nearest
// existing ancestor (where it will be created).
std::optional<dev_t> device_of_future(fs::path path) {
  for (;;) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return st.st_dev;
    if (!path.has_relative_path()) return std::nullopt;
    path = path.parent_path();
  }
}

// Creates `folder` with mode 0700 if missing, then checks that it is a real
// folder (not a link) owned by us.
IoStatus ensure_private_folder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return Err{last_os_error()};
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0) return Err{last_os_error()};
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    return Err{IoError::custom(IoErrorKind::Other, "the trash folder " + folder.native() + " is not a private folder")};
  }
  return Ok{};
}

IoStatus ensure_trash_folders(const fs::path& folder) {
  if (auto made = ensure_private_folder(folder); !made) return made;
  if (auto made = ensure_private_folder(folder / "files"); !made) return made;
  return ensure_private_folder(folder / "info");
}

IoResult<TrashLocation> home_location(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder.parent_path(), error);
  if (error) return Err{IoError::from_errno(error.value())};
  if (auto made = ensure_trash_folders(folder); !made) return Err{made.error()};
  return TrashLocation{folder, "/", true};
}

// $topdir/.Trash counts only as a real folder with the sticky bit set, so
// that no other user can plant a link or remove our folder in it.
bool is_shared_trash(const fs::path& shared) {
  struct stat st;
  return ::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX);
}

IoResult<TrashLocation> topdir_location(const fs::path& topdir) {
  const std::string uid = std::to_string(::getuid());
  const fs::path shared = topdir / ".Trash";
  if (is_shared_trash(shared) && ensure_trash_folders(shared / uid)) {
    return TrashLocation{shared / uid, topdir, false};
  }
  const fs::path own = topdir / (".Trash-" + uid);
  if (auto made = ensure_trash_folders(own); !made) return Err{made.error()};
  return TrashLocation{own, topdir, false};
}

}  // namespace

fs::path mount_point_of(const fs::path& folder) {
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) return folder;
  fs::path current = folder;
  while (current.has_relative_path()) {
    const fs::path parent = current.parent_path();
    struct stat up;
    if (::stat(parent.c_str(), &up) != 0 || up.st_dev != st.st_dev) break;
    current = parent;
  }
  return current;
}

IoResult<TrashLocation> locate_trash_for(const fs::path& photo) {
  struct stat st;
  if (::lstat(photo.c_str(), &st) != 0) return Err{last_os_error()};
  const auto home = app_data::home_trash_dir();
  if (home && device_of_future(*home) == st.st_dev) return home_location(*home);
  std::error_code error;
  const fs::path folder = fs::canonical(fs::absolute(photo, error).parent_path(), error);
  if (error) return Err{IoError::from_errno(error.value())};
  return topdir_location(mount_point_of(folder));
}

}  // namespace tovrin::system_trash
