// Which freedesktop.org Trash folder serves a given photo, created on demand
// with the checks the freedesktop.org Trash standard asks for.
#pragma once

#include <filesystem>
#include <optional>

#include "core/io_error.h"

namespace tovrin::system_trash {

struct TrashLocation {
  std::filesystem::path folder;  // holds files/ and info/ (both exist)
  std::filesystem::path topdir;  // the volume's mount point; "/" for the home trash
  bool is_home = false;          // .trashinfo paths are absolute in the home trash
};

// The Trash for `photo` (which must exist): the home trash
// (app_data::home_trash_dir) when the photo lies on the same device as it; else $topdir/.Trash/$uid when
// $topdir/.Trash is a real sticky folder, else $topdir/.Trash-$uid. Missing
// folders are made with mode 0700. A Trash folder that is a symbolic link or
// belongs to another user is refused.
IoResult<TrashLocation> locate_trash_for(const std::filesystem::path& photo);

// The mount point of the volume holding the folder `folder` (an absolute,
// canonical path): its highest ancestor on the same device.
std::filesystem::path mount_point_of(const std::filesystem::path& folder);

}  // namespace tovrin::system_trash
