// The thumbnail file of a photo: the decoded photo scaled to fit inside
// 320 x 320, as a JPEG of quality 80.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "analysis/image.h"

namespace tovrin::thumbnail_writer {

inline constexpr uint32_t THUMBNAIL_SIDE = 320;
inline constexpr int THUMBNAIL_QUALITY = 80;

struct Size {
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const Size&) const = default;
};

// The size that fits inside 320 x 320 with the aspect kept: the longer side
// becomes 320 (also for a smaller image), the shorter one in proportion,
// rounded, at least 1. Zero sides give zero.
Size fitted_size(uint32_t width, uint32_t height);

// The JPEG bytes of the thumbnail of `image` (any layout): box-averaged down
// or interpolated up to fitted_size, written as 8-bit grey for grey layouts
// and 8-bit RGB otherwise (alpha dropped, deeper samples reduced to 8 bits),
// quality 80. Nothing when the image is empty or the encoder fails. Pure.
std::optional<std::vector<uint8_t>> render_thumbnail(const Image& image);

// render_thumbnail from the image already scaled to fitted_size with
// box_thumbnail; `source_layout` is the layout of the photo it was scaled from.
std::optional<std::vector<uint8_t>> render_scaled_thumbnail(const Image& scaled, PixelLayout source_layout);

// Whether anything (file, folder, link) is at `path`.
bool anything_at(const std::filesystem::path& path);

// Writes the JPEG bytes to `path` as write_thumbnail_if_missing does, without
// looking whether anything is there first; into the thread's ThumbnailBatch
// when one is open (thumbnail_batch.h). Returns true when written.
bool write_thumbnail_file(const std::vector<uint8_t>& jpeg, const std::filesystem::path& path);

// Writes the thumbnail of `image` to `path` unless anything is already there.
// The JPEG goes to a temporary file beside `path`, is flushed and renamed into
// place, so a crash never leaves a truncated thumbnail under the real name.
// Failures (no folder, no permission, full disk, encoder error) leave no file
// and are not reported: the thumbnail is an extra. Returns true when written.
// Thread-safe; two writers of the same path leave one complete file.
bool write_thumbnail_if_missing(const Image& image, const std::filesystem::path& path);

}  // namespace tovrin::thumbnail_writer
