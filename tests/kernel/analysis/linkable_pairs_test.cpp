/*
 * Checks that the search for linkable pairs, which may use the time rules to skip work, finds
 * exactly what the full similarity search finds. Random collections are built from fixed seeds, a
 * pair filter is made from the same settings, and both searches run with that filter, once within
 * roots and once across them. The full search is the reference, so no expected pairs are written
 * down.
 */
#include "analysis/linkable_pairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "grouping_fixtures.h"

namespace tovrin::cluster {
namespace {

using testing::jittered;
using testing::random_unit;

// Photos of families of similar shots: embeddings, capture times (bursts,
// spread out, some missing) and roots.
struct Collection {
  // Owns the embeddings that the points refer to by plain pointer. Each sits in its own
  // allocation, so its address holds while this list grows or the collection is moved; the
  // collection must outlive the points' use.
  std::vector<std::unique_ptr<std::vector<float>>> storage;
  std::vector<ClusterPoint> points;
};

// `time_of(rng, family_time)` gives each photo's capture time.
template <typename TimeOf>
Collection families(size_t count, size_t dim, uint32_t seed, TimeOf time_of) {
  // All draws come from this one generator in a fixed order, so adding or removing one changes
  // every photo after it.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> spread(0.05f, 0.9f);
  Collection c;
  std::vector<float> centre = random_unit(rng, dim);
  float family_spread = spread(rng);
  int64_t family_time = 1'500'000'000;
  for (size_t i = 0; i < count; ++i) {
    // About one photo in six starts a new family. Its time moves on by 0 to 3999 seconds, so
    // neighbouring families may overlap in time or lie far apart.
    if (rng() % 6 == 0) {
      centre = random_unit(rng, dim);
      family_spread = spread(rng);
      family_time += int64_t(rng() % 4000);
    }
    ClusterPoint p;
    p.root = rng() % 5 == 0 ? 1 : 0;
    p.capture_time = time_of(rng, family_time);
    // About one photo in 19 gets no embedding, so places in the storage do not match photo
    // indices.
    if (rng() % 19 != 0) {
      c.storage.push_back(std::make_unique<std::vector<float>>(jittered(centre, family_spread, rng)));
      p.embedding = c.storage.back().get();
    }
    c.points.push_back(p);
  }
  return c;
}

std::optional<int64_t> burst_time(std::mt19937& rng, int64_t family_time) {
  if (rng() % 9 == 0) return std::nullopt;
  // Offsets reach 1199 seconds, so with a gap of 900 even two shots of one family can be too far
  // apart.
  return family_time + int64_t(rng() % 1200);
}

// The filter the grouping uses: same root unless cross-root, and the pair test.
PairFilter linkable(std::span<const ClusterPoint> points, const PipelineConfig& config, bool cross_root) {
  // The settings are copied but the span is just a view, so the filter must not outlive the
  // points.
  return [points, config, cross_root](size_t i, size_t j, float similarity) {
    if (!cross_root && points[i].root != points[j].root) return false;
    return pair_passes(similarity, points[i].capture_time, points[j].capture_time, config);
  };
}

PipelineConfig config_of(float moderate, float strong, int64_t gap, std::optional<int64_t> strong_gap = {}) {
  PipelineConfig config;
  config.similarity_threshold = moderate;
  config.strong_similarity_threshold = strong;
  config.max_time_gap_secs = gap;
  config.strong_max_time_gap_secs = strong_gap;
  return config;
}

// Both searches get the same filter, so a difference can come only from how candidates are found.
// The full search takes the moderate threshold alone; the other takes all the settings and must
// still lose no pair.
void expect_same_as_full_search(const Collection& c, const PipelineConfig& config, const std::string& what) {
  for (bool cross_root : {false, true}) {
    const PairFilter keep = linkable(c.points, config, cross_root);
    const CandidatePairs expected = find_candidate_pairs(c.points, config.similarity_threshold, keep);
    const CandidatePairs found = linkable_candidate_pairs(c.points, config, keep);
    EXPECT_EQ(found, expected) << what << (cross_root ? ", cross-root" : "") << ": " << found.pair_count() << " vs "
                               << expected.pair_count();
  }
}

TEST(LinkablePairs, SameAsTheFullSearchUnderEveryRule) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 400 photos make 79,800 possible pairs, searched anew for each rule.
  const Collection bursts = families(400, 48, 1, burst_time);
  const struct {
    const char* name;
    PipelineConfig config;
  } cases[] = {
      {"defaults", PipelineConfig{}},
      {"loosest", config_of(0.55f, 0.70f, 900)},
      {"strictest", config_of(0.95f, 0.98f, 900)},
      {"strong below moderate", config_of(0.85f, 0.60f, 900)},
      {"strong never (NaN)", config_of(0.70f, nan, 900)},
      {"moderate NaN", config_of(nan, 0.90f, 900)},
      {"no time gap", config_of(0.70f, 0.90f, -1)},
      {"zero time gap", config_of(0.70f, 0.90f, 0)},
      {"strong time limit", config_of(0.70f, 0.85f, 900, 600)},
      {"huge time gap", config_of(0.70f, 0.90f, std::numeric_limits<int64_t>::max())},
  };
  for (const auto& c : cases) expect_same_as_full_search(bursts, c.config, c.name);
}

TEST(LinkablePairs, SameAsTheFullSearchAtTheEdgesOfTime) {
  // Times at the ends of the range (the gap taken without overflow), exactly
  // on the gap, and all alike (the sweep gives way to the full search).
  const int64_t lowest = std::numeric_limits<int64_t>::min();
  const int64_t highest = std::numeric_limits<int64_t>::max();
  // The lowest and highest times lie almost 2^64 apart, more than an int64_t can hold. The
  // multiples 0, 900 and 1800 put neighbours exactly on the gap and the outer two beyond it.
  const Collection extremes = families(300, 16, 2, [&](std::mt19937& rng, int64_t) -> std::optional<int64_t> {
    switch (rng() % 4) {
      case 0:
        return lowest + int64_t(rng() % 1000);
      case 1:
        return highest - int64_t(rng() % 1000);
      case 2:
        return int64_t(rng() % 3) * 900;
      default:
        return std::nullopt;
    }
  });
  expect_same_as_full_search(extremes, config_of(0.5f, 0.9f, 900), "extreme times");
  // Even this largest gap is smaller than the distance between the two ends of the range.
  expect_same_as_full_search(extremes, config_of(0.5f, 0.9f, highest), "extreme times, any gap");
  const Collection alike = families(700, 8, 3, [](std::mt19937&, int64_t) { return std::optional<int64_t>(42); });
  expect_same_as_full_search(alike, config_of(0.6f, 0.9f, 900), "one time for all");
}

TEST(LinkablePairs, SameAsTheFullSearchForMixedLengths) {
  Collection c = families(60, 12, 4, burst_time);
  // Photo 3 must have an embedding here, which depends on the seed and on the order of draws in
  // the builder.
  auto shorter = std::make_unique<std::vector<float>>(*c.points[3].embedding);
  shorter->resize(7);
  c.points[3].embedding = shorter.get();
  // Moving the pointer hands over ownership but not the address, so the point set above stays
  // valid.
  c.storage.push_back(std::move(shorter));
  expect_same_as_full_search(c, config_of(0.3f, 0.8f, 900), "mixed lengths");
}

}  // namespace
}  // namespace tovrin::cluster
