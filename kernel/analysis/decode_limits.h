// The bounds that keep an outside file from making the decoders allocate
// without limit. Every bound that is crossed is a decode failure with a message
// naming it, never a crash or an out-of-memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tovrin::decode_limits {

// Largest pixel buffer any decoder may allocate for one image (512 MiB).
inline constexpr uint64_t kMaxDecodedBytes = 536'870'912;

// Largest file read into memory whole (a RAW file, or an image handed to a
// decoder that works on memory): 1 GiB, above every camera's RAW files.
inline constexpr uint64_t kMaxWholeFileBytes = 1'073'741'824;

// Bytes an image of this size needs at `bytes_per_pixel`, or a message when
// that is over kMaxDecodedBytes (also when the product overflows).
std::optional<std::string> check_image_size(uint64_t width, uint64_t height, uint64_t bytes_per_pixel);

}  // namespace tovrin::decode_limits
