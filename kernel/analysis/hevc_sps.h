// The picture size that an HEVC sequence parameter set codes: the size at
// which a decoder allocates its pictures, whatever a container declares.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "analysis/picture_size.h"

namespace tovrin::hevc {

// NAL unit type of a sequence parameter set.
inline constexpr uint8_t kSpsNalType = 33;

// The type of the NAL unit whose two header bytes start `nal_unit`.
uint8_t nal_unit_type(std::span<const uint8_t> nal_unit);

// The coded picture size (pic_width_in_luma_samples x
// pic_height_in_luma_samples) of the sequence parameter set `nal_unit`
// (header included, emulation prevention bytes in place). Nothing when it is
// no SPS, or when it is cut off or malformed before the size. Only the bytes
// up to the size are read, so a prefix of the unit is enough. Pure.
std::optional<PictureSize> sps_picture_size(std::span<const uint8_t> nal_unit);

}  // namespace tovrin::hevc
