/*
 * Arithmetic behind the decoders' bounds: the checks return a message when a bound is crossed and
 * nothing otherwise, and fewest_coded_bytes computes a floor that check_data_present can take as
 * its need.
 */
#include "analysis/decode_limits.h"

namespace tovrin::decode_limits {

std::optional<std::string> check_image_size(uint64_t width, uint64_t height, uint64_t bytes_per_pixel) {
  // Each factor is below 2^32 in practice; guard the product anyway.
  const unsigned __int128 need = static_cast<unsigned __int128>(width) * height * bytes_per_pixel;
  // The limit itself passes: 16384 x 8192 at 4 bytes is exactly 536870912.
  if (need <= kMaxDecodedBytes) return std::nullopt;
  return "image of " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels needs more memory than the decoding limit of " + std::to_string(kMaxDecodedBytes) + " bytes";
}

std::optional<std::string> check_data_present(const char* format, uint64_t needed, uint64_t present) {
  if (present >= needed) return std::nullopt;
  return std::string(format) + " data is truncated: the image its header declares needs at least " +
         std::to_string(needed) + " bytes of data, there are " + std::to_string(present);
}

uint64_t fewest_coded_bytes(unsigned __int128 decoded, uint64_t max_expansion) {
  // Rounds up, so 1001 bytes at expansion 1000 need 2; max_expansion must not be zero.
  const unsigned __int128 coded = (decoded + max_expansion - 1) / max_expansion;
  return coded > UINT64_MAX ? UINT64_MAX : uint64_t(coded);
}

}  // namespace tovrin::decode_limits
