// The first half of a scan: what the index already knows and what the walk
// finds, sorted into files to analyse, stored analyses to reuse, stored
// analyses of files outside the scope, and the counts of what was left out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "analysis/photo_analysis.h"
#include "analysis/records.h"
#include "core/scan.h"
#include "core/store.h"

namespace tovrin::pipeline {

// Lists the photo files of one root (scan::iter_photos in a scan).
using WalkFn = std::function<std::vector<scan::FileRecord>(const std::filesystem::path& root, bool include_subfolders,
                                                           const scan::FormatSwitches& formats)>;
// Rebuilds the stored analysis of a row (reconstruct_from_cache in a scan).
// Called on pool workers, concurrently, each call with a row of its own.
using ReconstructFn = std::function<std::optional<AnalyzedFields>(const PhotoRow& row, std::string_view file_name)>;

// A file the analysis stage has to analyse.
struct FileToAnalyse {
  std::filesystem::path path;
  uint64_t size = 0;
  int64_t mtime = 0;
  size_t root = 0;
  FileVersion version;
};

struct ScanInventory {
  std::vector<FileToAnalyse> to_analyse;
  std::vector<RawAnalysis> reused;   // in scope, unchanged since stored
  std::vector<RawAnalysis> earlier;  // outside the scope, with a stored analysis
  uint64_t kept_excluded = 0;
  uint64_t dataless_skipped = 0;
  uint64_t dataless_skipped_bytes = 0;
  // The folders the walk could not open, with why, in walk order.
  std::vector<std::pair<std::filesystem::path, std::string>> unreadable_folders;
  // Per entry of `reused` and of `earlier`: whether its stored row holds the
  // analysis's embedding blob byte for byte, as read at `index_version`
  // (StoreTxn::data_version of the read; absent when it was not read).
  std::vector<bool> reused_rows_hold_blobs;
  std::vector<bool> earlier_rows_hold_blobs;
  // Per entry of `reused` and of `earlier`: its stored row's keys, as read at `index_version`.
  std::vector<StoredRowKeys> reused_rows;
  std::vector<StoredRowKeys> earlier_rows;
  std::optional<int64_t> index_version;
  // The similar groups the index keeps, as read with the rows.
  std::optional<StoredGroupingMemo> grouping_memo;
};

// Walks every root in order with `walk` while another thread reads the
// stored rows once (from the first root with a store, in one read
// transaction with the embedding blobs of the rows it reuses, a batch of
// blobs at a time; a read error counts as an empty index), then sorts each file.
// A file reached more than once (nested or repeated roots, bind mounts, hard
// links: the same device and inode) is taken once: at its first place in
// scope, else at its first place. Stored analyses are rebuilt with
// `reconstruct` on the task pool, a batch of rows at a time, while the
// calling thread reads the blobs of the next batch; the rest runs on the
// calling thread.
ScanInventory take_inventory(std::span<const ScanRoot> roots, const PipelineConfig& config, const WalkFn& walk,
                             const ReconstructFn& reconstruct);

}  // namespace tovrin::pipeline
