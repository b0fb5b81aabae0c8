// The per-photo embedding and its stored blob form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tovrin {

inline constexpr size_t EMBEDDING_DIM = 1280;
inline constexpr uint8_t EMBEDDING_BLOB_TAG = 0xE1;
inline constexpr size_t EMBEDDING_BLOB_SIZE = 1 + 4 * EMBEDDING_DIM;  // 5121

// An image embedding: EMBEDDING_DIM floats of unit length, or all zero.
struct EmbeddingFeatures {
  std::vector<float> values;

  // The blob: the tag byte, then each value as a little-endian IEEE float.
  std::vector<uint8_t> to_bytes() const;
  // Whether to_bytes() would give exactly `bytes`, without making the blob.
  bool is_blob(std::span<const uint8_t> bytes) const;
  // Present only for a blob of exactly EMBEDDING_BLOB_SIZE bytes that starts
  // with the tag; anything else is absent.
  static std::optional<EmbeddingFeatures> from_bytes(std::span<const uint8_t> bytes);

  bool operator==(const EmbeddingFeatures&) const = default;
};

// The per-photo signal of the analysis: always an embedding here.
struct Features {
  EmbeddingFeatures embedding;

  std::vector<uint8_t> to_bytes() const { return embedding.to_bytes(); }
  // 1 - cosine similarity of the two embeddings.
  static float distance(const Features& a, const Features& b);

  bool operator==(const Features&) const = default;
};

namespace embedding {

// Dot product in 32-bit floats with a fixed summation order: eight running
// sums over blocks of eight, the leftovers summed separately and added first.
// Both inputs are stored normalised, so this is their cosine.
float cosine_similarity(std::span<const float> a, std::span<const float> b);

}  // namespace embedding
}  // namespace tovrin
