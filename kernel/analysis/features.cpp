/*
 * Converts embeddings to and from their stored blob and measures how far apart two of them are.
 * Writing, comparing and reading share one layout, so a change to it must be made in all three,
 * and in both the little-endian branch and the per-float branch of each.
 */
#include "analysis/features.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tovrin {
namespace {

// Shifting the bit pattern gives the same bytes on every machine: 1.0f is 0x3F800000 and is
// written as 00 00 80 3F.
void put_le_float(float value, uint8_t* out) {
  uint32_t bits = std::bit_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = uint8_t(bits >> (8 * i));
}

float get_le_float(const uint8_t* in) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= uint32_t(in[i]) << (8 * i);
  return std::bit_cast<float>(bits);
}

}  // namespace

std::vector<uint8_t> EmbeddingFeatures::to_bytes() const {
  std::vector<uint8_t> blob(1 + 4 * values.size());
  blob[0] = EMBEDDING_BLOB_TAG;
  if constexpr (std::endian::native == std::endian::little) {
    // The blob is the floats' own bytes: one copy (every scan writes every photo's blob).
    if (!values.empty()) std::memcpy(&blob[1], values.data(), 4 * values.size());
  } else {
    for (size_t i = 0; i < values.size(); ++i) put_le_float(values[i], &blob[1 + 4 * i]);
  }
  return blob;
}

// Compares bit patterns, unlike operator==: 0.0 and -0.0 differ here, while a NaN matches itself.
bool EmbeddingFeatures::is_blob(std::span<const uint8_t> bytes) const {
  // The size test comes first, so an empty span never reaches bytes[0].
  if (bytes.size() != 1 + 4 * values.size() || bytes[0] != EMBEDDING_BLOB_TAG) return false;
  if constexpr (std::endian::native == std::endian::little) {
    return values.empty() || std::memcmp(&bytes[1], values.data(), 4 * values.size()) == 0;
  } else {
    for (size_t i = 0; i < values.size(); ++i) {
      uint8_t le[4];
      put_le_float(values[i], le);
      if (std::memcmp(le, &bytes[1 + 4 * i], 4) != 0) return false;
    }
    return true;
  }
}

std::optional<EmbeddingFeatures> EmbeddingFeatures::from_bytes(std::span<const uint8_t> bytes) {
  if (bytes.size() != EMBEDDING_BLOB_SIZE || bytes[0] != EMBEDDING_BLOB_TAG) return std::nullopt;
  EmbeddingFeatures features;
  features.values.resize(EMBEDDING_DIM);
  if constexpr (std::endian::native == std::endian::little) {
    // The floats start at offset 1, which is not aligned for float, so they are copied rather than
    // read through a cast pointer.
    std::memcpy(features.values.data(), &bytes[1], 4 * EMBEDDING_DIM);
  } else {
    for (size_t i = 0; i < EMBEDDING_DIM; ++i) features.values[i] = get_le_float(&bytes[1 + 4 * i]);
  }
  return features;
}

float Features::distance(const Features& a, const Features& b) {
  // Equal unit vectors give about 0, orthogonal ones 1 and opposite ones 2. An all-zero embedding
  // has similarity 0 and so distance 1 to any finite one.
  return 1.0f - embedding::cosine_similarity(a.embedding.values, b.embedding.values);
}

namespace embedding {

float cosine_similarity(std::span<const float> a, std::span<const float> b) {
  // A full embedding of 1280 values makes 160 blocks and leaves no tail.
  const size_t blocks = std::min(a.size() / 8, b.size() / 8);
  float s[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  // Plain pointers: unoptimised (sanitizer) builds call no checked operator per value.
  const float* pa = a.data();
  const float* pb = b.data();
  for (size_t c = 0; c < blocks; ++c) {
    for (int i = 0; i < 8; ++i) s[i] += pa[8 * c + i] * pb[8 * c + i];
  }
  // Leftovers: the tail of each list past its own whole blocks, paired from the start.
  std::span<const float> tail_a = a.subspan(a.size() - a.size() % 8);
  std::span<const float> tail_b = b.subspan(b.size() - b.size() % 8);
  float t = 0.0f;
  for (size_t i = 0; i < std::min(tail_a.size(), tail_b.size()); ++i) t += tail_a[i] * tail_b[i];
  // Float addition is not associative, so regrouping these terms or changing the number of running
  // sums can alter the last bits of the result.
  return t + (s[0] + s[1] + s[2] + s[3] + s[4] + s[5] + s[6] + s[7]);
}

}  // namespace embedding
}  // namespace tovrin
