/*
 * The first function only resizes and hands over to the second, which converts and hashes, so a
 * caller that already holds the resized square gets the same digest without resizing again.
 */
#include "analysis/hash.h"

#include <blake3.h>

#include "analysis/pixel_convert.h"
#include "analysis/resize.h"

namespace tovrin::hash {

PixelHash pixel_content_hash_from_image(const Image& image) {
  return pixel_content_hash_of_square(resize::triangle(image, HASH_SIDE, HASH_SIDE));
}

PixelHash pixel_content_hash_of_square(const Image& square) {
  const Image rgb = to_rgb8(square);
  blake3_hasher hasher;
  blake3_hasher_init(&hasher);
  blake3_hasher_update(&hasher, rgb.pixels.data(), rgb.pixels.size());
  PixelHash digest;
  blake3_hasher_finalize(&hasher, digest.data(), digest.size());
  return digest;
}

}  // namespace tovrin::hash
