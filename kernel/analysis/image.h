// Image: a decoded image as the decoders hand it over, in whatever pixel layout
// the format decodes to. Later steps convert as they need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tovrin {

enum class PixelLayout : uint8_t {
  Grey8,
  GreyAlpha8,
  Rgb8,
  Rgba8,
  Grey16,
  GreyAlpha16,
  Rgb16,
  Rgba16,
  Rgb32F,
  Rgba32F,
};

// Channels per pixel of a layout (1 to 4).
int channel_count(PixelLayout layout);
// Bytes of one channel value: 1, 2 (native-endian uint16) or 4 (float).
int bytes_per_channel(PixelLayout layout);
inline int bytes_per_pixel(PixelLayout layout) { return channel_count(layout) * bytes_per_channel(layout); }

// Pixels are stored row by row, top row first, without padding:
// pixels.size() == width * height * bytes_per_pixel(layout).
struct Image {
  uint32_t width = 0;
  uint32_t height = 0;
  PixelLayout layout = PixelLayout::Rgb8;
  std::vector<uint8_t> pixels;

  size_t row_bytes() const { return size_t(width) * bytes_per_pixel(layout); }
  bool empty() const { return width == 0 || height == 0; }

  // An image of the given size and layout with every byte 0.
  static Image blank(uint32_t width, uint32_t height, PixelLayout layout);
};

// Receives an image row by row, top to bottom, from a decoder that does not
// hold the whole frame. Used by one thread at a time.
class ImageRowSink {
 public:
  virtual ~ImageRowSink() = default;
  // Called before the first row, with the image's size and layout. Called
  // again, the image starts over: the rows given so far are forgotten.
  virtual void begin(uint32_t width, uint32_t height, PixelLayout layout) = 0;
  // Each row in order: width × bytes_per_pixel(layout) bytes, borrowed for the call.
  virtual void add_row(const uint8_t* row) = 0;
  // Where the sink would copy the next row, if anywhere: a decoder may write
  // the row there before passing it to add_row, which then copies nothing.
  virtual uint8_t* next_row_place() { return nullptr; }
};

// Hands `image` to `sink`: begin, then every row.
void feed_rows(const Image& image, ImageRowSink& sink);

}  // namespace tovrin
