/*
 * Checks how look-alike photos are grouped by embedding similarity, capture time and root.
 * Hand-made items with known similarities go through build_hybrid_embedding_clusters case by case,
 * and a plain rewrite of the rules, cluster_as_written, serves as the reference for 400 random
 * items. Both rest on pair_passes, which has its own table at the end. Pairs merge from the most
 * similar down, and a merge needs every cross pair to pass and the size cap to hold.
 */
#include "analysis/cluster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>

#include "grouping_fixtures.h"

namespace tovrin::cluster {
namespace {

using testing::planar_embedding;
using testing::star_embedding;

constexpr int64_t YEAR = 365 * 24 * 3600;

// An item reduced to what clustering looks at. Left-out fields mean no embedding, no capture time
// and root 0.
struct ItemSpec {
  std::optional<std::vector<float>> embedding;
  std::optional<int64_t> capture_time;
  size_t root = 0;
};

// Each item's index is its position in specs, so the numbers in the expected clusters are
// positions in the case's list.
std::vector<EmbeddingClusterItem> make_items(const std::vector<ItemSpec>& specs) {
  std::vector<EmbeddingClusterItem> items;
  for (size_t i = 0; i < specs.size(); ++i) {
    PhotoMetadata metadata;
    metadata.capture_time = specs[i].capture_time;
    items.push_back({metadata, specs[i].embedding, i, specs[i].root});
  }
  return items;
}

// The clusters in a canonical order (by first member); members keep merge order.
std::vector<Cluster> canonical(std::vector<Cluster> clusters) {
  // Vectors compare element by element, and no item is in two clusters, so the first member
  // decides. Only the order of the clusters is evened out; a wrong order of members still fails
  // the comparison.
  std::sort(clusters.begin(), clusters.end());
  return clusters;
}

std::vector<ItemSpec> star(size_t count, double similarity, std::optional<int64_t> time = std::nullopt) {
  std::vector<ItemSpec> specs;
  for (size_t k = 0; k < count; ++k) specs.push_back({star_embedding(k, similarity), time});
  return specs;
}

struct ClusterCase {
  const char* name;
  std::vector<ItemSpec> items;
  float strong = 0.90f;
  bool cross_root = true;
  std::vector<Cluster> expected;
};

TEST(BuildHybridEmbeddingClusters, EdgeCases) {
  // The added entries are zeros, which change neither the dot product nor the length, so the
  // similarity to the unpadded embedding stays the same.
  std::vector<float> padded = star_embedding(1, 0.95);
  padded.resize(EMBEDDING_DIM + 8, 0.0f);
  // The planar arguments act as angles in degrees, with the cosine of their difference as
  // similarity: 25 gives about 0.906, 30 about 0.866 and 55 about 0.574. With the default lower
  // threshold of 0.82, the first chain merges 0-1 at 0.906 and then refuses 2, since 0-2 reaches
  // only 0.574. In the twelve-item case 0 gathers items up to the cap of 10, and the late pair
  // 10-11 still merges on its own.
  const ClusterCase cases[] = {
      {"three at 0.95 without capture times", star(3, 0.95), 0.90f, true, {{0, 1, 2}}},
      {"the same below a strong threshold of 0.97", star(3, 0.95), 0.97f, true, {}},
      {"between the thresholds, 900 s apart",
       {{planar_embedding(0), 1000}, {planar_embedding(30), 1900}},
       0.90f,
       true,
       {{0, 1}}},
      {"between the thresholds, 901 s apart",
       {{planar_embedding(0), 1000}, {planar_embedding(30), 1901}},
       0.90f,
       true,
       {}},
      {"between the thresholds, one capture time missing",
       {{planar_embedding(0), 1000}, {planar_embedding(30), std::nullopt}},
       0.90f,
       true,
       {}},
      {"strong pair a year apart",
       {{star_embedding(0, 0.95), 0}, {star_embedding(1, 0.95), YEAR}},
       0.90f,
       true,
       {{0, 1}}},
      {"chain A-B-C without A-C: only the stronger pair",
       {{planar_embedding(0), 0}, {planar_embedding(25), 0}, {planar_embedding(55), 0}},
       0.90f,
       true,
       {{0, 1}}},
      {"chain A-B-C, the stronger pair second",
       {{planar_embedding(0), 0}, {planar_embedding(30), 0}, {planar_embedding(55), 0}},
       0.90f,
       true,
       {{1, 2}}},
      {"twelve equal pairs with a cap of 10", star(12, 0.95), 0.90f, true, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11}}},
      {"two roots, no cross-root grouping",
       {{star_embedding(0, 0.95), std::nullopt, 0}, {star_embedding(1, 0.95), std::nullopt, 1}},
       0.90f,
       false,
       {}},
      {"two roots, cross-root grouping",
       {{star_embedding(0, 0.95), std::nullopt, 0}, {star_embedding(1, 0.95), std::nullopt, 1}},
       0.90f,
       true,
       {{0, 1}}},
      {"items without an embedding are never members",
       {{std::nullopt}, {star_embedding(0, 0.95)}, {std::nullopt}, {star_embedding(1, 0.95)}},
       0.90f,
       true,
       {{1, 3}}},
      {"only one item with an embedding", {{star_embedding(0, 0.95)}, {std::nullopt}}, 0.90f, true, {}},
      {"no items", {}, 0.90f, true, {}},
      {"different embedding lengths are still compared", {{star_embedding(0, 0.95)}, {padded}}, 0.90f, true, {{0, 1}}},
      {"equal similarities: the lower first position merges first",
       // 0-1 and 0-2 are equally similar, 1-2 is no pair: 0 takes 1 first.
       {{planar_embedding(0), 0}, {planar_embedding(-30), 0}, {planar_embedding(30), 0}},
       0.90f,
       true,
       {{0, 1}}},
      {"equal similarities: then the lower second position",
       {{planar_embedding(-30), 0}, {planar_embedding(0), 0}, {planar_embedding(30), 0}},
       0.90f,
       true,
       {{0, 1}}},
  };
  for (const ClusterCase& c : cases) {
    PipelineConfig config;
    config.strong_similarity_threshold = c.strong;
    const std::vector<EmbeddingClusterItem> items = make_items(c.items);
    EXPECT_EQ(canonical(build_hybrid_embedding_clusters(items, config, c.cross_root)), c.expected) << c.name;
  }
}

