/*
 * Checks the mean similarity inside a group and the greedy nearest-neighbour order of screenshots.
 * Photos are described by an angle in a plane, so the similarity of two of them is the cosine of
 * the difference, and the numbers in each case are positions in the list given to make_photos. A
 * long random list is then compared with a plain reference chain.
 */
#include "analysis/group_similarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "grouping_fixtures.h"

namespace tovrin::pipeline {
namespace {

using testing::make_photos;
using testing::PhotoSpec;
using testing::planar_embedding;

// Without an angle the spec has no embedding, and make_photo then leaves the photo's features
// empty.
PhotoSpec at(std::optional<double> degrees) {
  PhotoSpec spec;
  if (degrees) spec.embedding = planar_embedding(*degrees);
  return spec;
}

// Expected values come from the same cosine_similarity call on the same kind of vectors, since the
// results are compared exactly, with no tolerance.
float sim(double degrees) { return embedding::cosine_similarity(planar_embedding(0), planar_embedding(degrees)); }

TEST(AveragePairwiseSimilarity, Cases) {
  const std::vector<AnalyzedPhoto> photos = make_photos({at(0), at(std::nullopt), at(60), at(90), at(30)});
  struct Case {
    const char* name;
    std::vector<size_t> members;
    std::optional<float> expected;
  };
  // A mean needs at least one pair of members with embeddings, so {0, 1} gives nothing. Photos 0,
  // 2 and 4 stand at 0, 60 and 30 degrees: (0.5 + 0.866 + 0.866) / 3 is about 0.744.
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
  // In the reordering case the input angles are 45, 0, 50 and 10. From 45 the nearest is 50, from
  // there 10 is nearer than 0, so the chain is 6, 1, 3, 0.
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

// The chain one comparison at a time, as the rule reads.
std::vector<size_t> chain_one_by_one(const std::vector<AnalyzedPhoto>& photos, const std::vector<size_t>& input) {
  std::vector<size_t> rest, without;
  // Photos without features are set apart first, because the similarity lambda below reads
  // features without checking for them.
  for (size_t i : input) (photos[i].features ? rest : without).push_back(i);
  std::vector<size_t> chain;
  if (!rest.empty()) {
    chain.push_back(rest.front());
    rest.erase(rest.begin());
  }
  const auto s = [&](size_t a, size_t b) {
    return embedding::cosine_similarity(photos[a].features->embedding.values, photos[b].features->embedding.values);
  };
  while (!rest.empty()) {
    size_t best = 0;
    float best_similarity = s(chain.back(), rest[0]);
    for (size_t k = 1; k < rest.size(); ++k) {
      // The strict comparison keeps the earlier candidate on a tie. It is also false whenever
      // either side is NaN, so a NaN neither replaces the best nor gets replaced once it is the
      // first candidate.
      if (s(chain.back(), rest[k]) > best_similarity) {
        best = k;
        best_similarity = s(chain.back(), rest[k]);
      }
    }
    chain.push_back(rest[best]);
    // Erasing in place keeps the remaining photos in input order, which later ties depend on;
    // swapping with the last element would break that.
    rest.erase(rest.begin() + ptrdiff_t(best));
  }
  chain.insert(chain.end(), without.begin(), without.end());
  return chain;
}

TEST(OrderScreenshotsBySimilarity, LongListsGiveTheSameChain) {
  // Long enough for the similarities to be computed on the task pool; few
  // distinct embeddings, so ties are everywhere, and some NaN ones.
  std::mt19937 rng(21);
  std::vector<std::vector<float>> pool;
  for (int k = 0; k < 30; ++k) pool.push_back(testing::random_unit(rng, 16));
  pool.push_back(std::vector<float>(16, std::numeric_limits<float>::quiet_NaN()));
  std::vector<PhotoSpec> specs;
  for (int i = 0; i < 1500; ++i) {
    PhotoSpec spec;
    // About one photo in twenty has no embedding, and the others share 31 vectors, so each vector
    // occurs some 46 times.
    if (rng() % 20 != 0) spec.embedding = pool[rng() % pool.size()];
    specs.push_back(spec);
  }
  const std::vector<AnalyzedPhoto> photos = make_photos(specs);
  std::vector<size_t> input(photos.size());
  for (size_t i = 0; i < input.size(); ++i) input[i] = i;
  // Shuffling makes input order differ from photo index, so a tie settled by index instead of
  // input position would show up.
  std::shuffle(input.begin(), input.end(), rng);
  EXPECT_EQ(order_screenshots_by_similarity(photos, input), chain_one_by_one(photos, input));
}

}  // namespace
}  // namespace tovrin::pipeline
