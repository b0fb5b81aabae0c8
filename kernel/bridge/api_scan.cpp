#include "bridge/api_scan.h"

#include <tbb/parallel_for.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <span>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "analysis/grouping_memo.h"
#include "analysis/pipeline.h"
#include "bridge/api_group_records.h"
#include "bridge/api_index.h"
#include "bridge/api_pipeline_config.h"
#include "bridge/internal_failure.h"
#include "bridge/panic_diag.h"
#include "core/hex.h"
#include "core/stale_temporaries.h"
#include "core/storage_condition.h"
#include "core/thumbnail_cache.h"

namespace tovrin::api {
namespace {

constexpr const char* kScanPersistFailed = "failed to persist scan results";

bridge::ScanEventDto progress(const char* phase, uint64_t current = 0, uint64_t total = 0) {
  return bridge::ScanProgressDto{phase, static_cast<int64_t>(current), static_cast<int64_t>(total)};
}

// The row the index keeps of an analysed photo; without its embedding blob
// when the row is known to hold it already.
PhotoUpsert upsert_of(const AnalyzedPhoto& photo, bool with_blob) {
  PhotoUpsert row;
  row.path = path_text(photo.path);
  row.file_size = static_cast<int64_t>(photo.size);
  row.modified_unix = photo.mtime;
  row.version = photo.version;
  if (photo.pixel_hash) row.pixel_hash = to_hex(*photo.pixel_hash);
  if (photo.metadata) {
    row.timestamp_unix = photo.metadata->capture_time;
    row.gps_lat = photo.metadata->gps_lat;
    row.gps_lon = photo.metadata->gps_lon;
  }
  row.blur_variance = static_cast<double>(photo.sharpness);
  row.is_unusable = photo.low_quality;
  row.is_screenshot = photo.is_screenshot;
  row.keeper_score = static_cast<double>(photo.adjusted_quality);
  if (photo.features && with_blob) row.visual_features = photo.features->to_bytes();
  return row;
}

// What the transaction of a scan leaves for the summary.
struct PersistedScan {
  std::vector<bridge::GroupDto> groups;
  std::unordered_set<size_t> grouped;
  PhotoRows rows;
};

// A REAL value as the index gives it back: NaN is stored as NULL, and a
// whole number is stored as an integer, so -0.0 comes back as 0.0.
std::optional<double> as_stored(std::optional<double> value) {
  if (!value || std::isnan(*value)) return std::nullopt;
  return *value == 0.0 ? 0.0 : *value;
}

// The row a read gives back once `written` is written with its group over
// a row of these keys, without the embedding blob.
PhotoRow row_as_written(PhotoUpsert written, const StoredRowKeys& keys, std::optional<int64_t> group_id) {
  PhotoRow row;
  row.id = keys.id;
  row.path = std::move(written.path);
  row.file_size = written.file_size;
  row.modified_unix = written.modified_unix;
  row.content_hash = std::move(written.content_hash);
  row.pixel_hash = std::move(written.pixel_hash);
  row.timestamp_unix = written.timestamp_unix;
  row.gps_lat = as_stored(written.gps_lat);
  row.gps_lon = as_stored(written.gps_lon);
  row.blur_variance = as_stored(written.blur_variance);
  row.is_unusable = written.is_unusable;
  row.is_screenshot = written.is_screenshot;
  row.keeper_score = as_stored(written.keeper_score);
  row.version = written.version;
  row.group_id = group_id;
  row.user_decision = keys.user_decision;
  return row;
}

// Reads back the rows of the photos that have none yet: those analysed anew,
// and those whose path text another photo wrote too (names that are not
// UTF-8 can share one), since the last write of a path is what the index
// holds. A failed read leaves the photo without a row (and without a record).
void read_missing_rows(StoreTxn& txn, const PipelineResult& result, PhotoRows& rows) {
  std::unordered_set<std::string> reread;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i]) reread.insert(path_text(result.photos[i].path));
  }
  if (reread.empty()) return;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] && !reread.contains(rows[i]->path)) continue;
    auto row = txn.photo_at(path_text(result.photos[i].path));
    rows[i] = row.ok() ? std::move(row).value() : std::nullopt;
  }
}

// One group of a scan, as it goes into the index.
struct ScanGroup {
  const char* kind;
  bool is_burst;
  std::span<const size_t> members;
  int64_t id = 0;
};

