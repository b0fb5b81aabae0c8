#include "analysis/orientation.h"

#include <array>
#include <cstring>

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
    case 2: return {false, true, false};
    case 3: return {false, true, true};
    case 4: return {false, false, true};
    case 5: return {true, false, false};
    case 6: return {true, true, false};
    case 7: return {true, true, true};
    case 8: return {true, false, true};
    default: return {false, false, false};
  }
}

template <size_t kBytes>
void remap(const Image& src, Image& dst, const Mapping& m) {
  using Pixel = std::array<uint8_t, kBytes>;
  const uint32_t w = src.width;
  const uint32_t dw = dst.width, dh = dst.height;
  const auto* in = reinterpret_cast<const Pixel*>(src.pixels.data());
  auto* out = reinterpret_cast<Pixel*>(dst.pixels.data());
  // Walk the destination row by row (sequential writes), reading the source.
  for (uint32_t dy = 0; dy < dh; ++dy) {
    const uint32_t ty = m.mirror_y ? dh - 1 - dy : dy;
    for (uint32_t dx = 0; dx < dw; ++dx) {
      const uint32_t tx = m.mirror_x ? dw - 1 - dx : dx;
      // (tx, ty) are the transposed-or-not source coordinates.
      const uint32_t sx = m.swaps ? ty : tx;
      const uint32_t sy = m.swaps ? tx : ty;
      out[size_t(dy) * dw + dx] = in[size_t(sy) * w + sx];
    }
  }
}

}  // namespace

Image apply_orientation(Image image, uint16_t orientation) {
  if (orientation < 2 || orientation > 8 || image.empty()) return image;
  const Mapping m = mapping_for(orientation);
  Image out;
  out.layout = image.layout;
  out.width = m.swaps ? image.height : image.width;
  out.height = m.swaps ? image.width : image.height;
  out.pixels.resize(image.pixels.size());
  switch (bytes_per_pixel(image.layout)) {
    case 1: remap<1>(image, out, m); break;
    case 2: remap<2>(image, out, m); break;
    case 3: remap<3>(image, out, m); break;
    case 4: remap<4>(image, out, m); break;
    case 6: remap<6>(image, out, m); break;
    case 8: remap<8>(image, out, m); break;
    case 12: remap<12>(image, out, m); break;
    case 16: remap<16>(image, out, m); break;
  }
  return out;
}

}  // namespace tovrin::decode
