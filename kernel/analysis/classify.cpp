#include "analysis/classify.h"

#include <algorithm>
#include <cmath>

namespace tovrin::classify {
namespace {

constexpr uint32_t kStripRows = 6;

// ASCII lower-casing matches these patterns exactly as full Unicode
// lower-casing would: the only other characters that lower-case to ASCII
// letters are the Kelvin sign and dotted capital I (to "k" and "i" plus a
// combining dot), and no pattern holds a "k" or an "i".
bool file_name_looks_like_screenshot(std::string_view file_name) {
  std::string lower(file_name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  for (std::string_view pattern : {"screenshot", "screen shot", "screen_shot", "screen-shot"}) {
    if (lower.find(pattern) != std::string::npos) return true;
  }
  return false;
}

// Portrait phone screens: 9:16, 6:13 and 9:20 (short side over long side).
bool has_phone_screen_ratio(uint32_t width, uint32_t height) {
  const float ratio = float(std::min(width, height)) / float(std::max(width, height));
  for (float phone : {0.5625f, 0.46153846f, 0.45f}) {
    if (std::fabs(ratio - phone) < 0.02f) return true;
  }
  return false;
}

}  // namespace

ScreenshotSignal classify_screenshot_from_thumb(const Image& thumb, const PhotoMetadata& metadata,
                                                std::string_view file_name) {
  ScreenshotSignal signal;
  if (file_name_looks_like_screenshot(file_name)) {
    signal.reasons.emplace_back("filename matches screenshot pattern");
    signal.score = 0.7f;
  }
  if (metadata.width != 0 && metadata.height != 0 && has_phone_screen_ratio(metadata.width, metadata.height) &&
      !metadata.has_camera_exif) {
    signal.reasons.emplace_back("phone-screen aspect ratio and no camera-capture EXIF fields");
    signal.score += 0.35f;
  }
  // The bottom band is looked at only when the top one passed.
  if (strip_is_ui_like(uniform_strip_signal(thumb, 0, kStripRows)) &&
      strip_is_ui_like(uniform_strip_signal(thumb, THUMB_SIDE - kStripRows, THUMB_SIDE))) {
    signal.reasons.emplace_back("near-uniform, near-neutral top AND bottom strip (status/nav bar)");
    signal.score += 0.25f;
  }
  signal.score = std::min(signal.score, 1.0f);
  signal.is_screenshot = signal.score >= 0.5f;
  return signal;
}

bool strip_is_ui_like(std::span<const RgbPixel> pixels) {
  if (pixels.empty()) return false;
  const float n = float(pixels.size());
  auto brightness = [](const RgbPixel& p) { return float(p[0] + p[1] + p[2]) / 3.0f; };
  float sum = 0.0f;
  for (const RgbPixel& p : pixels) sum += brightness(p);
  const float mean = sum / n;
  float squares = 0.0f;
  for (const RgbPixel& p : pixels) {
    const float d = brightness(p) - mean;
    squares += d * d;
  }
  if (std::sqrt(squares / n) >= 8.0f) return false;
  float spread = 0.0f;
  for (const RgbPixel& p : pixels) {
    spread += float(std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}));
  }
  return spread / n < 25.0f;
}

std::vector<RgbPixel> uniform_strip_signal(const Image& thumb, uint32_t first_row, uint32_t end_row) {
  // A thumb smaller than required gives the rows and columns it has, never
  // a read past its pixels.
  const uint32_t columns = std::min(THUMB_SIDE, thumb.width);
  end_row = std::min(end_row, thumb.height);
  std::vector<RgbPixel> pixels;
  if (first_row >= end_row || thumb.layout != PixelLayout::Rgb8) return pixels;
  pixels.reserve(size_t(end_row - first_row) * columns);
  for (uint32_t y = first_row; y < end_row; ++y) {
    const uint8_t* row = thumb.pixels.data() + size_t(y) * thumb.row_bytes();
    for (uint32_t x = 0; x < columns; ++x) pixels.push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
  }
  return pixels;
}

}  // namespace tovrin::classify
