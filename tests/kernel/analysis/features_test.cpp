#include "analysis/features.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

namespace tovrin {
namespace {

EmbeddingFeatures random_unit_embedding(uint32_t seed) {
  std::mt19937 rng(seed);
  std::normal_distribution<float> normal;
  EmbeddingFeatures e;
  e.values.resize(EMBEDDING_DIM);
  float sum = 0;
  for (float& v : e.values) {
    v = normal(rng);
    sum += v * v;
  }
  for (float& v : e.values) v /= std::sqrt(sum);
  return e;
}

TEST(EmbeddingBlob, RoundTripsBitForBit) {
  EmbeddingFeatures e = random_unit_embedding(7);
  e.values[3] = -0.0f;
  e.values[5] = std::numeric_limits<float>::denorm_min();
  std::vector<uint8_t> blob = e.to_bytes();
  ASSERT_EQ(blob.size(), 5121u);
  EXPECT_EQ(blob[0], 0xE1);
  auto back = EmbeddingFeatures::from_bytes(blob);
  ASSERT_TRUE(back.has_value());
  for (size_t i = 0; i < EMBEDDING_DIM; ++i)
    EXPECT_EQ(std::bit_cast<uint32_t>(back->values[i]), std::bit_cast<uint32_t>(e.values[i])) << i;
}

TEST(EmbeddingBlob, IsLittleEndian) {
  EmbeddingFeatures e;
  e.values.assign(EMBEDDING_DIM, 0.0f);
  e.values[0] = 1.0f;  // 0x3F800000
  std::vector<uint8_t> blob = e.to_bytes();
  EXPECT_EQ(blob[1], 0x00);
  EXPECT_EQ(blob[2], 0x00);
  EXPECT_EQ(blob[3], 0x80);
  EXPECT_EQ(blob[4], 0x3F);
}

TEST(EmbeddingBlob, RefusesWrongBlobs) {
  std::vector<uint8_t> good = random_unit_embedding(1).to_bytes();
  struct Case {
    const char* name;
    std::vector<uint8_t> blob;
  };
  std::vector<uint8_t> wrong_tag = good;
  wrong_tag[0] = 0xE2;
  std::vector<uint8_t> short_blob(good.begin(), good.end() - 1);
  std::vector<uint8_t> long_blob = good;
  long_blob.push_back(0);
  const Case cases[] = {{"empty", {}}, {"5120 bytes", short_blob}, {"5122 bytes", long_blob}, {"other tag", wrong_tag}};
  for (const Case& c : cases) EXPECT_FALSE(EmbeddingFeatures::from_bytes(c.blob).has_value()) << c.name;
}

TEST(CosineSimilarity, SelfIsOneAndZeroVectorIsZero) {
  EmbeddingFeatures e = random_unit_embedding(3);
  EXPECT_NEAR(embedding::cosine_similarity(e.values, e.values), 1.0f, 1e-5f);
  std::vector<float> zero(EMBEDDING_DIM, 0.0f);
  EXPECT_EQ(embedding::cosine_similarity(e.values, zero), 0.0f);
  EXPECT_NEAR(Features::distance(Features{e}, Features{e}), 0.0f, 1e-5f);
}

TEST(CosineSimilarity, FollowsTheBlockOrderForOddLengths) {
  // a has one block and 2 leftovers; b has one block and 1 leftover: the
  // leftovers pair as (a[8], b[8]) only.
  std::vector<float> a = {1, 1, 1, 1, 1, 1, 1, 1, 2, 3};
  std::vector<float> b = {1, 0, 0, 0, 0, 0, 0, 0, 5};
  EXPECT_EQ(embedding::cosine_similarity(a, b), 1.0f + 10.0f);
  // Lengths 16 and 9: one common block; a's second block is ignored, b's
  // leftover pairs with nothing because a has none.
  std::vector<float> c(16, 1.0f);
  EXPECT_EQ(embedding::cosine_similarity(c, b), 1.0f);
}

// Stored similarities must come out bit for bit alike, so the summation order
// is part of the contract. Each case cancels a large value in one order and
// loses a small one in another: 1e8 + 1 rounds back to 1e8 in 32-bit floats.
TEST(CosineSimilarity, SumsInTheFixedOrder) {
  struct Case {
    const char* name;
    std::vector<float> a;  // dotted with all ones
    float expected;
  };
  auto values = [](size_t n, std::initializer_list<std::pair<size_t, float>> set) {
    std::vector<float> v(n, 0.0f);
    for (const auto& [i, x] : set) v[i] = x;
    return v;
  };
  const Case cases[] = {
      // Lane 0 cancels within its own running sum before lane 1 is added.
      {"eight running sums", values(16, {{0, 1e8f}, {1, 1.0f}, {8, -1e8f}}), 1.0f},
      // The eight sums are added left to right: (1e8 + 1) loses the 1 before -1e8.
      {"lanes added in order", values(8, {{0, 1e8f}, {1, 1.0f}, {4, -1e8f}}), 0.0f},
      // The leftover sum is added to the lanes' total, not folded into a lane.
      {"leftovers added last", values(9, {{0, 1e8f}, {1, 1.0f}, {8, -1e8f}}), 0.0f},
  };
  for (const Case& c : cases) {
    const std::vector<float> ones(c.a.size(), 1.0f);
    EXPECT_EQ(embedding::cosine_similarity(c.a, ones), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace tovrin
