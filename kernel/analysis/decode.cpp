#include "analysis/decode.h"

#include "analysis/decode_roads.h"

namespace tovrin::decode {

Result<DecodedImage, DecodeError> decode_image(const std::filesystem::path& path) {
  if (is_heic_extension(path)) return decode_heif_file(path);
  if (is_raw_extension(path)) return decode_raw_file(path);
  return decode_library_file(path);
}

}  // namespace tovrin::decode
