/*
 * Runs a scan from inventory to finished groups. Stored and fresh outcomes are sorted into photos
 * and failures, matching photos from earlier scans are appended, then exact groups are built and
 * similar groups follow from them. Photos refer to each other by index, which equals their
 * position in result.photos, and row_holds_blob and stored_rows run parallel to that list. The
 * order of the steps keeps these positions aligned, so photos may be appended but not reordered or
 * removed.
 */
#include "analysis/pipeline_run.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "analysis/analysis_stage.h"
#include "analysis/grouping_memo.h"
#include "analysis/scan_inventory.h"

namespace tovrin::pipeline {
namespace {

// Two photos are exact copies when their pixel hashes match, within one root
// unless copies may be grouped across roots.
struct ExactKey {
  PixelHash hash{};
  size_t root = 0;
  bool operator==(const ExactKey&) const = default;
};

// Hashes the first eight bytes of the pixel hash together with the root. Keys with equal prefixes
// may collide here; ExactKey's equality still compares the full hash.
struct ExactKeyHash {
  size_t operator()(const ExactKey& key) const {
    uint64_t prefix = 0;  // the hash is already uniform
    std::memcpy(&prefix, key.hash.data(), sizeof prefix);
    // Spreads small root numbers over the whole word, so the same picture in different roots lands
    // on different values. Root 0 leaves the prefix unchanged.
    return size_t(prefix ^ (uint64_t(key.root) * 0x9E3779B97F4A7C15ull));
  }
};

ExactKey exact_key(const PixelHash& hash, size_t root, const PipelineConfig& config) {
  // With cross-root copies allowed, every key gets root 0, so equal hashes match wherever the
  // files lie. Otherwise roots 0 and 1 give two different keys.
  return {hash, config.allow_cross_root ? 0 : root};
}

AnalyzedPhoto to_photo(RawAnalysis&& raw, AnalyzedFields&& fields, size_t index) {
  AnalyzedPhoto photo;
  photo.path = std::move(raw.path);
  photo.size = raw.size;
  photo.mtime = raw.mtime;
  photo.root = raw.root;
  photo.version = raw.version;
  photo.metadata = std::move(fields.metadata);
  photo.features = std::move(fields.features);
  photo.index = index;
  photo.sharpness = fields.sharpness;
  photo.adjusted_quality = fields.adjusted_quality;
  photo.low_quality = fields.low_quality;
  photo.is_screenshot = fields.is_screenshot;
  photo.pixel_hash = fields.pixel_hash;
  return photo;
}

// Sorts one outcome into the photos or the failure lists of `result`.
void sort_outcome(RawAnalysis&& raw, PipelineResult& result) {
  if (auto* fields = std::get_if<AnalyzedFields>(&raw.result)) {
    // The fields live inside raw, so they are moved out first and the two arguments of to_photo do
    // not overlap.
    AnalyzedFields taken = std::move(*fields);
    // The size is read before the photo is added, so the index is the photo's own position.
    result.photos.push_back(to_photo(std::move(raw), std::move(taken), result.photos.size()));
    return;
  }
  const DecodeError& error = std::get<DecodeError>(raw.result);
  // Kept apart from the other failures, as a path without a message.
  if (error.kind == DecodeError::Kind::HeicCodecMissing) {
    result.heic_codec_missing.push_back(std::move(raw.path));
  } else {
    result.failures.emplace_back(std::move(raw.path), error.display());
  }
}

std::vector<size_t> indexes_where(const std::vector<AnalyzedPhoto>& photos, bool AnalyzedPhoto::*flag) {
  std::vector<size_t> indexes;
  for (const AnalyzedPhoto& photo : photos) {
    if (photo.*flag) indexes.push_back(photo.index);
  }
  return indexes;
}

// Adds the stored photos outside the scope that are exact copies of this
// scan's own photos; they take part only in the exact groups. Returns how many.
uint64_t add_earlier_matches(std::vector<RawAnalysis>& earlier, const std::vector<bool>& rows_hold_blobs,
                             std::vector<StoredRowKeys>& rows, const PipelineConfig& config, PipelineResult& result) {
  if (earlier.empty()) return 0;
  // Built once from this scan's photos and not extended below, so an earlier photo must match one
  // of them; two earlier photos that match just each other stay out.
  std::unordered_set<ExactKey, ExactKeyHash> keys;
  for (const AnalyzedPhoto& photo : result.photos) {
    if (photo.pixel_hash) keys.insert(exact_key(*photo.pixel_hash, photo.root, config));
  }
  uint64_t added = 0;
  for (size_t k = 0; k < earlier.size(); ++k) {
    RawAnalysis& raw = earlier[k];
    auto* fields = std::get_if<AnalyzedFields>(&raw.result);
    if (fields == nullptr || !keys.contains(exact_key(fields->pixel_hash, raw.root, config))) continue;
    // The outcome is known to hold fields, so this adds exactly one photo. The two lines after it
    // add one entry each, which keeps the three lists parallel.
    sort_outcome(std::move(raw), result);
    result.row_holds_blob.push_back(rows_hold_blobs[k]);
    result.stored_rows.emplace_back(std::move(rows[k]));
    ++added;
  }
  return added;
}

// Groups of at least 2 photos with the same exact key, each ascending.
std::vector<std::vector<size_t>> build_exact_groups(const std::vector<AnalyzedPhoto>& photos,
                                                    const PipelineConfig& config) {
  std::unordered_map<ExactKey, size_t, ExactKeyHash> group_of;
  std::vector<std::vector<size_t>> groups;
  for (const AnalyzedPhoto& photo : photos) {
    if (!photo.pixel_hash) continue;
    // A new key gets the number of the group about to be added. Photos 0, 1 and 2 with keys A, B,
    // A give A group 0 and B group 1, so the groups are {0, 2} and {1}, and only {0, 2} survives
    // the removal below.
    auto [it, inserted] = group_of.try_emplace(exact_key(*photo.pixel_hash, photo.root, config), groups.size());
    if (inserted) groups.emplace_back();
    groups[it->second].push_back(photo.index);
  }
  // Done last, because removing groups shifts the positions that group_of holds.
  std::erase_if(groups, [](const std::vector<size_t>& group) { return group.size() < 2; });
  return groups;
}

// The similar groups of the first `scanned` photos, cleared of the exact
// groups' members: the groups the index keeps when they were made of the
// same inputs, else grouped now.
void set_similar_groups(PipelineResult& result, size_t scanned, const PipelineConfig& config,
                        const std::optional<StoredGroupingMemo>& memo) {
  // Leaves out the appended earlier photos, which take part in exact groups alone.
  const std::span<const AnalyzedPhoto> photos = std::span(result.photos).first(scanned);
  // The exact groups are among the digested inputs, so they must be final by now. The digest is
  // kept in the result even when the remembered groups are used.
  result.grouping_inputs = grouping_inputs_digest(photos, result.exact_groups, config);
  if (auto kept = remembered_similar_groups(memo, result.grouping_inputs, scanned)) {
    result.similar_groups = std::move(*kept);
    result.similar_groups_remembered = true;
    return;
  }
  // Receives all the photos, not just the scanned ones, because exact groups may hold indexes of
  // appended photos.
  result.similar_groups =
      suppress_redundant_similar_groups(build_similar_groups(photos, config), result.exact_groups, result.photos);
}

}  // namespace

std::optional<PipelineResult> run_pipeline_with(std::span<const ScanRoot> roots, const PipelineConfig& config,
                                                const ProgressFn& on_progress, const CancelFn& is_cancelled,
                                                const ScanWork& work) {
  ScanInventory inventory = take_inventory(roots, config, work.walk, work.reconstruct);
  const uint64_t reused = inventory.reused.size();
  on_progress(reused, reused + inventory.to_analyse.size());
  std::vector<RawAnalysis> analysed =
      analyse_files(inventory.to_analyse, config, reused, on_progress, is_cancelled, work.analyze);
  // Comes before sorting, so a cancelled scan returns no partial result.
  if (is_cancelled()) return std::nullopt;

  PipelineResult result;
  // Assigned before the outcomes are sorted, since sort_outcome appends file failures to this list
  // and a later assignment would discard them.
  result.failures = std::move(inventory.unreadable_folders);
  result.photos.reserve(inventory.reused.size() + analysed.size() + inventory.earlier.size());
  // Reused photos go first because the two row lists taken over below follow their order. The
  // lists line up as long as each reused outcome yields a photo.
  for (RawAnalysis& raw : inventory.reused) sort_outcome(std::move(raw), result);
  result.row_holds_blob = std::move(inventory.reused_rows_hold_blobs);
  result.stored_rows.assign(std::make_move_iterator(inventory.reused_rows.begin()),
                            std::make_move_iterator(inventory.reused_rows.end()));
  for (RawAnalysis& raw : analysed) sort_outcome(std::move(raw), result);
  // Fresh photos get false and an empty stored row. With 3 reused and 5 analysed files of which 1
  // fails, there are 7 photos and the lists grow from 3 to 7; going by the number of analysed
  // files would give 8.
  result.row_holds_blob.resize(result.photos.size(), false);
  result.stored_rows.resize(result.photos.size());
  // Taken before earlier matches are appended. The two index lists below are likewise made first,
  // so they name photos of this scan alone.
  const size_t scanned = result.photos.size();  // the photos the similar groups are made of
  result.screenshots = indexes_where(result.photos, &AnalyzedPhoto::is_screenshot);
  result.low_quality = indexes_where(result.photos, &AnalyzedPhoto::low_quality);
  result.earlier_scan_matches =
      add_earlier_matches(inventory.earlier, inventory.earlier_rows_hold_blobs, inventory.earlier_rows, config, result);
  result.index_version = inventory.index_version;
  // Needs the earlier matches in place to group them with this scan's copies, and must come before
  // the similar groups, which are cleared of exact copies.
  result.exact_groups = build_exact_groups(result.photos, config);
  set_similar_groups(result, scanned, config, inventory.grouping_memo);
  result.raw_skipped = 0;
  result.kept_excluded = inventory.kept_excluded;
  result.dataless_skipped = inventory.dataless_skipped;
  result.dataless_skipped_bytes = inventory.dataless_skipped_bytes;
  return result;
}

}  // namespace tovrin::pipeline
