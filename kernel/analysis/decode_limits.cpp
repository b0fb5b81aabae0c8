#include "analysis/decode_limits.h"

namespace tovrin::decode_limits {

std::optional<std::string> check_image_size(uint64_t width, uint64_t height, uint64_t bytes_per_pixel) {
  // Each factor is below 2^32 in practice; guard the product anyway.
  const unsigned __int128 need = static_cast<unsigned __int128>(width) * height * bytes_per_pixel;
  if (need <= kMaxDecodedBytes) return std::nullopt;
  return "image of " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels needs more memory than the decoding limit of " + std::to_string(kMaxDecodedBytes) + " bytes";
}

}  // namespace tovrin::decode_limits
