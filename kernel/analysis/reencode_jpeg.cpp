// A decoded photo re-encoded as JPEG, for showing RAW files where only JPEG is
// understood.
#include <algorithm>

#include "analysis/decode.h"
#include "analysis/image_codecs.h"
#include "analysis/pixel_convert.h"

namespace tovrin::decode {
namespace {

bool is_grey(PixelLayout layout) {
  return layout == PixelLayout::Grey8 || layout == PixelLayout::GreyAlpha8 || layout == PixelLayout::Grey16 ||
         layout == PixelLayout::GreyAlpha16;
}

// 8-bit grey stays grey and 8-bit RGB stays RGB; other grey layouts become
// 8-bit grey, the rest 8-bit RGB. Alpha is dropped, not blended.
Image jpeg_ready(Image image) {
  if (image.layout == PixelLayout::Grey8 || image.layout == PixelLayout::Rgb8) return image;
  Image rgb = to_rgb8(image);
  if (!is_grey(image.layout)) return rgb;
  // Grey layouts come back with the grey value in all three channels.
  Image grey;
  grey.width = rgb.width;
  grey.height = rgb.height;
  grey.layout = PixelLayout::Grey8;
  grey.pixels.resize(size_t(rgb.width) * rgb.height);
  for (size_t i = 0; i < grey.pixels.size(); ++i) grey.pixels[i] = rgb.pixels[3 * i];
  return grey;
}

}  // namespace

Result<std::vector<uint8_t>, DecodeError> decode_and_reencode_jpeg(const std::filesystem::path& path, uint8_t quality) {
  auto decoded = decode_image(path);
  if (!decoded) return Err{std::move(decoded).error()};
  return codecs::encode_jpeg(jpeg_ready(std::move(decoded->image)), std::clamp<int>(quality, 1, 100));
}

}  // namespace tovrin::decode
