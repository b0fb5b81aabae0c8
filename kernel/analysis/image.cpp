/*
 * Gives the byte arithmetic of the pixel layouts and, resting on it, creates zeroed images and
 * replays stored ones into a row sink.
 */
#include "analysis/image.h"

namespace tovrin {

int channel_count(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Grey8:
    case PixelLayout::Grey16:
      return 1;
    case PixelLayout::GreyAlpha8:
    case PixelLayout::GreyAlpha16:
      return 2;
    case PixelLayout::Rgb8:
    case PixelLayout::Rgb16:
    case PixelLayout::Rgb32F:
      return 3;
    case PixelLayout::Rgba8:
    case PixelLayout::Rgba16:
    case PixelLayout::Rgba32F:
      return 4;
  }
  // Reached only by a value outside the enumeration; without a default case, compilers can warn
  // when a new layout is left out.
  return 0;
}

int bytes_per_channel(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Grey8:
    case PixelLayout::GreyAlpha8:
    case PixelLayout::Rgb8:
    case PixelLayout::Rgba8:
      return 1;
    case PixelLayout::Grey16:
    case PixelLayout::GreyAlpha16:
    case PixelLayout::Rgb16:
    case PixelLayout::Rgba16:
      return 2;
    case PixelLayout::Rgb32F:
    case PixelLayout::Rgba32F:
      return 4;
  }
  return 0;
}

void feed_rows(const Image& image, ImageRowSink& sink) {
  sink.begin(image.width, image.height, image.layout);
  const size_t row_bytes = image.row_bytes();
  // Rows are packed, so an Rgb8 image 4 pixels wide has row 2 at byte 24.
  for (uint32_t y = 0; y < image.height; ++y) sink.add_row(image.pixels.data() + size_t(y) * row_bytes);
}

Image Image::blank(uint32_t width, uint32_t height, PixelLayout layout) {
  Image image;
  image.width = width;
  image.height = height;
  image.layout = layout;
  // Widening width first keeps the product out of 32 bits, where 70000 x 70000 would wrap.
  image.pixels.assign(size_t(width) * height * bytes_per_pixel(layout), 0);
  return image;
}

}  // namespace tovrin
