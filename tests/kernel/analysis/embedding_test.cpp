#include "analysis/embedding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "analysis/resize.h"
#include "core/internal_failure.h"
#include "support/image_files.h"
#include "support/test_images.h"

namespace tovrin {
namespace {

using testing::noise_image;
using testing::scene;

constexpr size_t kPlane = 224 * 224;

float length_of(const std::vector<float>& v) {
  float s = 0.0f;
  for (float x : v) s += x * x;
  return std::sqrt(s);
}

EmbeddingFeatures embed(const Image& image) {
  std::optional<EmbeddingFeatures> features = embedding::extract_embedding_from_image(image);
  EXPECT_TRUE(features.has_value());
  return features.value_or(EmbeddingFeatures{});
}

TEST(EmbeddingInput, IsNormalisedRgbPlanesWithABlackCentre) {
  const Image white = testing::flat_image(500, 300, PixelLayout::Rgb8, {255, 255, 255});
  const std::vector<float> tensor = embedding::input_tensor_from_image(white);
  ASSERT_EQ(tensor.size(), 3 * kPlane);
  const float white_levels[3] = {(1.0f - 0.485f) / 0.229f, (1.0f - 0.456f) / 0.224f, (1.0f - 0.406f) / 0.225f};
  const float black_levels[3] = {-2.1179039f, -2.0357141f, -1.8044444f};
  for (int c = 0; c < 3; ++c) {
    EXPECT_FLOAT_EQ(tensor[c * kPlane + 0], white_levels[c]);                // top left
    EXPECT_FLOAT_EQ(tensor[c * kPlane + 55 * 224 + 100], white_levels[c]);   // just above the centre
    EXPECT_FLOAT_EQ(tensor[c * kPlane + 56 * 224 + 56], black_levels[c]);    // centre, first corner
    EXPECT_FLOAT_EQ(tensor[c * kPlane + 167 * 224 + 167], black_levels[c]);  // centre, last corner
    EXPECT_FLOAT_EQ(tensor[c * kPlane + 167 * 224 + 168], white_levels[c]);  // right of it
  }
  // Plane order R, G, B; pixel index y * 224 + x.
  Image red_corner = testing::flat_image(224, 224, PixelLayout::Rgb8, {0, 0, 0});
  red_corner.pixels[(3 * 224 + 5) * 3] = 255;
  const std::vector<float> red = embedding::input_tensor_from_image(red_corner);
  EXPECT_FLOAT_EQ(red[3 * 224 + 5], white_levels[0]);
  EXPECT_FLOAT_EQ(red[kPlane + 3 * 224 + 5], black_levels[1]);
}

TEST(Embedding, AnyLayoutAndSizeGivesAUnitVector) {
  const Image images[] = {
      noise_image(1, 1, PixelLayout::Rgb8),
      noise_image(97, 61, PixelLayout::Grey8),
      noise_image(300, 200, PixelLayout::Rgba8),
      noise_image(120, 90, PixelLayout::Rgb16),
  };
  for (const Image& image : images) {
    const EmbeddingFeatures features = embed(image);
    ASSERT_EQ(features.values.size(), EMBEDDING_DIM);
    EXPECT_NEAR(length_of(features.values), 1.0f, 1e-4f);
    EXPECT_NEAR(embedding::cosine_similarity(features.values, features.values), 1.0f, 1e-4f);
  }
}

// Many workers embed at once with the one shared network; each run has its
// own state, so every result equals the one computed alone.
TEST(Embedding, ConcurrentRunsGiveTheSameResults) {
  const Image photo = scene(200, 150, 0);
  const EmbeddingFeatures alone = embed(photo);
  std::vector<std::optional<EmbeddingFeatures>> results(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&, i] { results[i] = embedding::extract_embedding_from_image(photo); });
  }
  for (std::thread& t : threads) t.join();
  for (const auto& result : results) EXPECT_EQ(result, alone);
}

TEST(Embedding, IgnoresTheCentreSquare) {
  const Image photo = scene(224, 224, 0);
  Image other_centre = photo;
  for (uint32_t y = 56; y < 168; ++y) {
    for (uint32_t x = 56; x < 168; ++x) other_centre.pixels[(y * 224 + x) * 3 + 1] ^= 0xFF;
  }
  EXPECT_EQ(embed(photo), embed(other_centre));
}

TEST(Embedding, BlobOfARealEmbeddingRoundTrips) {
  const EmbeddingFeatures features = embed(scene(160, 120, 2));
  const std::optional<EmbeddingFeatures> back = EmbeddingFeatures::from_bytes(features.to_bytes());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(std::memcmp(back->values.data(), features.values.data(), 4 * EMBEDDING_DIM), 0);
}

