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
#include <optional>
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

// The bytes an uncompressed BMP holds in all: the offset of its pixel data
// plus the rows its header declares, or, when the file ends inside its
// header, the header's end. stb reads past the end of the data as zeros, so a
// file cut short must be refused before it allocates. Nothing for compressed
// kinds and unknown headers, which stb refuses itself before allocating.
std::optional<uint64_t> bytes_needed(std::span<const uint8_t> b) {
  constexpr uint64_t kFileHeader = 14;
  if (b.size() < kFileHeader + 4) return kFileHeader + 4;
  const uint32_t header_size = le(b, 14, 4);
  if (header_size != 12 && header_size < 40) return std::nullopt;
  if (b.size() < kFileHeader + header_size) return kFileHeader + header_size;
  uint64_t width, height, bits, compression = 0;
  if (header_size == 12) {
    width = le(b, 18, 2);
    height = le(b, 20, 2);
    bits = le(b, 24, 2);
  } else {
    width = le(b, 18, 4);
    const int32_t signed_height = static_cast<int32_t>(le(b, 22, 4));
    height = signed_height < 0 ? -int64_t(signed_height) : signed_height;
    bits = le(b, 28, 2);
    compression = le(b, 30, 4);
  }
  const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
  if (!uncompressed) return std::nullopt;
  const unsigned __int128 row_bytes = (static_cast<unsigned __int128>(width) * bits + 31) / 32 * 4;
  return decode_limits::fewest_coded_bytes(le(b, 10, 4) + row_bytes * height, 1);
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
  if (const std::optional<uint64_t> needed = bytes_needed(bytes)) {
    if (auto truncated = decode_limits::check_data_present("BMP", *needed, bytes.size())) {
      return Err{DecodeError::other(*truncated)};
    }
  }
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
