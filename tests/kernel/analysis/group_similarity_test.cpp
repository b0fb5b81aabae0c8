#include "analysis/group_similarity.h"

#include <gtest/gtest.h>

#include <limits>

#include "grouping_fixtures.h"

namespace tovrin::pipeline {
namespace {

using testing::make_photos;
using testing::PhotoSpec;
using testing::planar_embedding;

PhotoSpec at(std::optional<double> degrees) {
  PhotoSpec spec;
  if (degrees) spec.embedding = planar_embedding(*degrees);
  return spec;
}

float sim(double degrees) {
  return embedding::cosine_similarity(planar_embedding(0), planar_embedding(degrees));
}

TEST(AveragePairwiseSimilarity, Cases) {
  const std::vector<AnalyzedPhoto> photos = make_photos({at(0), at(std::nullopt), at(60), at(90), at(30)});
  struct Case {
    const char* name;
    std::vector<size_t> members;
    std::optional<float> expected;
  };
  const Case cases[] = {
      {"one with an embedding and one without", {0, 1}, std::nullopt},
      {"no members", {}, std::nullopt},
      {"two", {0, 2}, sim(60)},
      // Pairs (0,2), (0,4), (2,4) summed in that order in floats.
      {"three, the one without skipped", {0, 1, 2, 4}, (sim(60) + sim(30) + sim(30)) / 3.0f},
      {"orthogonal pair", {0, 3}, sim(90)},
  };
  for (const Case& c : cases) EXPECT_EQ(average_pairwise_similarity(photos, c.members), c.expected) << c.name;
}

TEST(OrderScreenshotsBySimilarity, Cases) {
  std::vector<PhotoSpec> specs = {at(0), at(50), at(std::nullopt), at(10), at(-10), at(std::nullopt), at(45)};
  std::vector<float> nan_embedding = planar_embedding(0);
  nan_embedding[0] = std::numeric_limits<float>::quiet_NaN();
  specs.push_back({.embedding = nan_embedding});  // index 7
  const std::vector<AnalyzedPhoto> photos = make_photos(specs);
  struct Case {
    const char* name;
    std::vector<size_t> input;
    std::vector<size_t> expected;
  };
  const Case cases[] = {
      {"empty", {}, {}},
      {"one with an embedding, others without, order kept", {5, 1, 2}, {1, 5, 2}},
      // From 0: 10 and -10 tie, the earlier in the input wins; then from there
      // the nearest, and so on.
      {"chain with a tie", {0, 4, 3, 6, 1}, {0, 4, 3, 6, 1}},
      {"chain, tie the other way round", {0, 3, 4, 6, 1}, {0, 3, 4, 6, 1}},
      {"chain reorders", {6, 0, 1, 3}, {6, 1, 3, 0}},
      {"those without embeddings last, in input order", {5, 6, 2, 0}, {6, 0, 5, 2}},
      {"a NaN similarity never replaces the best", {0, 1, 7}, {0, 1, 7}},
      {"a NaN first candidate stays the best", {0, 7, 1}, {0, 7, 1}},
      {"from a NaN photo the first candidate stays", {7, 1, 0}, {7, 1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(order_screenshots_by_similarity(photos, c.input), c.expected) << c.name;
}

}  // namespace
}  // namespace tovrin::pipeline