// The cluster holding the pair's lower position comes first and the other is appended, so the
// result is {1, 0, 2, 3} and is compared unsorted. Even the widest pair, 0-1 at 22 degrees, has a
// similarity of about 0.93, so linkage refuses nothing.
TEST(BuildHybridEmbeddingClusters, MembersComeInMergeOrder) {
  // 2-3 is the strongest pair; then 0-3 brings {2, 3} to 0's cluster, then
  // 1-2 brings that cluster to 1's.
  std::vector<ItemSpec> specs = {
      {planar_embedding(10), 0}, {planar_embedding(-12), 0}, {planar_embedding(0), 0}, {planar_embedding(1), 0}};
  PipelineConfig config;
  config.similarity_threshold = 0.5f;
  const std::vector<EmbeddingClusterItem> items = make_items(specs);
  EXPECT_EQ(build_hybrid_embedding_clusters(items, config, true), std::vector<Cluster>({{1, 0, 2, 3}}));
}

TEST(BuildHybridEmbeddingClusters, CompleteLinkageChecksTimeOfEveryCrossPair) {
  // 0-1 and 1-2 are within 900 s, 0-2 is not; all below the strong threshold.
  std::vector<ItemSpec> specs = {
      {star_embedding(0, 0.85), 0}, {star_embedding(1, 0.85), 800}, {star_embedding(2, 0.85), 1600}};
  // With the default limit of 900 s, 0-1 merges first; 1-2 passes as a pair, but the merge would
  // also join 0 and 2, 1600 s apart, and is refused. A limit of exactly 1600 lets all three in.
  PipelineConfig config;
  const std::vector<EmbeddingClusterItem> items = make_items(specs);
  EXPECT_EQ(canonical(build_hybrid_embedding_clusters(items, config, true)), std::vector<Cluster>({{0, 1}}));
  config.max_time_gap_secs = 1600;
  EXPECT_EQ(canonical(build_hybrid_embedding_clusters(items, config, true)), std::vector<Cluster>({{0, 1, 2}}));
}

// Clustering as the rules read, every candidate pair stored: the plain
// search, the pair test on each edge and on each cross pair of a merge.
std::vector<Cluster> cluster_as_written(const std::vector<EmbeddingClusterItem>& items, const PipelineConfig& config,
                                        bool cross_root) {
  struct E {
    size_t a, b;
    float s;
  };
  // Holds every pair that reaches the lower threshold, even one that fails on time or root,
  // because the linkage check looks similarities up here and tests the times itself.
  std::map<std::pair<size_t, size_t>, float> candidates;
  std::vector<E> edges;
  // Needs metadata on every item, even when the capture time inside it is missing.
  const auto time = [&](size_t k) { return items[k].metadata->capture_time; };
  for (size_t i = 0; i < items.size(); ++i) {
    for (size_t j = i + 1; j < items.size(); ++j) {
      if (!items[i].embedding || !items[j].embedding) continue;
      const float s = embedding::cosine_similarity(*items[i].embedding, *items[j].embedding);
      // Written as a negation so that a NaN similarity is dropped too.
      if (!(s >= config.similarity_threshold)) continue;
      candidates[{i, j}] = s;
      if ((cross_root || items[i].root == items[j].root) && pair_passes(s, time(i), time(j), config)) {
        edges.push_back({i, j, s});
      }
    }
  }
  // Edges were collected by rising i, then rising j, and the stable sort keeps that order among
  // equal similarities. That gives the tie rule: lower first position, then lower second.
  std::stable_sort(edges.begin(), edges.end(), [](const E& x, const E& y) { return x.s > y.s; });
  std::vector<size_t> cluster_of(items.size());
  std::vector<Cluster> members(items.size());
  // Each item starts as its own cluster, labelled by its position; cluster_of and members must
  // change together from here on.
  for (size_t k = 0; k < items.size(); ++k) cluster_of[k] = k, members[k] = {k};
  for (const E& e : edges) {
    const size_t a = cluster_of[e.a], b = cluster_of[e.b];
    // A cluster may reach max_group_size exactly. A refused edge changes nothing, so later, weaker
    // edges can still grow either cluster.
    if (a == b || members[a].size() + members[b].size() > config.max_group_size) continue;
    bool linked = true;
    // Roots need no check here: without cross-root grouping every edge stays within one root, so
    // the clusters built from edges do as well.
    for (size_t x : members[a]) {
      for (size_t y : members[b]) {
        auto it = candidates.find({std::min(x, y), std::max(x, y)});
        // A pair missing from the map was below the threshold; minus infinity makes pair_passes
        // turn it down whatever the times.
        const float s = it == candidates.end() ? -std::numeric_limits<float>::infinity() : it->second;
        linked = linked && pair_passes(s, time(x), time(y), config);
      }
    }
    if (!linked) continue;
    // The members of b must be relabelled before its list is cleared, or they would keep pointing
    // at an empty cluster.
    for (size_t y : members[b]) cluster_of[y] = a;
    members[a].insert(members[a].end(), members[b].begin(), members[b].end());
    members[b].clear();
  }
  // Removes both the lists emptied by merges and the items that never merged, among them those
  // without an embedding.
  std::erase_if(members, [](const Cluster& c) { return c.size() < 2; });
  return members;
}

