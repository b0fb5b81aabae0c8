// The records a scan and a regrouping hand to the review: groups created in
// the index with their keepers, and the photo lists outside every group. Both
// functions make every record with the same builders, so a photo looks the
// same whichever call reported it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "analysis/records.h"
#include "bridge/records.h"
#include "core/store.h"

namespace tovrin::api {

// The index row of each photo, by photo index: the row of its path text;
// absent when that path has no row.
using PhotoRows = std::vector<std::optional<PhotoRow>>;

// A photo's path as the index stores it: UTF-8, ill-formed bytes replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

// What the records of one call's groups are made from. Everything is borrowed.
struct GroupRecordSource {
  std::span<const AnalyzedPhoto> photos;
  const PhotoRows& rows;
  const PipelineConfig& config;  // keep counts, RAW/JPEG preference, root priorities
  const std::filesystem::path& thumbnails_dir;
};

// The record of the group `group_id` of `kind`, whose members the index
// already holds: its keepers chosen, members in member order (a member whose
// path has no row gets no record), similarity 1.0 for exact copies, else the
// members' average similarity when there is one. Writes nothing.
bridge::GroupDto group_record(const GroupRecordSource& source, int64_t group_id, std::string_view kind, bool is_burst,
                              std::span<const size_t> members);

// What building the groups of one call shares. Everything is borrowed.
struct GroupBuild {
  StoreTxn& txn;  // the call's open transaction
  std::span<const AnalyzedPhoto> photos;
  std::span<const int64_t> photo_ids;  // row id by photo index
  const PhotoRows& rows;
  const PipelineConfig& config;  // keep counts, RAW/JPEG preference, root priorities
  const std::filesystem::path& thumbnails_dir;
};

// Creates one group of `kind` in the index, assigns its members (an
// assignment that fails is ignored) and returns its group_record. Aborts the
// call with "failed to create group: <cause>".
bridge::GroupDto build_group_dto(GroupBuild& build, std::string_view kind, bool is_burst,
                                 std::span<const size_t> members);

// The record of one index row; the thumbnail path only when that file exists and is not empty.
bridge::PhotoDto photo_dto_from_row(const PhotoRow& row, bool is_keeper, const std::filesystem::path& thumbnails_dir);

// The photos outside every group, as three lists of records (none a keeper).
struct UngroupedLists {
  std::vector<bridge::PhotoDto> screenshots;
  std::vector<bridge::PhotoDto> unusable;
  std::vector<bridge::PhotoDto> ungrouped;
};

// Splits the photos that are not in `grouped`: the screenshots among
// `screenshots` (put in similarity order), the low-quality photos among
// `low_quality` that are not screenshots, and every other photo in photo
// order. Photos whose path has no row are left out.
UngroupedLists list_ungrouped(std::span<const AnalyzedPhoto> photos, const std::unordered_set<size_t>& grouped,
                              std::span<const size_t> screenshots, std::span<const size_t> low_quality,
                              const PhotoRows& rows, const std::filesystem::path& thumbnails_dir);

}  // namespace tovrin::api
