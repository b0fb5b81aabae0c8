// Similar groups of a scan: built from the non-screenshot photos, then cleared
// of the photos that already stand in an exact-copy group. A scan may take
// these from the index instead (grouping_memo.h): a change to what they make
// of the same inputs raises kGroupingRulesVersion there.
#include <unordered_set>

#include "analysis/burst.h"
#include "analysis/cluster.h"
#include "analysis/pipeline.h"

namespace tovrin::pipeline {

std::vector<SimilarGroup> build_similar_groups(std::span<const AnalyzedPhoto> photos, const PipelineConfig& config) {
  // Borrowed views instead of copied items: a scan's embeddings can take
  // hundreds of megabytes, and the photos outlive the clustering anyway.
  std::vector<size_t> candidates;
  std::vector<cluster::ClusterPoint> points;
  for (size_t i = 0; i < photos.size(); ++i) {
    const AnalyzedPhoto& photo = photos[i];
    if (photo.is_screenshot) continue;
    candidates.push_back(i);
    points.push_back({photo.metadata ? photo.metadata->capture_time : std::nullopt,
                      photo.features ? &photo.features->embedding.values : nullptr, photo.root});
  }
  std::vector<SimilarGroup> groups;
  for (const cluster::Cluster& positions : cluster::cluster_points(points, config, config.allow_cross_root)) {
    SimilarGroup group;
    for (size_t position : positions) group.members.push_back(candidates[position]);
    group.is_burst = classify_burst(photos, group.members);
    groups.push_back(std::move(group));
  }
  return groups;
}

std::vector<SimilarGroup> suppress_redundant_similar_groups(std::vector<SimilarGroup> similar_groups,
                                                            const std::vector<std::vector<size_t>>& exact_groups,
                                                            std::span<const AnalyzedPhoto> photos) {
  std::unordered_set<size_t> in_exact_group;
  for (const auto& group : exact_groups) in_exact_group.insert(group.begin(), group.end());
  std::vector<SimilarGroup> kept;
  for (SimilarGroup& group : similar_groups) {
    std::erase_if(group.members, [&](size_t m) { return in_exact_group.contains(m); });
    if (group.members.size() < 2) continue;
    group.is_burst = classify_burst(photos, group.members);
    kept.push_back(std::move(group));
  }
  return kept;
}

}  // namespace tovrin::pipeline