TEST(BuildHybridEmbeddingClusters, SameClustersAsTheRulesRead) {
  // Families of look-alikes with and without capture times, in three roots:
  // many candidate pairs fail the time limits or cross roots.
  std::mt19937 rng(17);
  std::vector<EmbeddingClusterItem> items;
  std::vector<float> centre = testing::random_unit(rng, 32);
  for (size_t i = 0; i < 400; ++i) {
    // A new centre comes up about once in six items, so neighbours in the list tend to be
    // look-alikes of one family.
    if (rng() % 6 == 0) centre = testing::random_unit(rng, 32);
    PhotoMetadata metadata;
    // About a quarter of the items have no time; the rest spread over 4000 s, so gaps fall on both
    // sides of the 900 s limit.
    if (rng() % 4 != 0) metadata.capture_time = int64_t(rng() % 4000);
    std::optional<std::vector<float>> embedding;
    if (rng() % 30 != 0) embedding = testing::jittered(centre, 0.15f + float(rng() % 50) / 100.0f, rng);
    items.push_back({metadata, embedding, i, size_t(rng() % 3)});
  }
  for (float threshold : {0.5f, 0.82f}) {
    // The cap of 3 makes refusals for size common, where a difference in merge order would show in
    // the clusters.
    for (uint32_t cap : {3u, 10u}) {
      for (bool cross_root : {true, false}) {
        PipelineConfig config;
        config.similarity_threshold = threshold;
        config.max_group_size = cap;
        EXPECT_EQ(canonical(build_hybrid_embedding_clusters(items, config, cross_root)),
                  canonical(cluster_as_written(items, config, cross_root)))
            << "threshold " << threshold << ", cap " << cap << ", cross-root " << cross_root;
      }
    }
  }
}

TEST(PairPasses, Rules) {
  PipelineConfig with_strong_limit;
  // By default a strong pair passes at any gap. With this limit, 61 s fails at 0.95 although it is
  // well within the 900 s for weaker pairs; when a time is missing, the limit does not apply.
  with_strong_limit.strong_max_time_gap_secs = 60;
  // Subtracting these ends in 64 bits would wrap to -1 and pass as a tiny gap.
  const int64_t min = std::numeric_limits<int64_t>::min();
  const int64_t max = std::numeric_limits<int64_t>::max();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float s;
    std::optional<int64_t> a, b;
    // A reference, so both configurations must be declared before the table and outlive it.
    const PipelineConfig& config;
    bool expected;
  };
  const PipelineConfig defaults;
  const Case cases[] = {
      {"below T", 0.81f, 0, 0, defaults, false},
      {"at T, same time", 0.82f, 0, 0, defaults, true},
      {"at T, no times", 0.82f, std::nullopt, 0, defaults, false},
      {"at S, no times", 0.90f, std::nullopt, std::nullopt, defaults, true},
      {"NaN", nan, 0, 0, defaults, false},
      {"times in either order", 0.85f, 900, 0, defaults, true},
      {"gap beyond 64 bits does not wrap", 0.85f, min, max, defaults, false},
      {"strong with a limit, inside", 0.95f, 0, 60, with_strong_limit, true},
      {"strong with a limit, outside", 0.95f, 0, 61, with_strong_limit, false},
      {"strong with a limit, no times", 0.95f, std::nullopt, 61, with_strong_limit, true},
  };
  for (const Case& c : cases) EXPECT_EQ(pair_passes(c.s, c.a, c.b, c.config), c.expected) << c.name;
}

}  // namespace
}  // namespace tovrin::cluster
