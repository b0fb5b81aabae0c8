// The analysis pipeline: one whole scan, from the roots to the analysed
// photos, their groups and the counts of what was left out. It writes no
// database row; the only files it leaves are the thumbnails its analyses write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "analysis/records.h"

namespace tovrin::pipeline {

// Progress of the analysis: (done, total) file counts. Called from several
// worker threads at once; the done values are distinct but may arrive out of order.
using ProgressFn = std::function<void(uint64_t done, uint64_t total)>;
// Whether the scan was cancelled. Called from several worker threads at once.
using CancelFn = std::function<bool()>;

// Runs a whole scan over `roots` (root index = position) with `config`:
// reads the stored rows once (from the first root that has a store), walks
// every root, leaves out kept files, files outside the scope and cloud
// placeholders, reuses the stored analysis of unchanged files (never for a
// path that is not UTF-8: the index is keyed by path text, which such paths
// can share), analyses the others in parallel, groups similar shots and exact copies.
//
// Progress: `on_progress` is called once on the calling thread after the walk
// with (reused, reused + to analyse), then once per analysed file on the
// worker that analysed it. `is_cancelled` is read before each file and once
// after the analysis stage. A file reached more than once (overlapping roots,
// links, hard links: one device and inode) is handled once, at its first place
// in the scope, else at its first place, so it is never a copy of itself.
//
// Returns the result, or nothing when the scan was cancelled. Never fails: a
// file that cannot be analysed ends in the result's failure lists. The roots,
// config and stores are borrowed for the call. Several scans may run at once.
std::optional<PipelineResult> run_pipeline_cancellable(std::span<const ScanRoot> roots, const PipelineConfig& config,
                                                       const ProgressFn& on_progress, const CancelFn& is_cancelled);

// The analysis thread count from TOVRIN_MAX_DECODE_THREADS: a whole number of
// at least 1 (blanks around it and one leading plus sign allowed); nothing
// for anything else. Read anew at every call.
std::optional<uint64_t> decode_thread_cap();

// The groups of similar shots among the photos that are not screenshots,
// each with its burst verdict. Runs the pair search on the task pool.
std::vector<SimilarGroup> build_similar_groups(std::span<const AnalyzedPhoto> photos, const PipelineConfig& config);

// The similar groups without the members of the exact groups: groups left with
// fewer than 2 members are dropped, the others get their burst verdict anew
// and keep their order.
std::vector<SimilarGroup> suppress_redundant_similar_groups(std::vector<SimilarGroup> similar_groups,
                                                            const std::vector<std::vector<size_t>>& exact_groups,
                                                            std::span<const AnalyzedPhoto> photos);

}  // namespace tovrin::pipeline
