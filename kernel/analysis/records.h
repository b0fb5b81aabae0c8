// The records the analysis kernel passes between its modules and hands to the
// scan and regrouping API. Plain values.
//
// A photo is referred to by its photo index: its position in
// PipelineResult::photos. A root is referred to by its root index: its position
// in the roots list handed to the pipeline (and in root_lower_priority).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "analysis/features.h"
#include "analysis/photo_metadata.h"
#include "core/file_version.h"

namespace tovrin {

class Store;

using PixelHash = std::array<uint8_t, 32>;

// One root of a scan.
struct ScanRoot {
  std::filesystem::path path;
  // Not owned. Files under a root without a store are never reused from the index.
  Store* store = nullptr;
};

// Keeper rule for RAW and JPEG copies of one shot; the byte values are those of the bridge.
enum class RawJpgPreference : uint8_t {
  PreferRaw = 0,
  PreferJpeg = 1,
  NoPreference = 2,
  KeepBoth = 3,
};

// The settings of one scan or regrouping; read-only while in use.
struct PipelineConfig {
  float similarity_threshold = 0.82f;
  float strong_similarity_threshold = 0.90f;
  int64_t max_time_gap_secs = 900;
  std::optional<int64_t> strong_max_time_gap_secs;  // absent: no limit
  uint32_t max_group_size = 10;
  float blur_threshold = 60.0f;
  bool include_subfolders = true;
  // The format switches of the walk, in this order.
  bool enable_jpeg = true;
  bool enable_png = true;
  bool enable_heic = true;
  bool enable_tiff = true;
  bool enable_webp = true;
  bool enable_bmp = true;
  bool enable_raw = true;
  bool allow_cross_root = true;
  bool include_kept = false;
  bool hydrate_cloud_files = false;
  RawJpgPreference raw_jpg_preference = RawJpgPreference::PreferRaw;
  // Keepers of a similar group of fewer than 5, of 5 to 9, of 10 or more members.
  uint32_t keep_count_small = 1;
  uint32_t keep_count_medium = 1;
  uint32_t keep_count_large = 1;
  std::optional<std::filesystem::path> thumbnails_dir;  // absent: no thumbnails written
  // One per root, in root order; a missing entry means not lower priority.
  std::vector<bool> root_lower_priority;
  // The files this scan is about; absent means every file found.
  std::optional<std::set<std::filesystem::path>> scope;
};

// One photo of a result.
struct AnalyzedPhoto {
  std::filesystem::path path;
  uint64_t size = 0;
  int64_t mtime = 0;  // whole Unix seconds
  size_t root = 0;    // root index
  std::optional<PhotoMetadata> metadata;
  std::optional<Features> features;
  size_t index = 0;  // photo index; always equals the position in PipelineResult::photos
  float sharpness = 0.0f;
  float adjusted_quality = 0.0f;
  bool low_quality = false;
  bool is_screenshot = false;
  std::optional<PixelHash> pixel_hash;
  FileVersion version;  // the version of the file analysed, as the walk read it
};

// What a photo's stored row held besides its analysis, when the photo was
// taken over from it: the row's id and the user's decision.
struct StoredRowKeys {
  int64_t id = 0;
  std::optional<std::string> user_decision;

  bool operator==(const StoredRowKeys&) const = default;
};

// One group of similar shots.
struct SimilarGroup {
  std::vector<size_t> members;  // photo indexes, at least 2, none twice
  bool is_burst = false;
};

// The result of a scan, owned by the caller.
struct PipelineResult {
  std::vector<AnalyzedPhoto> photos;
  std::vector<std::vector<size_t>> exact_groups;  // each ascending, at least 2
  std::vector<SimilarGroup> similar_groups;
  std::vector<size_t> screenshots;  // ascending
  std::vector<size_t> low_quality;  // ascending
  // One per folder the walk could not open, then one per file whose analysis ended in
  // DecodeError::Other: (path, message).
  std::vector<std::pair<std::filesystem::path, std::string>> failures;
  std::vector<std::filesystem::path> heic_codec_missing;
  uint64_t raw_skipped = 0;  // always 0
  uint64_t kept_excluded = 0;
  uint64_t dataless_skipped = 0;
  uint64_t dataless_skipped_bytes = 0;
  uint64_t earlier_scan_matches = 0;
  // Per photo (by index): whether it was taken over from a stored row that
  // holds its embedding blob byte for byte, as the index of the first root
  // with a store was when read, at data version `index_version`
  // (StoreTxn::data_version; absent when it was not read). While that
  // connection reads the same version, writing such a photo needs no blob.
  std::vector<bool> row_holds_blob;
  // Per photo (by index): the keys of the stored row it was taken over from,
  // as read at `index_version`; absent for a photo analysed anew.
  std::vector<std::optional<StoredRowKeys>> stored_rows;
  std::optional<int64_t> index_version;
  // The digest of what decided `similar_groups` (analysis/grouping_memo.h),
  // and whether they are the groups the index kept for that digest.
  std::array<uint8_t, 32> grouping_inputs{};
  bool similar_groups_remembered = false;
};

}  // namespace tovrin
