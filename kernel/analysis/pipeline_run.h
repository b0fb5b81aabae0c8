// The scan with its outside work passed in: run_pipeline_cancellable is this
// with scan::iter_photos, analyze_one and reconstruct_from_cache; tests pass
// counting stand-ins.
#pragma once

#include <optional>
#include <span>

#include "analysis/analysis_stage.h"
#include "analysis/pipeline.h"
#include "analysis/scan_inventory.h"

namespace tovrin::pipeline {

// The work a scan hands to other modules.
struct ScanWork {
  WalkFn walk;                // called on the calling thread, once per root
  AnalyzeFn analyze;          // called on pool workers, concurrently
  ReconstructFn reconstruct;  // called on pool workers, concurrently
};

// run_pipeline_cancellable with `work` in place of the walk and the per-photo analysis.
std::optional<PipelineResult> run_pipeline_with(std::span<const ScanRoot> roots, const PipelineConfig& config,
                                                const ProgressFn& on_progress, const CancelFn& is_cancelled,
                                                const ScanWork& work);

}  // namespace tovrin::pipeline
