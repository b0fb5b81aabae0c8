// Conversions between the pixel layouts of Image.
#pragma once

#include "analysis/image.h"

namespace tovrin {

// 8-bit RGB: alpha dropped, grey repeated in the three channels, 16-bit values
// scaled to 8 bits (rounded), floats clamped to [0, 1] and scaled (rounded).
// An Rgb8 input is copied unchanged.
Image to_rgb8(const Image& image);

// 8-bit RGBA: as to_rgb8, with the alpha kept (scaled the same way) or 255
// where the input has none.
Image to_rgba8(const Image& image);

// The layout without its alpha channel; a layout without one is returned as is.
PixelLayout without_alpha(PixelLayout layout);

// Copies `width` pixels of `layout` from `row` to `out` without their alpha
// channel (out holds width × bytes_per_pixel(without_alpha(layout)) bytes).
void drop_alpha(const uint8_t* row, uint32_t width, PixelLayout layout, uint8_t* out);

}  // namespace tovrin
