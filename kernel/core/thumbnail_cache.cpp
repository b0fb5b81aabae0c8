/*
 * Derives a thumbnail's file name by hashing the photo's path, size, modification time and the
 * format version, so a change in any of them leads to another file. Names are also recognised by
 * their form alone, without looking at the photo or the disk.
 */
#include "core/thumbnail_cache.h"

#include <blake3.h>

#include <array>
#include <string>

#include "core/hex.h"
#include "core/utf8.h"

namespace tovrin::thumbnail_cache {

std::filesystem::path cache_path_for(const std::filesystem::path& thumbnails_dir,
                                     const std::filesystem::path& photo_path, int64_t size, int64_t mtime) {
  const std::string key = utf8_lossy(photo_path.native()) + "|" + std::to_string(size) + "|" + std::to_string(mtime) +
                          "|v" + std::to_string(THUMBNAIL_FORMAT_VERSION);
  blake3_hasher hasher;
  blake3_hasher_init(&hasher);
  blake3_hasher_update(&hasher, key.data(), key.size());
  std::array<uint8_t, BLAKE3_OUT_LEN> digest;
  blake3_hasher_finalize(&hasher, digest.data(), digest.size());
  return thumbnails_dir / (to_hex(digest) + ".jpg");
}

bool is_thumbnail_file_name(std::string_view file_name) {
  constexpr std::string_view kExtension = ".jpg";
  constexpr size_t kDigits = 2 * BLAKE3_OUT_LEN;
  // With the length fixed at 68 and the ending checked, the first non-hexadecimal character must
  // be the dot at index 64; an upper-case digit would stop the search earlier.
  return file_name.size() == kDigits + kExtension.size() && file_name.ends_with(kExtension) &&
         file_name.find_first_not_of("0123456789abcdef") == kDigits;
}

}  // namespace tovrin::thumbnail_cache