// The exact groups, then the similar groups.
std::vector<ScanGroup> scan_groups(const PipelineResult& result) {
  std::vector<ScanGroup> groups;
  for (const std::vector<size_t>& members : result.exact_groups) groups.push_back({"exact_duplicate", false, members});
  for (const SimilarGroup& group : result.similar_groups) groups.push_back({"similar", group.is_burst, group.members});
  return groups;
}

// Creates the groups in order and returns the group each row ends in, by
// path text: a later group's assignment replaces an earlier one's.
std::unordered_map<std::string, int64_t> create_groups(StoreTxn& txn, std::vector<ScanGroup>& groups,
                                                       const PipelineResult& result) {
  std::unordered_map<std::string, int64_t> group_of_row;
  for (ScanGroup& group : groups) {
    auto id = txn.create_group(group.kind);
    if (!id.ok()) bridge::stop_call("failed to create group", id.error());
    group.id = id.value();
    for (const size_t member : group.members) group_of_row[path_text(result.photos[member].path)] = group.id;
  }
  return group_of_row;
}

// Whether the index still holds what the pipeline read from it, so that the
// rows the pipeline found holding a photo's blob still hold it. Asked only
// once this transaction writes (the groups are created first): from then on
// no other connection can commit until it ends.
bool index_unchanged_since_read(const StoreTxn& txn, const PipelineResult& result, bool txn_has_written) {
  if (!txn_has_written || !result.index_version) return false;
  const StoreResult<int64_t> version = txn.data_version();
  return version.ok() && *version == *result.index_version;
}

// Keeps the similar groups with the digest of what made them, for the next
// scan. Not kept, the next scan only groups again: a failure is no reason to
// lose this scan's results.
void keep_similar_groups(StoreTxn& txn, const PipelineResult& result) {
  if (result.similar_groups_remembered) return;
  const StoredGroupingMemo memo{{result.grouping_inputs.begin(), result.grouping_inputs.end()},
                                pipeline::encode_similar_groups(result.similar_groups)};
  (void)txn.keep_grouping_memo(memo);
}

// Creates the groups, writes every photo with the group it ends in (a row
// that already holds exactly these values is left as it is; a row known to
// hold the photo's blob gets the other values only, its blob neither made nor
// compared) and makes the groups' records with their keepers, all in one
// transaction that is rolled back when the call leaves without committing.
// While the index is as the pipeline read it, the row of a photo taken over
// is known without reading it again: the written values with the row's id
// and decision.
PersistedScan persist_scan(Store& store, const PipelineResult& result, const PipelineConfig& config,
                           const std::filesystem::path& thumbnails_dir) {
  auto txn = store.begin();
  if (!txn.ok()) bridge::stop_call(kScanPersistFailed, txn.error());
  std::vector<ScanGroup> groups = scan_groups(result);
  const std::unordered_map<std::string, int64_t> group_of_row = create_groups(*txn, groups, result);
  const bool index_as_read = index_unchanged_since_read(*txn, result, !groups.empty());
  PersistedScan persisted;
  persisted.rows.resize(result.photos.size());
  for (size_t i = 0; i < result.photos.size(); ++i) {
    const bool blob_stored = index_as_read && i < result.row_holds_blob.size() && result.row_holds_blob[i];
    PhotoUpsert row = upsert_of(result.photos[i], /*with_blob=*/!blob_stored);
    const auto group = group_of_row.find(row.path);
    const std::optional<int64_t> group_id =
        group == group_of_row.end() ? std::nullopt : std::optional<int64_t>(group->second);
    auto written = blob_stored ? txn->write_stored_photo(row, group_id) : txn->write_scanned_photo(row, group_id);
    if (!written.ok()) bridge::stop_call("failed to upsert photo", written.error());
    if (index_as_read && i < result.stored_rows.size() && result.stored_rows[i]) {
      persisted.rows[i] = row_as_written(std::move(row), *result.stored_rows[i], group_id);
    }
  }
  if (auto removed = txn->remove_unused_groups(); !removed.ok()) {
    bridge::abort_call(kScanPersistFailed, removed.error().display());
  }
  read_missing_rows(*txn, result, persisted.rows);
  // Each group's record picks its keepers and asks the file system for its
  // photos' thumbnails, apart from every other group's, so the records are
  // made on the task pool, each into its group's place.
  const GroupRecordSource source{result.photos, persisted.rows, config, thumbnails_dir};
  persisted.groups.resize(groups.size());
  tbb::parallel_for(size_t(0), groups.size(), [&](size_t g) {
    const ScanGroup& group = groups[g];
    persisted.groups[g] = group_record(source, group.id, group.kind, group.is_burst, group.members);
  });
  for (const ScanGroup& group : groups) persisted.grouped.insert(group.members.begin(), group.members.end());
  keep_similar_groups(*txn, result);
  if (auto committed = txn->commit(); !committed.ok()) {
    bridge::stop_call(kScanPersistFailed, committed.error());
  }
  return persisted;
}

