/*
 * Checks the screenshot score that a thumb, its metadata and its file name add up to, and the
 * strip reading beneath it. Noise thumbs, with flat bars painted on where a case wants them, go
 * through classify_screenshot_from_thumb, and score, reasons and verdict are compared. Two further
 * tests feed strip_is_ui_like hand-made pixels and compare uniform_strip_signal with the image's
 * own bytes.
 */
#include "analysis/classify.h"

#include <gtest/gtest.h>

#include "support/test_images.h"

namespace tovrin {
namespace {

using classify::RgbPixel;

// The reasons are compared as whole strings and in order: name, then ratio, then bars. A change of
// wording in the classifier must be repeated here.
constexpr const char* kNameReason = "filename matches screenshot pattern";
constexpr const char* kRatioReason = "phone-screen aspect ratio and no camera-capture EXIF fields";
constexpr const char* kBarsReason = "near-uniform, near-neutral top AND bottom strip (status/nav bar)";

// A 128 x 128 thumb of noise, optionally with flat grey status and navigation bars.
Image thumb(bool top_bar, bool bottom_bar) {
  // Noise is far from uniform, so an unpainted strip cannot pass for a bar by accident.
  Image image = testing::noise_image(128, 128, PixelLayout::Rgb8);
  // Fills rows first up to but not including end, at 128 pixels of 3 bytes each. Equal bytes make
  // every painted pixel a neutral grey.
  auto paint = [&](uint32_t first, uint32_t end) {
    std::fill(image.pixels.begin() + first * 128 * 3, image.pixels.begin() + end * 128 * 3, uint8_t(240));
  };
  if (top_bar) paint(0, 6);
  if (bottom_bar) paint(122, 128);
  return image;
}

PhotoMetadata metadata(uint32_t width, uint32_t height, bool camera) {
  PhotoMetadata m;
  m.width = width;
  m.height = height;
  m.has_camera_exif = camera;
  return m;
}

TEST(Screenshot, ScoresNameRatioAndBars) {
  struct Case {
    const char* name;
    Image thumb;
    PhotoMetadata metadata;
    std::string file_name;
    float score;
    std::vector<std::string> reasons;
  };
  // The name adds 0.7, the ratio 0.35 and the pair of bars 0.25. Ratio and bars make 0.6; all
  // three would make 1.3 and are capped at 1.0. One bar alone adds nothing.
  const Case cases[] = {
      {"name alone",
       thumb(false, false),
       metadata(4032, 3024, true),
       "Screenshot 2024-05-01 at 10.11.12.png",
       0.7f,
       {kNameReason}},
      {"name lower-cased first", thumb(false, false), metadata(0, 0, false), "IMG_screenShot.JPG", 0.7f, {kNameReason}},
      {"other spellings", thumb(false, false), metadata(0, 0, false), "Screen-Shot 3.png", 0.7f, {kNameReason}},
      {"plain photo", thumb(false, false), metadata(4032, 3024, false), "IMG_1234.JPG", 0.0f, {}},
      {"ratio alone", thumb(false, false), metadata(1170, 2532, false), "IMG_1.PNG", 0.35f, {kRatioReason}},
      {"ratio and bars",
       thumb(true, true),
       metadata(1170, 2532, false),
       "IMG_1.PNG",
       0.6f,
       {kRatioReason, kBarsReason}},
      {"camera fields cancel the ratio",
       thumb(true, true),
       metadata(1170, 2532, true),
       "IMG_1.PNG",
       0.25f,
       {kBarsReason}},
      {"no size skips the ratio", thumb(false, false), metadata(0, 2532, false), "IMG_1.PNG", 0.0f, {}},
      {"9:16 landscape", thumb(false, false), metadata(1920, 1080, false), "a.png", 0.35f, {kRatioReason}},
      {"top bar only", thumb(true, false), metadata(1170, 2532, false), "a.png", 0.35f, {kRatioReason}},
      {"bottom bar only", thumb(false, true), metadata(1170, 2532, false), "a.png", 0.35f, {kRatioReason}},
      {"everything, capped",
       thumb(true, true),
       metadata(1080, 2400, false),
       "screen_shot.png",
       1.0f,
       {kNameReason, kRatioReason, kBarsReason}},
  };
  for (const Case& c : cases) {
    const ScreenshotSignal signal = classify::classify_screenshot_from_thumb(c.thumb, c.metadata, c.file_name);
    EXPECT_FLOAT_EQ(signal.score, c.score) << c.name;
    EXPECT_EQ(signal.reasons, c.reasons) << c.name;
    // A name match alone reaches 0.5, and so do ratio and bars together at 0.6, but neither the
    // ratio (0.35) nor the bars (0.25) do so alone.
    EXPECT_EQ(signal.is_screenshot, c.score >= 0.5f) << c.name;
  }
}

TEST(Screenshot, StripTestNeedsUniformAndNeutralPixels) {
  std::vector<RgbPixel> black_with_white(768, RgbPixel{0, 0, 0});
  black_with_white[300] = {255, 255, 255};  // deviation about 9.2
  std::vector<RgbPixel> gently_varying;
  // Values run from 200 to 204 with blue 3 higher, so small variation and a slight tint must still
  // pass.
  for (int i = 0; i < 768; ++i) {
    const uint8_t v = uint8_t(200 + i % 5);
    gently_varying.push_back({v, v, uint8_t(v + 3)});
  }
  // Perfectly uniform, so only the neutrality test can turn it down: its channels spread over 255.
  const std::vector<RgbPixel> saturated(768, RgbPixel{255, 0, 0});
  const std::vector<RgbPixel> tinted(768, RgbPixel{100, 124, 100});  // spread 24
  EXPECT_FALSE(classify::strip_is_ui_like(black_with_white));
  EXPECT_TRUE(classify::strip_is_ui_like(gently_varying));
  EXPECT_FALSE(classify::strip_is_ui_like(saturated));
  EXPECT_TRUE(classify::strip_is_ui_like(tinted));
  EXPECT_FALSE(classify::strip_is_ui_like({}));
}

TEST(Screenshot, StripSignalReadsRowsInOrder) {
  const Image image = testing::noise_image(128, 128, PixelLayout::Rgb8);
  const std::vector<RgbPixel> strip = classify::uniform_strip_signal(image, 122, 128);
  ASSERT_EQ(strip.size(), 768u);
  // Byte offset of row 123. The strip starts at row 122, so its pixel 128 is the first one of the
  // second row.
  const size_t row_123 = 123 * 128 * 3;
  EXPECT_EQ(strip[128], (RgbPixel{image.pixels[row_123], image.pixels[row_123 + 1], image.pixels[row_123 + 2]}));
  const size_t last = image.pixels.size() - 3;
  EXPECT_EQ(strip.back(), (RgbPixel{image.pixels[last], image.pixels[last + 1], image.pixels[last + 2]}));

  // A thumb smaller than required is read only where it has pixels.
  const Image small = testing::noise_image(100, 50, PixelLayout::Rgb8);
  // Six rows of 100 pixels. The image has only 50 rows, so the bottom strip below, from row 122,
  // comes back empty.
  EXPECT_EQ(classify::uniform_strip_signal(small, 0, 6).size(), 600u);
  EXPECT_TRUE(classify::uniform_strip_signal(small, 122, 128).empty());
  EXPECT_FALSE(classify::classify_screenshot_from_thumb(small, PhotoMetadata{}, "a.png").is_screenshot);
}

}  // namespace
}  // namespace tovrin
