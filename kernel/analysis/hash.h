// The pixel-content hash: photos with equal digests are exact copies.
#pragma once

#include "analysis/image.h"
#include "analysis/records.h"

namespace tovrin::hash {

// Side of the square rendering that is hashed.
inline constexpr uint32_t HASH_SIDE = 256;

// BLAKE3 (32 bytes, no key) of the image resized to exactly 256 × 256 with the
// triangle filter and converted to 8-bit RGB: 196,608 bytes, rows top to
// bottom, pixels left to right, R G B. Pure; safe from any thread.
PixelHash pixel_content_hash_from_image(const Image& image);

// The same digest from the image already resized to 256 × 256 with the
// triangle filter (any layout). Pure; safe from any thread.
PixelHash pixel_content_hash_of_square(const Image& square);

}  // namespace tovrin::hash
