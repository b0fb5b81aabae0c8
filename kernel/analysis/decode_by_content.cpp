// Choosing a decoder from a buffer's first bytes (RAW previews are buffers
// without a name).
#include <cstring>

#include "analysis/image_codecs.h"

namespace tovrin::codecs {

Result<Image, DecodeError> decode_by_content(std::span<const uint8_t> bytes) {
  const auto starts_with = [&](const char* magic, size_t at = 0) {
    const size_t n = std::strlen(magic);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
  };
  if (starts_with("\xFF\xD8\xFF")) return decode_jpeg(bytes);
  if (starts_with("\x89PNG\r\n\x1A\n")) return decode_png(bytes);
  if (starts_with("RIFF") && starts_with("WEBP", 8)) return decode_webp(bytes);
  if (starts_with("BM")) return decode_bmp(bytes);
  return Err{DecodeError::other("The image format could not be determined from its content")};
}

}  // namespace tovrin::codecs
