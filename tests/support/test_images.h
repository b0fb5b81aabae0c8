// Small images made by the tests themselves: deterministic noise, flat colours
// and the BLAKE3 text of pixel bytes for golden values.
#pragma once

#include <blake3.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "analysis/image.h"
#include "core/hex.h"

namespace tovrin::testing {

// Fills every sample of an image of the given layout with reproducible noise
// (xorshift), full range for integer samples and [0, 1] for floats, and with a
// gentle gradient so resizes have structure to keep.
inline Image noise_image(uint32_t width, uint32_t height, PixelLayout layout, uint32_t seed = 1) {
  Image image = Image::blank(width, height, layout);
  const size_t samples = size_t(width) * height * channel_count(layout);
  uint32_t state = seed * 2654435761u + 1;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  for (size_t i = 0; i < samples; ++i) {
    const uint32_t gradient = uint32_t((i * 37) % 65536);
    const uint32_t value = (next() % 32768 + gradient) / 2 + (next() % 16384);
    switch (bytes_per_channel(layout)) {
      case 1:
        image.pixels[i] = uint8_t(value >> 8);
        break;
      case 2: {
        const uint16_t v = uint16_t(value);
        std::memcpy(&image.pixels[2 * i], &v, 2);
        break;
      }
      default: {
        const float v = float(value) / 65535.0f;
        std::memcpy(&image.pixels[4 * i], &v, 4);
        break;
      }
    }
  }
  return image;
}

// An 8-bit image of one colour; `channels` holds one value per channel.
inline Image flat_image(uint32_t width, uint32_t height, PixelLayout layout, std::initializer_list<uint8_t> channels) {
  Image image = Image::blank(width, height, layout);
  const size_t n = channels.size();
  for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = std::data(channels)[i % n];
  return image;
}

// Lower-case hex BLAKE3 digest of bytes.
inline std::string blake3_hex(std::span<const uint8_t> bytes) {
  blake3_hasher hasher;
  blake3_hasher_init(&hasher);
  blake3_hasher_update(&hasher, bytes.data(), bytes.size());
  uint8_t digest[BLAKE3_OUT_LEN];
  blake3_hasher_finalize(&hasher, digest, BLAKE3_OUT_LEN);
  return to_hex(digest);
}

}  // namespace tovrin::testing
