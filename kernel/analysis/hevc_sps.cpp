#include "analysis/hevc_sps.h"

#include <vector>

namespace tovrin::hevc {
namespace {

// Reads bits of the unit's payload most significant first, dropping the
// emulation prevention bytes (the 03 of every 00 00 03). Reading past the
// end sets `failed` and gives zeros.
class BitReader {
 public:
  explicit BitReader(std::span<const uint8_t> payload) {
    int zeros = 0;
    for (uint8_t byte : payload) {
      if (zeros >= 2 && byte == 0x03) {
        zeros = 0;
        continue;
      }
      zeros = byte == 0 ? zeros + 1 : 0;
      bytes_.push_back(byte);
    }
  }

  uint32_t bits(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 1) | bit();
    return value;
  }

  void skip(int count) {
    for (int i = 0; i < count; ++i) bit();
  }

  // An unsigned Exp-Golomb value; values above 32 bits fail.
  uint32_t unsigned_golomb() {
    int leading_zeros = 0;
    while (!failed_ && bit() == 0) {
      if (++leading_zeros > 31) failed_ = true;
    }
    if (failed_) return 0;
    return uint32_t((uint64_t(1) << leading_zeros) - 1 + bits(leading_zeros));
  }

  bool failed() const { return failed_; }

 private:
  uint32_t bit() {
    if (position_ >= bytes_.size() * 8) {
      failed_ = true;
      return 0;
    }
    const uint32_t value = (bytes_[position_ / 8] >> (7 - position_ % 8)) & 1;
    ++position_;
    return value;
  }

  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
  bool failed_ = false;
};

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
  BitReader reader(nal_unit.subspan(kHeaderBytes));
  reader.skip(4);  // video parameter set id
  const uint32_t max_sub_layers_minus1 = reader.bits(3);
  if (max_sub_layers_minus1 > 6) return std::nullopt;
  reader.skip(1);  // temporal id nesting
  skip_profile_tier_level(reader, max_sub_layers_minus1);
  reader.unsigned_golomb();  // sequence parameter set id
  if (reader.unsigned_golomb() == 3) reader.skip(1);  // chroma format 4:4:4: separate colour planes
  const uint32_t width = reader.unsigned_golomb();
  const uint32_t height = reader.unsigned_golomb();
  if (reader.failed() || width == 0 || height == 0) return std::nullopt;
  return PictureSize{width, height};
}

}  // namespace tovrin::hevc
