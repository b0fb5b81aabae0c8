// BMP decoding through stb_image, compiled here with only its BMP reader and
// with internal linkage, so it cannot clash with another copy in the process.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>

#include <cstring>
#include <limits>
#include <string>

#include "analysis/decode_limits.h"
#include "analysis/image_codecs.h"

namespace tovrin::codecs {
namespace {

std::string failure(const char* what) {
  // stb keeps the reason per thread.
  const char* reason = stbi_failure_reason();
  return std::string(what) + (reason != nullptr ? std::string(": ") + reason : std::string());
}

uint32_t le(std::span<const uint8_t> b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

// stb reads past the end of the data as zeros; a file cut short must fail
// instead. True when an uncompressed BMP holds fewer pixel bytes than its
// header promises (compressed and unknown kinds are left to stb).
bool is_truncated(std::span<const uint8_t> b) {
  if (b.size() < 26) return false;
  const uint32_t data_offset = le(b, 10, 4);
  const uint32_t header_size = le(b, 14, 4);
  uint64_t width, height, bits, compression = 0;
  if (header_size == 12) {
    width = le(b, 18, 2);
    height = le(b, 20, 2);
    bits = le(b, 24, 2);
  } else if (header_size >= 40 && b.size() >= 34) {
    width = le(b, 18, 4);
    const int32_t signed_height = static_cast<int32_t>(le(b, 22, 4));
    height = signed_height < 0 ? -int64_t(signed_height) : signed_height;
    bits = le(b, 28, 2);
    compression = le(b, 30, 4);
  } else {
    return false;
  }
  const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
  if (!uncompressed) return false;
  const uint64_t row_bytes = (width * bits + 31) / 32 * 4;
  return uint64_t(data_offset) + row_bytes * height > b.size();
}

}  // namespace

Result<Image, DecodeError> decode_bmp(std::span<const uint8_t> bytes) {
  if (bytes.size() > size_t(std::numeric_limits<int>::max())) {
    return Err{DecodeError::other("BMP file is too large")};
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
    return Err{DecodeError::other(failure("BMP header is invalid"))};
  }
  // Ask for RGB, or RGBA when the file has alpha; check before it allocates.
  const int wanted = channels == 4 ? 4 : 3;
  if (auto too_big = decode_limits::check_image_size(uint32_t(width), uint32_t(height), wanted)) {
    return Err{DecodeError::other(*too_big)};
  }
  if (is_truncated(bytes)) return Err{DecodeError::other("BMP pixel data is truncated")};
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, wanted);
  if (pixels == nullptr) return Err{DecodeError::other(failure("BMP data is invalid"))};
  Image image;
  image.width = static_cast<uint32_t>(width);
  image.height = static_cast<uint32_t>(height);
  image.layout = wanted == 4 ? PixelLayout::Rgba8 : PixelLayout::Rgb8;
  image.pixels.assign(pixels, pixels + image.row_bytes() * image.height);
  stbi_image_free(pixels);
  return image;
}

}  // namespace tovrin::codecs
