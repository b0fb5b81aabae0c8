// Whether a photo is a screenshot: from its file name, its aspect ratio and
// the look of the top and bottom bands of its 128 × 128 thumb.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/image.h"
#include "analysis/photo_metadata.h"

namespace tovrin {

struct ScreenshotSignal {
  std::vector<std::string> reasons;  // one fixed text per test passed, in test order
  float score = 0.0f;                // sum of the passed tests' weights, at most 1.0
  bool is_screenshot = false;        // score >= 0.5

  bool operator==(const ScreenshotSignal&) const = default;
};

namespace classify {

using RgbPixel = std::array<uint8_t, 3>;

// The thumb's side; the pipeline always passes a thumb of exactly this size.
inline constexpr uint32_t THUMB_SIDE = 128;

// Scores `thumb` (8-bit RGB, at least 128 × 128) with the file name, the
// aspect ratio of metadata.width × metadata.height with metadata.has_camera_exif,
// and the status and navigation bars (rows 0-5 and 122-127). Pure.
ScreenshotSignal classify_screenshot_from_thumb(const Image& thumb, const PhotoMetadata& metadata,
                                                std::string_view file_name);

// True when the pixels form a near-uniform (brightness deviation below 8),
// near-neutral (mean channel spread below 25) band; false for no pixels.
bool strip_is_ui_like(std::span<const RgbPixel> pixels);

// The RGB pixels of rows first_row to end_row - 1 of the thumb, columns 0 to
// 127, row by row, left to right. Rows and columns the thumb lacks are left
// out; a thumb that is not Rgb8 gives no pixels.
std::vector<RgbPixel> uniform_strip_signal(const Image& thumb, uint32_t first_row, uint32_t end_row);

}  // namespace classify
}  // namespace tovrin
