#include "analysis/orientation.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "analysis/frame_storage.h"

namespace tovrin::decode {
namespace {

// Every orientation as an optional transpose (x <-> y, which swaps width and
// height) followed by optional mirrors of the resulting axes: 5 is the
// transpose itself, 6 the transpose mirrored left-right (a quarter turn), ...
struct Mapping {
  bool swaps;
  bool mirror_x, mirror_y;
};

Mapping mapping_for(uint16_t orientation) {
  switch (orientation) {
    case 2:
      return {false, true, false};
    case 3:
      return {false, true, true};
    case 4:
      return {false, false, true};
    case 5:
      return {true, false, false};
    case 6:
      return {true, true, false};
    case 7:
      return {true, true, true};
    case 8:
      return {true, false, true};
    default:
      return {false, false, false};
  }
}

// Mirrors only: done in place, row swaps for top-bottom and reversed rows for
// left-right (both together are the half turn).
template <size_t kBytes>
void mirror_in_place(Image& image, const Mapping& m) {
  using Pixel = std::array<uint8_t, kBytes>;
  auto* pixels = reinterpret_cast<Pixel*>(image.pixels.data());
  const uint32_t w = image.width, h = image.height;
  if (m.mirror_y) {
    for (uint32_t y = 0; y < h / 2; ++y) {
      std::swap_ranges(pixels + size_t(y) * w, pixels + size_t(y + 1) * w, pixels + size_t(h - 1 - y) * w);
    }
  }
  if (m.mirror_x) {
    for (uint32_t y = 0; y < h; ++y) std::reverse(pixels + size_t(y) * w, pixels + size_t(y + 1) * w);
  }
}

// Quarter turns read the source down its columns; walking the destination in
// square tiles keeps those reads within a few cache lines.
constexpr uint32_t kTile = 64;

// Transposes (width and height swap) and mirrors the result's axes as asked.
template <size_t kBytes>
Image transpose(const Image& src, const Mapping& m) {
  using Pixel = std::array<uint8_t, kBytes>;
  Image dst;
  dst.layout = src.layout;
  dst.width = src.height;
  dst.height = src.width;
  dst.pixels = frame_storage::take(src.pixels.size());
  const auto* in = reinterpret_cast<const Pixel*>(src.pixels.data());
  auto* out = reinterpret_cast<Pixel*>(dst.pixels.data());
  const uint32_t w = src.width, dw = dst.width, dh = dst.height;
  // Destination (dx, dy) reads source (x = ty, y = tx), where tx and ty are dx
  // and dy mirrored as asked: along a destination row the source steps by rows.
  const ptrdiff_t step = m.mirror_x ? -ptrdiff_t(w) : ptrdiff_t(w);
  for (uint32_t y0 = 0; y0 < dh; y0 += kTile) {
    for (uint32_t x0 = 0; x0 < dw; x0 += kTile) {
      const uint32_t y1 = std::min(dh, y0 + kTile), x1 = std::min(dw, x0 + kTile);
      for (uint32_t dy = y0; dy < y1; ++dy) {
        const uint32_t sx = m.mirror_y ? dh - 1 - dy : dy;
        const uint32_t sy = m.mirror_x ? dw - 1 - x0 : x0;
        const Pixel* from = in + size_t(sy) * w + sx;
        Pixel* to = out + size_t(dy) * dw + x0;
        for (uint32_t dx = x0; dx < x1; ++dx, from += step) *to++ = *from;
      }
    }
  }
  return dst;
}

template <size_t kBytes>
Image orient(Image image, const Mapping& m) {
  if (m.swaps) {
    Image turned = transpose<kBytes>(image, m);
    frame_storage::release(std::move(image.pixels));
    return turned;
  }
  mirror_in_place<kBytes>(image, m);
  return image;
}

}  // namespace

Image apply_orientation(Image image, uint16_t orientation) {
  if (orientation < 2 || orientation > 8 || image.empty()) return image;
  const Mapping m = mapping_for(orientation);
  switch (bytes_per_pixel(image.layout)) {
    case 1:
      return orient<1>(std::move(image), m);
    case 2:
      return orient<2>(std::move(image), m);
    case 3:
      return orient<3>(std::move(image), m);
    case 4:
      return orient<4>(std::move(image), m);
    case 6:
      return orient<6>(std::move(image), m);
    case 8:
      return orient<8>(std::move(image), m);
    case 12:
      return orient<12>(std::move(image), m);
    default:
      return orient<16>(std::move(image), m);
  }
}

}  // namespace tovrin::decode
