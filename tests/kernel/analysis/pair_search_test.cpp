#include "analysis/pair_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "grouping_fixtures.h"

namespace tovrin::cluster {
namespace {

using testing::jittered;
using testing::random_unit;

// Embeddings and their borrowed views.
struct PointSet {
  std::vector<std::unique_ptr<std::vector<float>>> storage;
  std::vector<ClusterPoint> points;

  void add(std::optional<std::vector<float>> embedding) {
    ClusterPoint p;
    if (embedding) {
      storage.push_back(std::make_unique<std::vector<float>>(std::move(*embedding)));
      p.embedding = storage.back().get();
    }
    points.push_back(p);
  }
};

// Clustered embeddings: tight families around random centres, as a collection
// of bursts and look-alikes gives, some photos without an embedding.
PointSet clustered(size_t count, size_t dim, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> spread(0.05f, 0.9f);
  PointSet set;
  std::vector<float> centre = random_unit(rng, dim);
  float family_spread = spread(rng);
  for (size_t i = 0; i < count; ++i) {
    if (rng() % 7 == 0) {
      centre = random_unit(rng, dim);
      family_spread = spread(rng);
    }
    if (rng() % 23 == 0) {
      set.add(std::nullopt);
    } else {
      set.add(jittered(centre, family_spread, rng));
    }
  }
  return set;
}

// Thresholds that sit exactly on computed similarities (and one ulp around
// them), so that the estimate's tolerance is what decides.
std::vector<float> near_thresholds(const PointSet& set, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<float> thresholds = {0.82f, 0.5f, -1.0f};
  const auto& p = set.points;
  for (int k = 0; k < 4; ++k) {
    size_t i = rng() % p.size(), j = rng() % p.size();
    if (i == j || !p[i].embedding || !p[j].embedding) continue;
    const float s = embedding::cosine_similarity(*p[i].embedding, *p[j].embedding);
    thresholds.push_back(s);
    thresholds.push_back(std::nextafter(s, 2.0f));
    thresholds.push_back(std::nextafter(s, -2.0f));
  }
  return thresholds;
}

// Keeps about two pairs in three, by position and similarity.
bool some_pairs(size_t lower, size_t higher, float similarity) {
  return (lower + higher) % 3 != 0 || similarity > 0.9f;
}

// The pairs of `all` that `keep` accepts.
CandidatePairs filtered(const CandidatePairs& all, const PairFilter& keep) {
  std::vector<std::vector<Neighbour>> lists(all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    for (const Neighbour& n : all.neighbours(i)) {
      if (keep(i, n.position, n.similarity)) lists[i].push_back(n);
    }
  }
  return CandidatePairs(lists);
}

// The pruned search against the plain one at every threshold of
// near_thresholds. The plain search at a threshold keeps exactly the pairs
// whose similarity reaches it, so it runs once, over every pair, and each
// threshold filters that (the exact products are what a slow build spends its
// time on); with a filter it runs as it is.
void expect_same_pairs(const PointSet& set, uint32_t seed, size_t narrowed_from = NARROWED_ESTIMATE_POINTS_MIN,
                       double coarse_share_max = COARSE_PASSING_SHARE_MAX,
                       FirstEstimate first_estimate = widest_first_estimate(),
                       double unchecked_share_max = UNCHECKED_BYTES_SHARE_MAX) {
  const std::vector<float> thresholds = near_thresholds(set, seed);
  const CandidatePairs every_pair = pairs_all(set.points, -std::numeric_limits<float>::infinity());
  for (size_t k = 0; k < thresholds.size(); ++k) {
    const float t = thresholds[k];
    const CandidatePairs plain = filtered(every_pair, [t](size_t, size_t, float s) { return s >= t; });
    const CandidatePairs pruned =
        pairs_at_or_above(set.points, t, {}, narrowed_from, coarse_share_max, first_estimate, unchecked_share_max);
    EXPECT_EQ(pruned, plain) << "threshold " << t << ": " << pruned.pair_count() << " vs " << plain.pair_count();
    if (k != 1 && k != 3) continue;  // a filter at 0.5 and at one computed similarity
    EXPECT_EQ(pairs_all(set.points, t), plain) << "plain, threshold " << t;
    const CandidatePairs expected = filtered(plain, some_pairs);
    EXPECT_EQ(pairs_all(set.points, t, some_pairs), expected) << "plain, filtered, threshold " << t;
    EXPECT_EQ(pairs_at_or_above(set.points, t, some_pairs, narrowed_from, coarse_share_max, first_estimate,
                                unchecked_share_max),
              expected)
        << "pruned, filtered, threshold " << t;
  }
}

TEST(PairSearch, PrunedFindsExactlyThePlainCandidates) {
  // Sizes that cross the 256-row blocks and the 512-column tiles.
  expect_same_pairs(clustered(700, 24, 1), 11);
  expect_same_pairs(clustered(150, EMBEDDING_DIM, 2), 12);
  expect_same_pairs(clustered(130, 1, 3), 13);
  expect_same_pairs(clustered(90, 9, 4), 14);
}

// Embeddings whose length lies mostly in 40 directions, as a trained
// network's features do, so that the search estimates over their projections
// alone: 40 coordinates, or 40 random directions when `rotated`; with rows
// that defeat such an estimate: their length (almost) wholly outside those directions
// (near copies of each other), and degenerate ones.
PointSet concentrated(size_t count, size_t dim, uint32_t seed, bool rotated = false) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> spread(0.02f, 0.5f);
  std::vector<std::vector<float>> axes;
  for (size_t i = 0; i < 40; ++i) {
    std::vector<float> axis(dim, 0.0f);
    axis[3 * i + 1] = 1.0f;
    axes.push_back(rotated ? random_unit(rng, dim) : axis);
  }
  const auto family_centre = [&] {
    std::vector<float> v = random_unit(rng, dim);
    for (float& x : v) x *= 0.2f;
    std::vector<float> strong = random_unit(rng, axes.size());
    for (size_t i = 0; i < axes.size(); ++i) {
      for (size_t j = 0; j < dim; ++j) v[j] += strong[i] * axes[i][j];
    }
    return jittered(v, 0.0f, rng);
  };
  PointSet set;
  std::vector<float> centre = family_centre();
  float family_spread = spread(rng);
  std::vector<float> hidden(dim, 0.0f);
  hidden[dim - 1] = 1.0f;
  for (size_t i = 0; i < count; ++i) {
    if (rng() % 7 == 0) {
      centre = family_centre();
      family_spread = spread(rng);
    }
    switch (rng() % 29) {
      case 0:
        set.add(std::nullopt);
        break;
      case 1:
        set.add(jittered(hidden, 0.01f, rng));
        break;
      case 2:
        set.add(std::vector<float>(dim, 0.0f));
        break;
      default:
        set.add(jittered(centre, family_spread, rng));
    }
  }
  std::vector<float> scaled = *set.points[0].embedding;
  for (float& x : scaled) x *= 1e30f;
  set.add(scaled);
  std::vector<float> with_nan = *set.points[0].embedding;
  with_nan[7] = std::numeric_limits<float>::quiet_NaN();
  set.add(with_nan);
  set.add(hidden);
  return set;
}

TEST(PairSearch, NarrowedEstimateLosesNoPair) {
  // Narrowed however few the points are; with a first estimate in bytes
  // (checked by the full basis or computed exactly) or over a coarse basis
  // whatever it lets through (the coarse basis's rests are long: 32
  // directions cannot hold the 40 the rows use, so its bound is the loosest),
  // and with none.
  const struct {
    const char* name;
    double coarse_share_max;
    FirstEstimate first;
    double unchecked_share_max;
  } first_cases[] = {{"bytes first, full basis next", 1.0, FirstEstimate::Bytes, -1.0},
                     {"bytes first, exact next", 1.0, FirstEstimate::Bytes, 1.0},
                     {"coarse first", 1.0, FirstEstimate::Floats, -1.0},
                     {"full basis only", -1.0, FirstEstimate::Bytes, -1.0}};
  for (const auto& first : first_cases) {
    SCOPED_TRACE(first.name);
    const auto expect = [&](const PointSet& set, uint32_t seed) {
      expect_same_pairs(set, seed, 0, first.coarse_share_max, first.first, first.unchecked_share_max);
    };
    expect(concentrated(150, EMBEDDING_DIM, 6), 16);
    expect(concentrated(250, 256, 7), 17);
    // At 256 values the tolerance is a fifth of 1280's: the tighter case.
    expect(concentrated(200, 256, 8, /*rotated=*/true), 18);
    // Across the 256-row blocks, the 512-column tiles, the 16-row panels and
    // the groups of 8 rows estimated at once, none of them whole at the end.
    expect(concentrated(700, 256, 9, /*rotated=*/true), 19);
  }
}

// Pairs placed on either side of the threshold by one float step, in a
// collection whose rows all lie in a few directions, so that each estimate
// (over every coordinate, the full basis, or bytes or the coarse basis first) is tight
// and the tolerance alone decides: a pair at the threshold must be found, one
// step below it must not.
TEST(PairSearch, PairsAtTheThresholdEdgeUnderEveryEstimate) {
  std::mt19937 rng(21);
  PointSet set;
  const size_t dim = EMBEDDING_DIM;
  std::vector<std::vector<float>> axes;
  for (size_t i = 0; i < 6; ++i) axes.push_back(random_unit(rng, dim));
  for (size_t i = 0; i < 200; ++i) {
    std::vector<float> v(dim, 0.0f);
    std::normal_distribution<float> weight(0.0f, 1.0f);
    for (const auto& axis : axes) {
      const float w = weight(rng);
      for (size_t j = 0; j < dim; ++j) v[j] += w * axis[j];
    }
    set.add(jittered(v, 0.02f, rng));
  }
  const CandidatePairs every_pair = pairs_all(set.points, -std::numeric_limits<float>::infinity());
  const struct {
    const char* name;
    size_t narrowed_from;
    double coarse_share_max;
    FirstEstimate first;
    double unchecked_share_max;
  } estimates[] = {
      {"every coordinate", NARROWED_ESTIMATE_POINTS_MIN, COARSE_PASSING_SHARE_MAX, FirstEstimate::Floats, -1.0},
      {"full basis", 0, -1.0, FirstEstimate::Floats, -1.0},
      {"bytes first, full basis next", 0, 1.0, FirstEstimate::Bytes, -1.0},
      {"bytes first, exact next", 0, 1.0, FirstEstimate::Bytes, 1.0},
      {"coarse basis first", 0, 1.0, FirstEstimate::Floats, -1.0},
  };
  for (size_t pick = 0; pick < 5; ++pick) {
    const size_t i = pick * 37 % every_pair.size();
    ASSERT_FALSE(every_pair.neighbours(i).empty());
    const float s = every_pair.neighbours(i)[pick % every_pair.neighbours(i).size()].similarity;
    for (const float t : {s, std::nextafter(s, 2.0f)}) {
      const CandidatePairs plain = pairs_all(set.points, t);
      for (const auto& estimate : estimates) {
        EXPECT_EQ(pairs_at_or_above(set.points, t, {}, estimate.narrowed_from, estimate.coarse_share_max,
                                    estimate.first, estimate.unchecked_share_max),
                  plain)
            << estimate.name << ", threshold " << t << (t == s ? " (a pair's similarity)" : " (one step above)");
      }
    }
  }
}

TEST(PairSearch, PrunedHandlesDegenerateEmbeddings) {
  std::mt19937 rng(5);
  PointSet set;
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> base = random_unit(rng, 16);
  auto scaled = [&](float f) {
    std::vector<float> v = base;
    for (float& x : v) x *= f;
    return v;
  };
  set.add(base);
  set.add(std::vector<float>(16, 0.0f));
  set.add(scaled(1e-30f));
  set.add(scaled(1e30f));
  set.add(scaled(1e15f));
  std::vector<float> with_nan = base;
  with_nan[3] = nan;
  set.add(with_nan);
  std::vector<float> with_inf = base;
  with_inf[0] = inf;
  set.add(with_inf);
  set.add(jittered(base, 0.1f, rng));
  set.add(std::nullopt);
  set.add(base);
  for (float t : {0.82f, 0.0f, -0.0f, -inf, inf, 1e30f, -1e30f, nan}) {
    EXPECT_EQ(pairs_at_or_above(set.points, t), pairs_all(set.points, t)) << "threshold " << t;
  }
}

TEST(PairSearch, ChoosesThePlainSearchForMixedLengths) {
  PointSet set;
  set.add(std::vector<float>{1.0f, 0.0f, 0.0f});
  set.add(std::vector<float>{1.0f, 0.0f});
  set.add(std::vector<float>{});
  const CandidatePairs pairs = find_candidate_pairs(set.points, 0.5f);
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs.similarity(0, 1), std::optional<float>(1.0f));
  EXPECT_EQ(pairs.similarity(0, 2), std::nullopt);  // similarity 0 with an empty list
  EXPECT_EQ(pairs.pair_count(), 1u);
}

