// The name of a photo version's thumbnail file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace tovrin::thumbnail_cache {

// Bumped whenever thumbnails are rendered differently, so old files are not reused.
inline constexpr int THUMBNAIL_FORMAT_VERSION = 2;

// `thumbnails_dir` joined with the BLAKE3 hex digest of
// "<path as UTF-8>|<size>|<mtime>|v<version>" and ".jpg". Pure: touches no file.
std::filesystem::path cache_path_for(const std::filesystem::path& thumbnails_dir,
                                     const std::filesystem::path& photo_path, int64_t size, int64_t mtime);

// True when `file_name` has the form of a thumbnail's file name: 64 lower-case
// hexadecimal digits and ".jpg".
bool is_thumbnail_file_name(std::string_view file_name);

}  // namespace tovrin::thumbnail_cache
