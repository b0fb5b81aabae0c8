#include "analysis/cluster.h"

#include <algorithm>
#include <bit>

#include "analysis/linkable_pairs.h"
#include "analysis/pair_search.h"

namespace tovrin::cluster {
namespace {

struct Edge {
  uint32_t a = 0;
  uint32_t b = 0;
  float similarity = 0.0f;
};

// A key whose signed order is the IEEE total order of the float.
int32_t total_order_key(float value) {
  const int32_t bits = std::bit_cast<int32_t>(value);
  return bits ^ int32_t(uint32_t(bits >> 31) >> 1);
}

// |a - b| without overflow: the modular difference of the larger minus the smaller.
uint64_t time_gap(int64_t a, int64_t b) { return a >= b ? uint64_t(a) - uint64_t(b) : uint64_t(b) - uint64_t(a); }

bool gap_within(uint64_t gap, int64_t limit) { return limit >= 0 && gap <= uint64_t(limit); }

// Whether the pair can ever link two photos: within one root unless
// cross-root grouping is allowed, and passing the pair test. Only such pairs
// are kept from the search. The others need not be stored: as an edge they
// are skipped, and in the complete-linkage test a stored pair that fails the
// pair test refuses a merge exactly as a missing one does, while cross-root
// pairs are never looked up when no cluster spans two roots. This keeps the
// pair lists near the number of real links even when a low threshold makes
// most pairs of a large collection similar enough.
PairFilter linkable_pairs(std::span<const ClusterPoint> points, const PipelineConfig& config, bool allow_cross_root) {
  return [points, &config, allow_cross_root](size_t i, size_t j, float similarity) {
    const ClusterPoint& a = points[i];
    const ClusterPoint& b = points[j];
    if (!allow_cross_root && a.root != b.root) return false;
    return pair_passes(similarity, a.capture_time, b.capture_time, config);
  };
}

// The edges: every kept pair, sorted by similarity, highest first, and among
// equal similarities in the walk order (lower position, then higher). That is
// a stable sort of the walk order; comparing the positions too gives the same
// order with an in-place sort, without a stable sort's buffer of half the edges.
std::vector<Edge> sorted_edges(const CandidatePairs& pairs) {
  std::vector<Edge> edges;
  edges.reserve(pairs.pair_count());
  for (size_t i = 0; i < pairs.size(); ++i) {
    for (const Neighbour& n : pairs.neighbours(i)) edges.push_back({uint32_t(i), n.position, n.similarity});
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) {
    const int32_t kx = total_order_key(x.similarity);
    const int32_t ky = total_order_key(y.similarity);
    if (kx != ky) return kx > ky;
    return x.a != y.a ? x.a < y.a : x.b < y.b;
  });
  return edges;
}

// Greedy complete linkage: clusters keyed by id (the position of their first
// member); two clusters merge only when every cross pair passes the pair test.
// Clusters are small (max_group_size), so that test is a few lookups.
class Linkage {
 public:
  Linkage(const CandidatePairs& pairs, const PipelineConfig& config)
      : pairs_(pairs), config_(config), cluster_of_(pairs.size()), members_(pairs.size()) {
    for (size_t k = 0; k < pairs.size(); ++k) {
      cluster_of_[k] = uint32_t(k);
      members_[k] = {k};
    }
  }

  void take(const Edge& edge) {
    const uint32_t a = cluster_of_[edge.a];
    const uint32_t b = cluster_of_[edge.b];
    if (a == b) return;
    if (members_[a].size() + members_[b].size() > config_.max_group_size) return;
    if (!fully_linked(members_[a], members_[b])) return;
    for (size_t y : members_[b]) cluster_of_[y] = a;
    members_[a].insert(members_[a].end(), members_[b].begin(), members_[b].end());
    members_[b] = {};
  }

  std::vector<Cluster> clusters() && {
    std::vector<Cluster> result;
    for (Cluster& m : members_) {
      if (m.size() >= 2) result.push_back(std::move(m));
    }
    return result;
  }

 private:
  // Every pair across the two clusters passes the pair test. The search kept
  // exactly the pairs that pass (a missing pair counts as similarity minus
  // infinity, which never passes), so this is a lookup. Roots need no test:
  // without the cross-root flag no edge, hence no cluster, spans two roots.
  bool fully_linked(const Cluster& a, const Cluster& b) const {
    for (size_t x : a) {
      for (size_t y : b) {
        if (!pairs_.similarity(std::min(x, y), std::max(x, y))) return false;
      }
    }
    return true;
  }

  const CandidatePairs& pairs_;
  const PipelineConfig& config_;
  std::vector<uint32_t> cluster_of_;
  std::vector<Cluster> members_;  // by cluster id; emptied when merged away
};

}  // namespace

bool pair_passes(float similarity, std::optional<int64_t> time_a, std::optional<int64_t> time_b,
                 const PipelineConfig& config) {
  if (!(similarity >= config.similarity_threshold)) return false;
  const bool strong = similarity >= config.strong_similarity_threshold;
  if (!time_a || !time_b) return strong;
  const uint64_t gap = time_gap(*time_a, *time_b);
  if (!strong) return gap_within(gap, config.max_time_gap_secs);
  return !config.strong_max_time_gap_secs || gap_within(gap, *config.strong_max_time_gap_secs);
}

std::vector<Cluster> cluster_points(std::span<const ClusterPoint> points, const PipelineConfig& config,
                                    bool allow_cross_root) {
  const CandidatePairs pairs =
      linkable_candidate_pairs(points, config, linkable_pairs(points, config, allow_cross_root));
  Linkage linkage(pairs, config);
  for (const Edge& edge : sorted_edges(pairs)) linkage.take(edge);
  return std::move(linkage).clusters();
}

std::vector<Cluster> build_hybrid_embedding_clusters(std::span<const EmbeddingClusterItem> items,
                                                     const PipelineConfig& config, bool allow_cross_root) {
  std::vector<ClusterPoint> points;
  points.reserve(items.size());
  for (const EmbeddingClusterItem& item : items) {
    points.push_back({item.metadata ? item.metadata->capture_time : std::nullopt,
                      item.embedding ? &*item.embedding : nullptr, item.root});
  }
  return cluster_points(points, config, allow_cross_root);
}

}  // namespace tovrin::cluster
