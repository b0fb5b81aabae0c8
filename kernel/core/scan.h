// The photo walk: lists the photo files under one scan root.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/file_version.h"

namespace tovrin::scan {

// One photo file found by the walk, or a folder it could not open.
struct FileRecord {
  std::filesystem::path path;  // the root joined with the names below it
  std::string extension;       // UTF-8 (lossy), lower-cased
  // Present only when the file's metadata could not be read; then modified is
  // the epoch, size 0 and is_dataless false.
  std::optional<std::string> error;
  std::chrono::system_clock::time_point modified{};
  uint64_t size = 0;
  // The file's device and inode, from the same status call; inode 0 when unknown.
  uint64_t device = 0;
  uint64_t inode = 0;
  // The version of the file the stored analysis must match to be reused, from
  // the same status call; all zero when the metadata could not be read.
  FileVersion version;
  bool is_raw = false;
  bool is_dataless = false;  // cloud placeholders do not exist on Linux: always false
  // A folder the walk could not open (error says why); nothing below it was listed.
  bool is_folder = false;
};

// The seven format switches, in the order of the scan options.
struct FormatSwitches {
  bool jpeg = true;
  bool png = true;
  bool heic = true;
  bool tiff = true;
  bool webp = true;
  bool bmp = true;
  bool raw = true;
};

// Every photo file below `root` (depth-first, folders in listing order), or
// only its direct entries when `include_subfolders` is false. Links below the
// root are neither taken nor entered; a root that is a link is resolved.
// Photo-library bundles, trash folders and the library's own data folder are
// not entered. Never fails: a folder that cannot be opened is reported as a
// record with is_folder and error set, and walked no further.
std::vector<FileRecord> iter_photos(const std::filesystem::path& root, bool include_subfolders,
                                    const FormatSwitches& formats);

// The path's extension is one of the photo-library bundle extensions (ASCII case ignored).
bool is_photo_library_bundle(const std::filesystem::path& path);

}  // namespace tovrin::scan
