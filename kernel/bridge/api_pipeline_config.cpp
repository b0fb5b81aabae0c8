/*
 * Translates the options and roots of a request into a PipelineConfig. The scan settings start
 * from the regrouping settings and add to them, so a rule set in regroup_pipeline_config applies
 * to both kinds of call.
 */
#include "bridge/api_pipeline_config.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tovrin::api {
namespace {

// Groups of similar shots are limited in time and size by fixed rules, not by settings.
constexpr int64_t kMaxTimeGapSecs = 900;
constexpr uint32_t kMaxGroupSize = 10;

// Clamping comes before the cast because a plain cast would wrap: -1 would become 4294967295
// instead of 0. A request of 5000000000 gives 4294967295.
uint32_t keep_count(int64_t requested) {
  return static_cast<uint32_t>(std::clamp<int64_t>(requested, 0, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

PipelineConfig regroup_pipeline_config(const bridge::ScanOptionsDto& options,
                                       std::span<const bridge::ScanRootDto> roots) {
  PipelineConfig config;
  config.similarity_threshold = static_cast<float>(options.moderateVisualThreshold);
  config.strong_similarity_threshold = static_cast<float>(options.nearDuplicateVisualThreshold);
  config.max_time_gap_secs = kMaxTimeGapSecs;
  config.strong_max_time_gap_secs = std::nullopt;
  config.max_group_size = kMaxGroupSize;
  config.keep_count_small = keep_count(options.keepCountSmall);
  config.keep_count_medium = keep_count(options.keepCountMedium);
  config.keep_count_large = keep_count(options.keepCountLarge);
  // The cast carries the number over unchanged, so the option's values must match those of
  // RawJpgPreference.
  config.raw_jpg_preference = static_cast<RawJpgPreference>(options.rawJpgPreference);
  config.root_lower_priority.clear();
  // Flags are added in the order of the roots, so flag i belongs to roots[i]; a photo's root index
  // depends on that order.
  for (const bridge::ScanRootDto& root : roots) config.root_lower_priority.push_back(root.lowerPriority);
  return config;
}

PipelineConfig scan_pipeline_config(const bridge::ScanOptionsDto& options, std::span<const bridge::ScanRootDto> roots,
                                    const std::filesystem::path& thumbnails_dir) {
  PipelineConfig config = regroup_pipeline_config(options, roots);
  config.blur_threshold = static_cast<float>(options.blurVarianceThreshold);
  config.include_subfolders = options.includeSubfolders;
  config.enable_jpeg = options.enableJpeg;
  config.enable_png = options.enablePng;
  config.enable_heic = options.enableHeic;
  config.enable_tiff = options.enableTiff;
  config.enable_webp = options.enableWebp;
  config.enable_bmp = options.enableBmp;
  config.enable_raw = options.enableRaw;
  config.allow_cross_root = options.compareAcrossFolders;
  config.include_kept = options.showPreviouslyKeptPhotos;
  config.hydrate_cloud_files = options.forceHydrateCloudFiles;
  config.thumbnails_dir = thumbnails_dir;
  // Without this test an empty list would produce a scope that is present but empty, instead of an
  // absent one. The paths are copied into the config.
  if (!options.scopePaths.empty()) {
    config.scope.emplace(options.scopePaths.begin(), options.scopePaths.end());
  }
  return config;
}

}  // namespace tovrin::api
