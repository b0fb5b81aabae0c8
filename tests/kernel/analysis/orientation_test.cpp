#include "analysis/orientation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tovrin {
namespace {

// A 3 x 2 image whose pixels are the letters a..f (every byte of a pixel
// holds its letter), in a layout of the given pixel size.
Image letters(PixelLayout layout) {
  Image image = Image::blank(3, 2, layout);
  const int bpp = bytes_per_pixel(layout);
  for (int i = 0; i < 6; ++i) std::memset(&image.pixels[i * bpp], 'a' + i, bpp);
  return image;
}

// The image's pixels as letters, rows separated by "/".
std::string spelled(const Image& image) {
  const int bpp = bytes_per_pixel(image.layout);
  std::string out;
  for (uint32_t y = 0; y < image.height; ++y) {
    if (y > 0) out += '/';
    for (uint32_t x = 0; x < image.width; ++x) {
      const size_t at = (size_t(y) * image.width + x) * bpp;
      for (int k = 1; k < bpp; ++k) EXPECT_EQ(image.pixels[at + k], image.pixels[at]);
      out += char(image.pixels[at]);
    }
  }
  return out;
}

TEST(ApplyOrientation, EveryCodeOnEveryPixelSize) {
  const std::pair<uint16_t, const char*> table[] = {
      {1, "abc/def"},  {2, "cba/fed"},  {3, "fed/cba"}, {4, "def/abc"}, {5, "ad/be/cf"},    {6, "da/eb/fc"},
      {7, "fc/eb/da"}, {8, "cf/be/ad"}, {0, "abc/def"}, {9, "abc/def"}, {65535, "abc/def"},
  };
  for (PixelLayout layout : {PixelLayout::Grey8, PixelLayout::GreyAlpha8, PixelLayout::Rgb8, PixelLayout::Rgba8,
                             PixelLayout::Rgb16, PixelLayout::Rgba16, PixelLayout::Rgb32F, PixelLayout::Rgba32F}) {
    for (const auto& [code, expected] : table) {
      SCOPED_TRACE(std::to_string(code) + " at " + std::to_string(bytes_per_pixel(layout)) + " bytes");
      const Image turned = decode::apply_orientation(letters(layout), code);
      EXPECT_EQ(spelled(turned), expected);
      EXPECT_EQ(turned.layout, layout);
      EXPECT_EQ(turned.pixels.size(), size_t(6 * bytes_per_pixel(layout)));
    }
  }
}

// The pixel of `src` that lands at (x, y) of the result, straight from the
// table: turns are clockwise, mirrors come after the turn.
uint8_t reference_at(const Image& src, uint16_t code, uint32_t x, uint32_t y) {
  const uint32_t w = src.width, h = src.height;
  uint32_t sx = x, sy = y;
  switch (code) {
    case 2:
      sx = w - 1 - x;
      break;
    case 3:
      sx = w - 1 - x;
      sy = h - 1 - y;
      break;
    case 4:
      sy = h - 1 - y;
      break;
    case 5:
      sx = y;
      sy = x;
      break;  // 90°, then mirrored
    case 6:
      sx = y;
      sy = h - 1 - x;
      break;  // 90°
    case 7:
      sx = w - 1 - y;
      sy = h - 1 - x;
      break;  // 270°, then mirrored
    case 8:
      sx = w - 1 - y;
      sy = x;
      break;  // 270°
    default:
      break;
  }
  return src.pixels[size_t(sy) * w + sx];
}

// Sizes that cross the tiles the quarter turns work in, and their edges.
TEST(ApplyOrientation, LargeImagesMatchTheTable) {
  for (auto [w, h] : {std::pair{131u, 67u}, std::pair{64u, 129u}, std::pair{1u, 200u}}) {
    Image src = Image::blank(w, h, PixelLayout::Grey8);
    for (size_t i = 0; i < src.pixels.size(); ++i) src.pixels[i] = uint8_t(i * 131 + i / 7);
    for (uint16_t code = 1; code <= 8; ++code) {
      SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " code " + std::to_string(code));
      const Image out = decode::apply_orientation(src, code);
      const bool swaps = code >= 5;
      ASSERT_EQ(out.width, swaps ? h : w);
      ASSERT_EQ(out.height, swaps ? w : h);
      size_t wrong = 0;
      for (uint32_t y = 0; y < out.height; ++y) {
        for (uint32_t x = 0; x < out.width; ++x) {
          wrong += out.pixels[size_t(y) * out.width + x] != reference_at(src, code, x, y);
        }
      }
      EXPECT_EQ(wrong, 0u);
    }
  }
}

TEST(ApplyOrientation, EmptyImagesPassThrough) {
  Image empty = Image::blank(0, 5, PixelLayout::Rgb8);
  const Image out = decode::apply_orientation(empty, 6);
  EXPECT_EQ(out.width, 0u);
  EXPECT_EQ(out.height, 5u);
}

}  // namespace
}  // namespace tovrin
