/*
 * Reduces each RGB triple to one grey byte in a single running pass, which relies on rows without
 * padding.
 */
#include "analysis/luma.h"

#include "analysis/pixel_convert.h"

namespace tovrin {

Image to_luma8(const Image& image) {
  const Image rgb = to_rgb8(image);
  Image grey = Image::blank(rgb.width, rgb.height, PixelLayout::Grey8);
  const uint8_t* in = rgb.pixels.data();
  for (uint8_t& out : grey.pixels) {
    // The sum is at most 10000 * 255 = 2550000, so it fits 32 bits and the quotient fits a byte.
    out = uint8_t((2126u * in[0] + 7152u * in[1] + 722u * in[2]) / 10000u);
    in += 3;
  }
  return grey;
}

}  // namespace tovrin