TEST(PairSearch, ListsAscendAndLookupsWork) {
  PointSet set = clustered(200, 32, 9);
  const CandidatePairs pairs = find_candidate_pairs(set.points, 0.3f);
  ASSERT_GT(pairs.pair_count(), 0u);
  for (size_t i = 0; i < pairs.size(); ++i) {
    uint32_t previous = uint32_t(i);
    for (const Neighbour& n : pairs.neighbours(i)) {
      EXPECT_GT(n.position, previous);
      previous = n.position;
      EXPECT_EQ(pairs.similarity(i, n.position), std::optional<float>(n.similarity));
      EXPECT_EQ(pairs.similarity(i, n.position),
                embedding::cosine_similarity(*set.points[i].embedding, *set.points[n.position].embedding));
    }
  }
  EXPECT_EQ(pairs.similarity(pairs.size(), 0), std::nullopt);
}

// Pairs gathered from ascending chunks are the lists they stand for: empty
// chunks, a position's pairs split across two chunks, positions without pairs
// before, between and after the others, and positions past the last pair.
TEST(PairSearch, PairsFromChunksEqualTheListsTheyHold) {
  const std::vector<std::vector<Neighbour>> lists = {{}, {{2, 0.9f}, {4, 0.8f}, {5, 0.7f}}, {}, {{4, 0.95f}}, {}, {},
                                                     {}};
  const struct {
    const char* name;
    std::vector<std::vector<FoundPair>> chunks;
  } cases[] = {
      {"one chunk", {{{1, {2, 0.9f}}, {1, {4, 0.8f}}, {1, {5, 0.7f}}, {3, {4, 0.95f}}}}},
      {"a chunk per position, some empty",
       {{}, {{1, {2, 0.9f}}, {1, {4, 0.8f}}, {1, {5, 0.7f}}}, {}, {{3, {4, 0.95f}}}, {}}},
      {"a position split across chunks", {{{1, {2, 0.9f}}}, {{1, {4, 0.8f}}, {1, {5, 0.7f}}, {3, {4, 0.95f}}}}},
  };
  for (auto c : cases) {
    const CandidatePairs pairs(lists.size(), std::move(c.chunks));
    EXPECT_EQ(pairs, CandidatePairs(lists)) << c.name;
    EXPECT_EQ(pairs.size(), lists.size()) << c.name;
  }
  EXPECT_EQ(CandidatePairs(3, {}), CandidatePairs(std::vector<std::vector<Neighbour>>(3))) << "no chunks";
}

}  // namespace
}  // namespace tovrin::cluster
