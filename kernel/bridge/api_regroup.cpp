#include "bridge/api_regroup.h"

#include <unordered_set>

#include "analysis/burst.h"
#include "analysis/cluster.h"
#include "analysis/exif.h"
#include "analysis/file_identity.h"
#include "bridge/api_group_records.h"
#include "bridge/api_index.h"
#include "bridge/api_pipeline_config.h"
#include "bridge/internal_failure.h"
#include "bridge/panic_diag.h"

namespace tovrin::api {
namespace {

constexpr const char* kRegroupPersistFailed = "failed to persist recluster results";

// True when `root` is a leading part of `path`, compared by whole components.
bool is_under(const std::filesystem::path& path, const std::filesystem::path& root) {
  auto part = path.begin();
  for (const auto& root_part : root) {
    if (root_part.empty()) continue;  // the trailing separator of "/photos/"
    if (part == path.end() || *part != root_part) return false;
    ++part;
  }
  return true;
}

// The index of the first root `path` lies under; 0 when none.
size_t root_of(const std::filesystem::path& path, std::span<const bridge::ScanRootDto> roots) {
  for (size_t i = 0; i < roots.size(); ++i) {
    if (is_under(path, std::filesystem::path(roots[i].path))) return i;
  }
  return 0;
}

// The photo as the clustering and the keeper rules need it, from its row.
AnalyzedPhoto photo_from_row(const PhotoRow& row, size_t index, std::span<const bridge::ScanRootDto> roots) {
  AnalyzedPhoto photo;
  photo.path = row.path;
  PhotoMetadata metadata;
  metadata.capture_time = row.timestamp_unix;
  metadata.gps_lat = row.gps_lat;
  metadata.gps_lon = row.gps_lon;
  if (photo.path.has_filename()) {
    metadata.filename_index = exif::extract_filename_index(path_text(photo.path.filename()));
  }
  photo.metadata = std::move(metadata);
  if (row.visual_features) {
    if (auto embedding = EmbeddingFeatures::from_bytes(*row.visual_features)) {
      photo.features = Features{std::move(*embedding)};
    }
  }
  photo.size = static_cast<uint64_t>(std::max<int64_t>(row.file_size, 0));
  photo.mtime = row.modified_unix;
  photo.root = root_of(photo.path, roots);
  photo.index = index;
  photo.sharpness = static_cast<float>(row.blur_variance.value_or(0.0));
  photo.adjusted_quality = static_cast<float>(row.keeper_score.value_or(0.0));
  photo.low_quality = row.is_unusable.value_or(false);
  photo.is_screenshot = row.is_screenshot.value_or(false);
  return photo;
}

// The stored rows with the given ids, in stored order; none when the read fails.
// An index written before scans made files unique by identity can hold one
// file under two paths (a link and its target, overlapping roots): only the
// first such row takes part, so a file is never grouped with itself.
std::vector<PhotoRow> selected_rows(const Store& store, const std::vector<int64_t>& photo_ids) {
  auto rows = store.all_photos();
  if (!rows.ok()) return {};
  const std::unordered_set<int64_t> wanted(photo_ids.begin(), photo_ids.end());
  std::vector<PhotoRow> selected;
  std::vector<std::filesystem::path> paths;
  for (PhotoRow& row : rows.value()) {
    if (!wanted.contains(row.id)) continue;
    paths.emplace_back(row.path);
    selected.push_back(std::move(row));
  }
  const std::vector<bool> repeated = pipeline::repeated_files(paths);
  std::vector<PhotoRow> unique;
  unique.reserve(selected.size());
  for (size_t i = 0; i < selected.size(); ++i) {
    if (!repeated[i]) unique.push_back(std::move(selected[i]));
  }
  return unique;
}

// The clusters of the photos that are not screenshots, as photo indexes. The
// clustering borrows the photos' embeddings: a copy would double the largest
// part of the memory a regrouping holds.
std::vector<cluster::Cluster> cluster_non_screenshots(std::span<const AnalyzedPhoto> photos,
                                                      const PipelineConfig& config, bool allow_cross_root) {
  std::vector<cluster::ClusterPoint> points;
  std::vector<size_t> photo_of_point;
  for (const AnalyzedPhoto& photo : photos) {
    if (photo.is_screenshot) continue;
    points.push_back({photo.metadata ? photo.metadata->capture_time : std::nullopt,
                      photo.features ? &photo.features->embedding.values : nullptr, photo.root});
    photo_of_point.push_back(photo.index);
  }
  std::vector<cluster::Cluster> clusters = cluster::cluster_points(points, config, allow_cross_root);
  for (cluster::Cluster& members : clusters) {
    for (size_t& member : members) member = photo_of_point[member];
  }
  return clusters;
}

bridge::RegroupResultDto recluster_photos_inner(const std::vector<int64_t>& photo_ids,
                                                const std::vector<bridge::ScanRootDto>& roots,
                                                const bridge::ScanOptionsDto& options) {
  const std::filesystem::path data_dir = library_data_dir();
  const std::filesystem::path thumbnails_dir = data_dir / "thumbnails";
  const PipelineConfig config = regroup_pipeline_config(options, roots);
  Store store = open_index_store(data_dir);

  std::vector<PhotoRow> rows = selected_rows(store, photo_ids);
  std::vector<AnalyzedPhoto> photos;
  std::vector<int64_t> row_ids;
  photos.reserve(rows.size());
  for (PhotoRow& row : rows) {
    photos.push_back(photo_from_row(row, photos.size(), roots));
    row_ids.push_back(row.id);
    row.visual_features.reset();  // decoded into the photo; nothing reads the stored bytes again
  }
  const std::vector<cluster::Cluster> clusters = cluster_non_screenshots(photos, config, options.compareAcrossFolders);
  // Each photo was made from its row, whose path is its path text.
  PhotoRows photo_rows(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));

