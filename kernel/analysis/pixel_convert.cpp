/*
 * Converts pixels to 8-bit RGB or RGBA and strips alpha from single rows. Whole images go through
 * convert, which reads each channel as 8 bits whatever its stored type; drop_alpha instead keeps
 * the channel type and copies bytes. Both rely on alpha being the last channel of a pixel.
 */
#include "analysis/pixel_convert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tovrin {
namespace {

// Reads channel `c` of pixel `i` as an 8-bit value.
uint8_t channel_u8(const Image& image, size_t i, int c) {
  const int channels = channel_count(image.layout);
  const size_t index = i * channels + c;
  switch (bytes_per_channel(image.layout)) {
    case 1:
      return image.pixels[index];
    case 2: {
      // Pixels are stored as bytes, so the wider value is copied out, not read through a cast
      // pointer that might be misaligned.
      uint16_t v;
      std::memcpy(&v, &image.pixels[index * 2], 2);
      // Scales with rounding to the nearest: 65535 gives 255, and 32768 gives (8355840 + 32767) /
      // 65535, which is 128. The largest sum, 16744192, fits 32 bits.
      return uint8_t((uint32_t(v) * 255 + 32767) / 65535);
    }
    default: {
      float v;
      std::memcpy(&v, &image.pixels[index * 4], 4);
      // Written as a negation because each comparison with NaN is false. Values outside 0 to 1 are
      // clamped before lround, so the result fits a byte; 0.5 gives 127.5, rounded to 128.
      if (!(v > 0.0f)) return 0;  // also NaN
      if (v >= 1.0f) return 255;
      return uint8_t(std::lround(v * 255.0f));
    }
  }
}

bool is_grey(PixelLayout layout) { return channel_count(layout) <= 2; }
// Layouts have 1 to 4 channels, and the even counts, 2 and 4, are those with alpha.
bool has_alpha(PixelLayout layout) { return channel_count(layout) % 2 == 0; }

Image convert(const Image& image, bool with_alpha) {
  const PixelLayout target = with_alpha ? PixelLayout::Rgba8 : PixelLayout::Rgb8;
  if (image.layout == target) return image;
  Image out = Image::blank(image.width, image.height, target);
  const size_t count = size_t(image.width) * image.height;
  const int out_channels = with_alpha ? 4 : 3;
  const bool grey = is_grey(image.layout);
  const int alpha_channel = channel_count(image.layout) - 1;
  for (size_t i = 0; i < count; ++i) {
    uint8_t* px = &out.pixels[i * out_channels];
    // A grey source has its single value repeated in red, green and blue.
    for (int c = 0; c < 3; ++c) px[c] = channel_u8(image, i, grey ? 0 : c);
    // A source without alpha becomes fully opaque.
    if (with_alpha) px[3] = has_alpha(image.layout) ? channel_u8(image, i, alpha_channel) : 255;
  }
  return out;
}

}  // namespace

Image to_rgb8(const Image& image) { return convert(image, false); }
Image to_rgba8(const Image& image) { return convert(image, true); }

PixelLayout without_alpha(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::GreyAlpha8:
      return PixelLayout::Grey8;
    case PixelLayout::Rgba8:
      return PixelLayout::Rgb8;
    case PixelLayout::GreyAlpha16:
      return PixelLayout::Grey16;
    case PixelLayout::Rgba16:
      return PixelLayout::Rgb16;
    case PixelLayout::Rgba32F:
      return PixelLayout::Rgb32F;
    default:
      // Returned unchanged, which lets a caller detect alpha by comparing the result with its
      // input, as PhotoRenderingsBuilder::begin does.
      return layout;
  }
}

// Copies the leading bytes of each pixel and steps over its alpha. The output needs room for
// `width` pixels of the reduced layout and must not overlap the row, as memcpy requires.
void drop_alpha(const uint8_t* row, uint32_t width, PixelLayout layout, uint8_t* out) {
  if (layout == PixelLayout::Rgba8) {  // the common case, in a loop the compiler can unroll
    for (uint32_t x = 0; x < width; ++x, row += 4, out += 3) std::memcpy(out, row, 3);
    return;
  }
  const size_t in_bytes = size_t(bytes_per_pixel(layout));
  const size_t out_bytes = size_t(bytes_per_pixel(without_alpha(layout)));
  // For GreyAlpha16 this reads 4 bytes per pixel and writes the first 2.
  for (uint32_t x = 0; x < width; ++x, row += in_bytes, out += out_bytes) std::memcpy(out, row, out_bytes);
}

}  // namespace tovrin
