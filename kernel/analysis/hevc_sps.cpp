#include "analysis/hevc_sps.h"

#include <vector>

#include "analysis/bit_reader.h"

namespace tovrin::hevc {
namespace {

// The unit's payload without its emulation prevention bytes (the 03 of
// every 00 00 03).
std::vector<uint8_t> unescaped(std::span<const uint8_t> payload) {
  std::vector<uint8_t> bytes;
  int zeros = 0;
  for (uint8_t byte : payload) {
    if (zeros >= 2 && byte == 0x03) {
      zeros = 0;
      continue;
    }
    zeros = byte == 0 ? zeros + 1 : 0;
    bytes.push_back(byte);
  }
  return bytes;
}

// An unsigned Exp-Golomb value; values above 32 bits fail the reader.
uint32_t unsigned_golomb(BitReader& reader) {
  const int zeros = reader.leading_zeros(31);
  if (reader.failed()) return 0;
  return uint32_t((uint64_t(1) << zeros) - 1 + reader.bits(zeros));
}

constexpr int kProfileBits = 88;  // profile space, tier, profile, compatibility and constraint flags
constexpr int kLevelBits = 8;

void skip_profile_tier_level(BitReader& reader, uint32_t max_sub_layers_minus1) {
  reader.skip(kProfileBits + kLevelBits);
  bool profile_present[8] = {};
  bool level_present[8] = {};
  for (uint32_t i = 0; i < max_sub_layers_minus1; ++i) {
    profile_present[i] = reader.bits(1) != 0;
    level_present[i] = reader.bits(1) != 0;
  }
  if (max_sub_layers_minus1 > 0) reader.skip(2 * int(8 - max_sub_layers_minus1));
  for (uint32_t i = 0; i < max_sub_layers_minus1; ++i) {
    if (profile_present[i]) reader.skip(kProfileBits);
    if (level_present[i]) reader.skip(kLevelBits);
  }
}

}  // namespace

uint8_t nal_unit_type(std::span<const uint8_t> nal_unit) {
  return nal_unit.empty() ? 0xFF : uint8_t((nal_unit[0] >> 1) & 0x3F);
}

std::optional<PictureSize> sps_picture_size(std::span<const uint8_t> nal_unit) {
  constexpr size_t kHeaderBytes = 2;
  if (nal_unit.size() <= kHeaderBytes || nal_unit_type(nal_unit) != kSpsNalType) return std::nullopt;
  const std::vector<uint8_t> payload = unescaped(nal_unit.subspan(kHeaderBytes));
  BitReader reader(payload);
  reader.skip(4);  // video parameter set id
  const uint32_t max_sub_layers_minus1 = reader.bits(3);
  if (max_sub_layers_minus1 > 6) return std::nullopt;
  reader.skip(1);  // temporal id nesting
  skip_profile_tier_level(reader, max_sub_layers_minus1);
  unsigned_golomb(reader);                           // sequence parameter set id
  if (unsigned_golomb(reader) == 3) reader.skip(1);  // chroma format 4:4:4: separate colour planes
  const uint32_t width = unsigned_golomb(reader);
  const uint32_t height = unsigned_golomb(reader);
  if (reader.failed() || width == 0 || height == 0) return std::nullopt;
  return PictureSize{width, height};
}

}  // namespace tovrin::hevc