// The trained network knows what photos show.
TEST(Embedding, SeesACopyAsSimilarAndOtherScenesAsNot) {
  // Scenes made here (no photo files are needed): a meadow under a sky, red
  // and white tiles, a dark room with a lamp. The copy is half the size and
  // re-encoded as a JPEG of quality 70. (Trained network: about 0.96 for the
  // copy, 0.3 to 0.6 between the scenes.)
  const Image meadow = scene(640, 480, 0);
  const Image copy = testing::decode_jpeg(testing::encode_jpeg(resize::triangle(meadow, 320, 240), 70));
  const float same = embedding::cosine_similarity(embed(meadow).values, embed(copy).values);
  EXPECT_GT(same, 0.9f);
  const EmbeddingFeatures tiles = embed(scene(640, 480, 1));
  const EmbeddingFeatures room = embed(scene(640, 480, 2));
  EXPECT_LT(embedding::cosine_similarity(embed(meadow).values, tiles.values), 0.7f);
  EXPECT_LT(embedding::cosine_similarity(embed(meadow).values, room.values), 0.7f);
  EXPECT_LT(embedding::cosine_similarity(tiles.values, room.values), 0.7f);
}

TEST(Embedding, NormaliseKeepsZeroAndScalesTheRest) {
  std::vector<float> zero(EMBEDDING_DIM, 0.0f);
  embedding::normalise(zero);
  EXPECT_EQ(zero, std::vector<float>(EMBEDDING_DIM, 0.0f));
  std::vector<float> v = {3.0f, 4.0f};
  embedding::normalise(v);
  EXPECT_EQ(v, (std::vector<float>{0.6f, 0.8f}));
}

// A tiny ONNX model written by hand: one input "input" [1, 3, 224, 224] of
// floats and the given nodes; its outputs are named by `outputs`.
class TinyModel {
 public:
  TinyModel& node(const std::string& op, const std::string& input, const std::string& output) {
    graph_ += bytes(1, bytes(1, input) + bytes(2, output) + bytes(4, op));
    return *this;
  }
  std::vector<uint8_t> build(const std::vector<std::string>& outputs) const {
    std::string graph = graph_ + bytes(2, "tiny") + bytes(11, value("input", true));
    for (const std::string& name : outputs) graph += bytes(12, value(name, false));
    const std::string model = varint_field(1, 7) + bytes(7, graph) + bytes(8, bytes(1, "") + varint_field(2, 12));
    return {model.begin(), model.end()};
  }

 private:
  static std::string varint(uint64_t v) {
    std::string out;
    do {
      out += char((v & 0x7F) | (v > 0x7F ? 0x80 : 0));
      v >>= 7;
    } while (v);
    return out;
  }
  static std::string varint_field(int number, uint64_t v) { return varint(uint64_t(number) << 3) + varint(v); }
  static std::string bytes(int number, const std::string& payload) {
    return varint(uint64_t(number) << 3 | 2) + varint(payload.size()) + payload;
  }
  // The input is a float tensor of its shape; outputs declare no type (as
  // the trained network's pooled features do), so any node type may feed them.
  static std::string value(const std::string& name, bool is_input) {
    if (!is_input) return bytes(1, name);
    std::string shape;
    for (uint64_t d : {1, 3, 224, 224}) shape += bytes(1, varint_field(1, d));
    return bytes(1, name) + bytes(2, bytes(1, varint_field(1, 1) + bytes(2, shape)));
  }
  std::string graph_;
};

TEST(Embedding, RefusesNetworksWithoutUsablePooledFeatures) {
  const std::vector<float> input = embedding::input_tensor_from_image(noise_image(8, 8, PixelLayout::Rgb8));
  struct Case {
    const char* name;
    std::vector<uint8_t> model;
  };
  const Case cases[] = {
      {"one output", TinyModel().node("Identity", "input", "output").build({"output"})},
      {"second output too long", TinyModel()
                                     .node("Identity", "input", "output")
                                     .node("Flatten", "input", "features")
                                     .build({"output", "features"})},
      {"second output not floats", TinyModel()
                                       .node("Identity", "input", "output")
                                       .node("Shape", "input", "features")
                                       .build({"output", "features"})},
  };
  for (const Case& c : cases) {
    std::shared_ptr<embedding::Network> network = embedding::load_network(c.model);
    EXPECT_FALSE(embedding::run_network(*network, input).has_value()) << c.name;
  }
}

TEST(Embedding, BytesThatAreNoNetworkFailToLoad) {
  const std::vector<uint8_t> garbage = {0x08, 0x07, 0xFF, 0xFF, 0x00, 0x12};
  try {
    embedding::load_network(garbage);
    FAIL() << "garbage loaded";
  } catch (const InternalFailure& failure) {
    EXPECT_EQ(failure.message(),
              "embedded MobileNetV2 ONNX model failed to load -- this is a bundled asset and should never fail");
  }
}

}  // namespace
}  // namespace tovrin