  auto txn = store.begin();
  if (!txn.ok()) bridge::abort_call(kRegroupPersistFailed, txn.error().display());
  GroupBuild build{txn.value(), photos, row_ids, photo_rows, config, thumbnails_dir};
  bridge::RegroupResultDto result;
  std::unordered_set<size_t> grouped;
  for (const cluster::Cluster& members : clusters) {
    const bool is_burst = pipeline::classify_burst(photos, members);
    result.groups.push_back(build_group_dto(build, "similar", is_burst, members));
    grouped.insert(members.begin(), members.end());
  }
  if (auto removed = txn->remove_unused_groups(); !removed.ok()) {
    bridge::abort_call(kRegroupPersistFailed, removed.error().display());
  }
  if (auto committed = txn->commit(); !committed.ok()) {
    bridge::abort_call(kRegroupPersistFailed, committed.error().display());
  }

  std::vector<size_t> screenshots;
  std::vector<size_t> low_quality;
  for (const AnalyzedPhoto& photo : photos) {
    if (photo.is_screenshot) screenshots.push_back(photo.index);
    if (photo.low_quality) low_quality.push_back(photo.index);
  }
  UngroupedLists lists = list_ungrouped(photos, grouped, screenshots, low_quality, photo_rows, thumbnails_dir);
  result.screenshots = std::move(lists.screenshots);
  result.unusable = std::move(lists.unusable);
  result.ungrouped = std::move(lists.ungrouped);
  return result;
}

}  // namespace

bridge::RegroupResultDto recluster_photos(const std::vector<int64_t>& photo_ids,
                                          const std::vector<bridge::ScanRootDto>& roots,
                                          const bridge::ScanOptionsDto& options) {
  return bridge::panic_diag::guard("recluster_photos",
                                   [&] { return recluster_photos_inner(photo_ids, roots, options); });
}

}  // namespace tovrin::api
