// The parallel half of a scan: every file that could not be reused is
// analysed on the task pool, with progress after each file and a cancel check
// before each one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "analysis/photo_analysis.h"
#include "analysis/pipeline.h"
#include "analysis/scan_inventory.h"

namespace tovrin::pipeline {

// Analyses one file (analyze_one in a scan): path, size, mtime, root index, config.
using AnalyzeFn =
    std::function<RawAnalysis(const std::filesystem::path&, uint64_t, int64_t, size_t, const PipelineConfig&)>;

// Analyses `files` in parallel with `analyze`, on a dedicated pool of
// decode_thread_cap() threads when that is set, else on the default pool.
// Before each file `is_cancelled` is read: a cancelled file yields nothing.
// After each file `on_progress`(done, total) is called on its worker, done
// counting from `already_done`. Returns the outcomes in the order of `files`
// (skipped files left out). Exceptions of `analyze` propagate.
std::vector<RawAnalysis> analyse_files(std::span<const FileToAnalyse> files, const PipelineConfig& config,
                                       uint64_t already_done, const ProgressFn& on_progress,
                                       const CancelFn& is_cancelled, const AnalyzeFn& analyze);

}  // namespace tovrin::pipeline
