#include "analysis/pixel_convert.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tovrin {
namespace {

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

}  // namespace
}  // namespace tovrin
