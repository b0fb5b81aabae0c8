// Grouping of similar shots: photos whose embeddings are similar enough, under
// capture-time limits, merged greedily by complete linkage with a size cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/photo_metadata.h"
#include "analysis/records.h"

namespace tovrin::cluster {

// One photo as the clustering sees it. Only the capture time of `metadata` is read.
struct EmbeddingClusterItem {
  std::optional<PhotoMetadata> metadata;
  std::optional<std::vector<float>> embedding;
  size_t index = 0;  // the item's own position; not read by the clustering
  size_t root = 0;   // root index of the photo
};

// A borrowed view of one item: what the clustering reads, without copying the
// embedding. `embedding` is null when the photo has none; it must outlive the call.
struct ClusterPoint {
  std::optional<int64_t> capture_time;
  const std::vector<float>* embedding = nullptr;
  size_t root = 0;
};

// A cluster: item positions (at least 2) in the order in which they were merged.
using Cluster = std::vector<size_t>;

// The pair test: may two photos of similarity `similarity` and the given capture
// times be linked under the thresholds and time limits of `config`?
// NaN similarities never pass. Pure; thread-safe.
bool pair_passes(float similarity, std::optional<int64_t> time_a, std::optional<int64_t> time_b,
                 const PipelineConfig& config);

// Clusters the items by embedding similarity. Reads similarity_threshold,
// strong_similarity_threshold, max_time_gap_secs, strong_max_time_gap_secs and
// max_group_size of `config`; without `allow_cross_root` only items of the same
// root are linked. Returns clusters of at least 2 positions; the order of the
// clusters carries no meaning. Runs the pair search on the default task pool
// (or the arena of the calling thread); callable from several threads at once.
std::vector<Cluster> build_hybrid_embedding_clusters(std::span<const EmbeddingClusterItem> items,
                                                     const PipelineConfig& config, bool allow_cross_root);

// The same over borrowed views; positions refer to `points`.
std::vector<Cluster> cluster_points(std::span<const ClusterPoint> points, const PipelineConfig& config,
                                    bool allow_cross_root);

}  // namespace tovrin::cluster
