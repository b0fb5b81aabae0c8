// Feeds arbitrary bytes to each in-memory image decoder; the first byte picks
// the decoder, so that each sees data it does not recognise as well as its own.
#include <cstddef>
#include <cstdint>
#include <span>

#include "analysis/image_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovrin;
  if (size == 0) return 0;
  const std::span<const uint8_t> bytes(data + 1, size - 1);
  Result<Image, DecodeError> decoded = Err{DecodeError::other("")};
  switch (data[0] % 5) {
    case 0:
      decoded = codecs::decode_jpeg(bytes);
      break;
    case 1:
      decoded = codecs::decode_png(bytes);
      break;
    case 2:
      decoded = codecs::decode_webp(bytes);
      break;
    case 3:
      decoded = codecs::decode_bmp(bytes);
      break;
    default:
      decoded = codecs::decode_by_content(bytes);
      break;
  }
  // A decoded image holds exactly its pixels.
  if (decoded.ok() && decoded->pixels.size() != decoded->row_bytes() * decoded->height) {
    __builtin_trap();
  }
  return 0;
}