// Whole seconds plus the nanoseconds as a fraction, since `start`.
double seconds_since(std::chrono::steady_clock::time_point start) {
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed - seconds);
  return static_cast<double>(seconds.count()) + static_cast<double>(nanos.count()) / 1e9;
}

bridge::ScanSummaryDto summarize(const PipelineResult& result, PersistedScan persisted,
                                 const std::filesystem::path& thumbnails_dir,
                                 std::chrono::steady_clock::time_point start) {
  bridge::ScanSummaryDto summary;
  UngroupedLists lists = list_ungrouped(result.photos, persisted.grouped, result.screenshots, result.low_quality,
                                        persisted.rows, thumbnails_dir);
  summary.totalPhotos = static_cast<int64_t>(result.photos.size()) - static_cast<int64_t>(result.earlier_scan_matches);
  summary.groups = std::move(persisted.groups);
  summary.screenshots = std::move(lists.screenshots);
  summary.unusable = std::move(lists.unusable);
  summary.ungrouped = std::move(lists.ungrouped);
  summary.decodeErrors = static_cast<int64_t>(result.failures.size());
  for (const auto& [path, message] : result.failures) {
    summary.decodeErrorDetails.push_back({path_text(path), message});
  }
  summary.heicCodecMissing = static_cast<int64_t>(result.heic_codec_missing.size());
  summary.rawSkipped = static_cast<int64_t>(result.raw_skipped);
  summary.previouslyKeptExcluded = static_cast<int64_t>(result.kept_excluded);
  summary.dehydratedSkipped = static_cast<int64_t>(result.dataless_skipped);
  summary.dehydratedSkippedBytes = static_cast<int64_t>(result.dataless_skipped_bytes);
  summary.earlierScanMatches = static_cast<int64_t>(result.earlier_scan_matches);
  summary.elapsedSeconds = seconds_since(start);
  return summary;
}

void scan_library_inner(const std::vector<bridge::ScanRootDto>& roots, const bridge::ScanOptionsDto& options,
                        const bridge::ScanEventSink& sink) {
  const std::filesystem::path data_dir = library_data_dir();
  const std::filesystem::path thumbnails_dir = data_dir / "thumbnails";
  std::error_code ignored;  // without the folder the analysis only writes no thumbnails
  std::filesystem::create_directories(thumbnails_dir, ignored);
  remove_stale_temporaries(thumbnails_dir, &thumbnail_cache::is_thumbnail_file_name);
  const PipelineConfig config = scan_pipeline_config(options, roots, thumbnails_dir);
  Store store = open_index_store_or_stop(data_dir);

  std::vector<ScanRoot> scan_roots;
  for (const bridge::ScanRootDto& root : roots) scan_roots.push_back({root.path, &store});
  sink.add(progress("scanning"));

  std::atomic<bool> cancelled{false};
  const auto start = std::chrono::steady_clock::now();
  std::optional<PipelineResult> result = pipeline::run_pipeline_cancellable(
      scan_roots, config, [&](uint64_t done, uint64_t total) { post_analyzing_progress(sink, cancelled, done, total); },
      [&] { return cancelled.load(std::memory_order_relaxed); });
  if (!result) return;

  sink.add(progress("grouping"));
  PersistedScan persisted = persist_scan(store, *result, config, thumbnails_dir);
  sink.add(bridge::ScanDoneDto{summarize(*result, std::move(persisted), thumbnails_dir, start)});
}

}  // namespace

void post_analyzing_progress(const bridge::ScanEventSink& sink, std::atomic<bool>& cancelled, uint64_t done,
                             uint64_t total) {
  if (!sink.add(progress("analyzing", done, total))) cancelled.store(true, std::memory_order_relaxed);
}

void scan_library(const std::vector<bridge::ScanRootDto>& roots, const bridge::ScanOptionsDto& options,
                  bridge::ScanEventSink sink) {
  try {
    bridge::panic_diag::guard("scan_library", [&] { scan_library_inner(roots, options, sink); });
  } catch (const StorageCondition& condition) {
    // The user interface hears of a scan's end on its stream only.
    sink.end_with_error(condition.what());
  }
}

}  // namespace tovrin::api
