/*
 * Checks pixel conversions on images of one or two pixels, small enough to write the expected
 * bytes by hand. The first test turns each sample image into both 8-bit colour forms and compares
 * layout and bytes. The second works on raw rows instead, removing the alpha channel at the
 * source's own depth and watching for writes beyond the output.
 */
#include "analysis/pixel_convert.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tovrin {
namespace {

// Copies the channels as raw bytes in native order. T has to match the layout's channel type and
// the list its channel count, as nothing here checks either.
template <typename T>
Image one_pixel(PixelLayout layout, std::initializer_list<T> channels) {
  Image image = Image::blank(1, 1, layout);
  std::memcpy(image.pixels.data(), std::data(channels), channels.size() * sizeof(T));
  return image;
}

TEST(PixelConvert, EveryLayoutToRgb8AndRgba8) {
  struct Case {
    const char* name;
    Image input;
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> rgba;
  };
  // 16-bit values shrink by 257: 65535 gives 255, 257 gives 1, 32896 gives 128. Floats are clamped
  // to 0..1 and rounded, so 0.5 * 255 = 127.5 gives 128. Layouts without alpha become opaque, and
  // dropping alpha leaves the colours unblended, even at alpha 0.
  const Case cases[] = {
      {"grey8", one_pixel<uint8_t>(PixelLayout::Grey8, {7}), {7, 7, 7}, {7, 7, 7, 255}},
      {"grey-alpha8", one_pixel<uint8_t>(PixelLayout::GreyAlpha8, {9, 100}), {9, 9, 9}, {9, 9, 9, 100}},
      {"rgb8", one_pixel<uint8_t>(PixelLayout::Rgb8, {1, 2, 3}), {1, 2, 3}, {1, 2, 3, 255}},
      {"rgba8", one_pixel<uint8_t>(PixelLayout::Rgba8, {1, 2, 3, 4}), {1, 2, 3}, {1, 2, 3, 4}},
      {"rgb16", one_pixel<uint16_t>(PixelLayout::Rgb16, {0, 65535, 257}), {0, 255, 1}, {0, 255, 1, 255}},
      {"grey-alpha16", one_pixel<uint16_t>(PixelLayout::GreyAlpha16, {32896, 0}), {128, 128, 128}, {128, 128, 128, 0}},
      {"rgba32f", one_pixel<float>(PixelLayout::Rgba32F, {-1.0f, 0.5f, 2.0f, 1.0f}), {0, 128, 255}, {0, 128, 255, 255}},
  };
  for (const Case& c : cases) {
    Image rgb = to_rgb8(c.input);
    EXPECT_EQ(rgb.layout, PixelLayout::Rgb8) << c.name;
    EXPECT_EQ(rgb.pixels, c.rgb) << c.name;
    Image rgba = to_rgba8(c.input);
    EXPECT_EQ(rgba.layout, PixelLayout::Rgba8) << c.name;
    EXPECT_EQ(rgba.pixels, c.rgba) << c.name;
  }
}

TEST(PixelConvert, DropAlphaKeepsTheOtherChannelsOfEveryPixel) {
  struct Case {
    const char* name;
    PixelLayout layout;
    PixelLayout without;
    std::vector<uint8_t> row;  // two pixels
    std::vector<uint8_t> expected;
  };
  // Two pixels of four channels: 2 * 4 * 2 = 16 bytes and 2 * 4 * 4 = 32. Every byte within a row
  // is different, so a shifted or swapped one shows.
  std::vector<uint8_t> rgba16(16), rgba32f(32);
  for (size_t i = 0; i < rgba16.size(); ++i) rgba16[i] = uint8_t(i + 1);
  for (size_t i = 0; i < rgba32f.size(); ++i) rgba32f[i] = uint8_t(100 + i);
  // Keeps the first `kept` bytes of every `pixel` bytes. With 8 and 6, the 16-byte row 1..16
  // becomes 1..6, 9..14. The row must hold whole pixels.
  auto without_bytes = [](const std::vector<uint8_t>& row, size_t pixel, size_t kept) {
    std::vector<uint8_t> out;
    for (size_t p = 0; p < row.size(); p += pixel) out.insert(out.end(), row.begin() + p, row.begin() + p + kept);
    return out;
  };
  const Case cases[] = {
      {"rgba8", PixelLayout::Rgba8, PixelLayout::Rgb8, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 5, 6, 7}},
      {"grey-alpha8", PixelLayout::GreyAlpha8, PixelLayout::Grey8, {9, 100, 10, 200}, {9, 10}},
      {"rgba16", PixelLayout::Rgba16, PixelLayout::Rgb16, rgba16, without_bytes(rgba16, 8, 6)},
      {"grey-alpha16", PixelLayout::GreyAlpha16, PixelLayout::Grey16, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 5, 6}},
      {"rgba32f", PixelLayout::Rgba32F, PixelLayout::Rgb32F, rgba32f, without_bytes(rgba32f, 16, 12)},
      {"rgb8 has none", PixelLayout::Rgb8, PixelLayout::Rgb8, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
      {"grey16 has none", PixelLayout::Grey16, PixelLayout::Grey16, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(without_alpha(c.layout), c.without);
    // One byte more than the result needs, as a guard that must still be 0xEE afterwards.
    std::vector<uint8_t> out(c.expected.size() + 1, 0xEE);
    // The 2 counts pixels, not bytes; the output must already have its full size.
    drop_alpha(c.row.data(), 2, c.layout, out.data());
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end() - 1), c.expected);
    EXPECT_EQ(out.back(), 0xEE) << "wrote past the row";
  }
}

}  // namespace
}  // namespace tovrin
