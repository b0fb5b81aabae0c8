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

// A message ("<format> data is truncated: ...") when the `present` bytes of a
// file cannot hold the image its header declares, because even the densest
// valid coding of that image takes `needed` bytes. Every decoder asks this
// before it allocates the pixels, so that a tiny or cut-off file declaring a
// large image fails at once instead of costing memory for pixels that are
// not there. `needed` is a floor a valid file always reaches: the exact size
// of uncompressed data, or the data divided by the coding's largest
// expansion (see fewest_coded_bytes).
std::optional<std::string> check_data_present(const char* format, uint64_t needed, uint64_t present);

// The fewest bytes that can code `decoded` bytes when one coded byte expands
// to at most `max_expansion` decoded bytes (rounded up; saturates).
uint64_t fewest_coded_bytes(unsigned __int128 decoded, uint64_t max_expansion);

}  // namespace tovrin::decode_limits
