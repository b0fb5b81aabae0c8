// The largest frame an AV1 stream's sequence header allows: the bound of
// every frame a decoder allocates for it, whatever a container declares.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "analysis/picture_size.h"

namespace tovrin::av1 {

// Copies the bytes at an offset of a run of OBUs into `out`; false when they
// are not all there.
using ReadAt = std::function<bool(uint64_t offset, std::span<uint8_t> out)>;

// The largest maximum frame size among the sequence header OBUs of a run of
// `length` bytes of OBUs with size fields (the AV1 low-overhead format; an
// OBU without one runs to the end). Nothing when there is no sequence header
// or none can be read. Reads the OBU headers and the sequence headers only.
std::optional<PictureSize> max_frame_size(uint64_t length, const ReadAt& read);

// The same for OBUs in memory. Pure.
std::optional<PictureSize> max_frame_size(std::span<const uint8_t> obus);

}  // namespace tovrin::av1
