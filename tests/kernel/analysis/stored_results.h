// Writes a scan's photos into the index as the scan API does, so that the
// next scan can take them over.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/records.h"
#include "core/hex.h"
#include "core/store.h"

namespace tovrin::testing {

// Each photo must have its pixel hash and features, which are dereferenced unchecked; metadata may
// be absent. The function returns void because ASSERT_TRUE needs that, and a failed assertion
// leaves only this function, before the commit.
inline void store_results(Store& store, const PipelineResult& result) {
  StoreTxn txn = store.begin().value();
  for (const AnalyzedPhoto& photo : result.photos) {
    PhotoUpsert row;
    row.path = photo.path.string();
    row.file_size = int64_t(photo.size);
    row.modified_unix = photo.mtime;
    row.version = photo.version;
    row.pixel_hash = to_hex(*photo.pixel_hash);
    row.visual_features = photo.features->to_bytes();
    if (photo.metadata) row.timestamp_unix = photo.metadata->capture_time;
    row.blur_variance = photo.sharpness;
    row.keeper_score = photo.adjusted_quality;
    row.is_unusable = photo.low_quality;
    row.is_screenshot = photo.is_screenshot;
    ASSERT_TRUE(txn.upsert_photo(row).ok());
  }
  ASSERT_TRUE(txn.commit().ok());
}

// Matches the path text exactly as store_results wrote it, since decisions are set by row id. A
// path that matches no row changes nothing and reports no failure.
inline void set_decision(Store& store, const std::filesystem::path& path, const std::string& decision) {
  const std::vector<PhotoRow> rows = store.all_photos().value();
  for (const PhotoRow& row : rows) {
    if (row.path == path.string()) {
      ASSERT_TRUE(store.set_decision(row.id, decision).ok());
    }
  }
}

}  // namespace tovrin::testing
