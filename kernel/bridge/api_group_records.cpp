/*
 * Turns photo indexes into the records of groups and of ungrouped photos. build_group_dto writes a
 * group into the caller's open transaction and then lets group_record, which writes nothing,
 * describe it. list_ungrouped sorts the remaining photos into three index lists and passes each to
 * records_of. Both routes end in photo_dto_from_row. The photo index is the shared key, so photos,
 * rows and photo_ids must have the same order and length.
 */
#include "bridge/api_group_records.h"

#include <sys/stat.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <optional>

#include "analysis/group_similarity.h"
#include "analysis/keeper.h"
#include "bridge/internal_failure.h"
#include "core/thumbnail_cache.h"
#include "core/utf8.h"

namespace tovrin::api {
namespace {

constexpr std::string_view kExactDuplicate = "exact_duplicate";

// The thumbnail's path text when a non-empty file is there.
std::optional<std::string> existing_thumbnail(const std::filesystem::path& thumbnails_dir, const PhotoRow& row) {
  // The cache path is asked for with the size and modified time stored in the row, not those the
  // photo file has now; the photo file itself is not looked at here.
  const std::filesystem::path thumbnail = thumbnail_cache::cache_path_for(
      thumbnails_dir, std::filesystem::path(row.path), row.file_size, row.modified_unix);
  struct stat status {};
  // A failed stat counts as no thumbnail whatever its cause, and so does a file of zero bytes.
  if (::stat(thumbnail.c_str(), &status) != 0 || status.st_size == 0) return std::nullopt;
  return path_text(thumbnail);
}

// Appends the record of photo `index` when its path has a row.
void append_record(std::vector<bridge::PhotoDto>& list, size_t index, bool is_keeper, const PhotoRows& rows,
                   const std::filesystem::path& thumbnails_dir) {
  if (rows[index]) list.push_back(photo_dto_from_row(*rows[index], is_keeper, thumbnails_dir));
}

// Lists shorter than this are made on the calling thread.
constexpr size_t PARALLEL_RECORDS_MIN = 512;

// The records (none a keeper) of the photos at `indexes`, in that order,
// leaving out photos whose path has no row. Each record asks the file system
// for its thumbnail, so long lists are made on the task pool.
std::vector<bridge::PhotoDto> records_of(std::span<const size_t> indexes, const PhotoRows& rows,
                                         const std::filesystem::path& thumbnails_dir) {
  std::vector<bridge::PhotoDto> list;
  // A list of 511 indexes stays on the calling thread; one of 512 goes to the pool.
  if (indexes.size() < PARALLEL_RECORDS_MIN) {
    for (const size_t index : indexes) append_record(list, index, false, rows, thumbnails_dir);
    return list;
  }
  // One slot per index lets each task write only its own elements, so no lock is needed and the
  // order of `indexes` survives whatever order the tasks finish in. For indexes 7, 2, 9 where
  // photo 2 has no row, the middle slot stays empty and the list becomes 7, 9.
  std::vector<std::optional<bridge::PhotoDto>> slots(indexes.size());
  tbb::parallel_for(tbb::blocked_range<size_t>(0, indexes.size()), [&](const tbb::blocked_range<size_t>& range) {
    for (size_t k = range.begin(); k != range.end(); ++k) {
      if (const std::optional<PhotoRow>& row = rows[indexes[k]])
        slots[k] = photo_dto_from_row(*row, false, thumbnails_dir);
    }
  });
  list.reserve(indexes.size());
  for (std::optional<bridge::PhotoDto>& slot : slots) {
    if (slot) list.push_back(std::move(*slot));
  }
  return list;
}

}  // namespace

std::string path_text(const std::filesystem::path& path) { return utf8_lossy(path.native()); }

bridge::GroupDto group_record(const GroupRecordSource& source, int64_t group_id, std::string_view kind, bool is_burst,
                              std::span<const size_t> members) {
  const PipelineConfig& config = source.config;
  // The group's size here includes members without a row, although those get no record below.
  const uint32_t keep_count = keeper::keep_count_for_group(kind, members.size(), config.keep_count_small,
                                                           config.keep_count_medium, config.keep_count_large);
  const std::vector<size_t> keeper_list = keeper::select_diverse_keepers(
      source.photos, members, keep_count, config.raw_jpg_preference, config.root_lower_priority);
  // The keepers are photo indexes, like the members, so the set answers for each member whether it
  // is one. A chosen keeper without a row gets no record, so fewer keepers than keep_count can
  // appear.
  const std::unordered_set<size_t> keepers(keeper_list.begin(), keeper_list.end());

  bridge::GroupDto group;
  group.id = group_id;
  group.kind = std::string(kind);
  group.isBurst = is_burst;
  group.photos.reserve(members.size());
  for (const size_t member : members) {
    append_record(group.photos, member, keepers.contains(member), source.rows, source.thumbnails_dir);
  }
  // Exact copies skip the pairwise comparison. When another kind has no average, similarity keeps
  // the value GroupDto starts with.
  if (kind == kExactDuplicate) {
    group.similarity = 1.0;
  } else if (const auto similarity = pipeline::average_pairwise_similarity(source.photos, members)) {
    group.similarity = static_cast<double>(*similarity);
  }
  return group;
}

bridge::GroupDto build_group_dto(GroupBuild& build, std::string_view kind, bool is_burst,
                                 std::span<const size_t> members) {
  // The group has to be created first, because the assignments and the record both need its id.
  auto group_id = build.txn.create_group(std::string(kind));
  if (!group_id.ok()) bridge::abort_call("failed to create group", group_id.error().display());
  // The store knows photos by row id, so each photo index is translated through photo_ids.
  for (const size_t member : members) (void)build.txn.set_group(build.photo_ids[member], group_id.value());
  return group_record({build.photos, build.rows, build.config, build.thumbnails_dir}, group_id.value(), kind, is_burst,
                      members);
}

// Measurements and flags the row lacks become 0.0 or false, so a reader of the record cannot tell
// them from stored zeros. The timestamp and the user's decision are passed on as they are.
bridge::PhotoDto photo_dto_from_row(const PhotoRow& row, bool is_keeper, const std::filesystem::path& thumbnails_dir) {
  bridge::PhotoDto photo;
  photo.id = row.id;
  photo.path = row.path;
  photo.fileSize = row.file_size;
  photo.blurVariance = row.blur_variance.value_or(0.0);
  photo.isUnusable = row.is_unusable.value_or(false);
  photo.isScreenshot = row.is_screenshot.value_or(false);
  photo.keeperScore = row.keeper_score.value_or(0.0);
  photo.isKeeper = is_keeper;
  photo.timestampUnix = row.timestamp_unix;
  photo.thumbnailPath = existing_thumbnail(thumbnails_dir, row);
  photo.userDecision = row.user_decision;
  return photo;
}

// Each photo lands in at most one list: being grouped wins over being a screenshot, which wins
// over low quality. With photos 0 to 5, grouped {0, 1}, screenshots {1, 2} and low quality {2, 3},
// the lists are screenshots 2, unusable 3 and ungrouped 4, 5.
UngroupedLists list_ungrouped(std::span<const AnalyzedPhoto> photos, const std::unordered_set<size_t>& grouped,
                              std::span<const size_t> screenshots, std::span<const size_t> low_quality,
                              const PhotoRows& rows, const std::filesystem::path& thumbnails_dir) {
  std::vector<size_t> lone_screenshots;
  for (const size_t index : screenshots) {
    if (!grouped.contains(index)) lone_screenshots.push_back(index);
  }
  const std::unordered_set<size_t> screenshot_set(screenshots.begin(), screenshots.end());
  std::vector<size_t> unusable;
  for (const size_t index : low_quality) {
    if (!grouped.contains(index) && !screenshot_set.contains(index)) unusable.push_back(index);
  }
  const std::unordered_set<size_t> low_quality_set(low_quality.begin(), low_quality.end());
  std::vector<size_t> ungrouped;
  for (size_t index = 0; index < photos.size(); ++index) {
    if (!grouped.contains(index) && !screenshot_set.contains(index) && !low_quality_set.contains(index)) {
      ungrouped.push_back(index);
    }
  }
  UngroupedLists lists;
  // The similarity order is settled on indexes before any record is made; records_of then keeps
  // it.
  lists.screenshots =
      records_of(pipeline::order_screenshots_by_similarity(photos, lone_screenshots), rows, thumbnails_dir);
  lists.unusable = records_of(unusable, rows, thumbnails_dir);
  lists.ungrouped = records_of(ungrouped, rows, thumbnails_dir);
  return lists;
}

}  // namespace tovrin::api
