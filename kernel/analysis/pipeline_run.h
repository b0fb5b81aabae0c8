// The scan with its per-photo work passed in: run_pipeline_cancellable is this
// with analyze_one and reconstruct_from_cache; tests pass counting fakes.
#pragma once

#include <optional>
#include <span>

#include "analysis/analysis_stage.h"
#include "analysis/pipeline.h"
#include "analysis/scan_inventory.h"

namespace tovrin::pipeline {

// The per-photo work of a scan.
struct PhotoWork {
  AnalyzeFn analyze;          // called on pool workers, concurrently
  ReconstructFn reconstruct;  // called on the calling thread
};

// run_pipeline_cancellable with `work` in place of the per-photo analysis.
std::optional<PipelineResult> run_pipeline_with(std::span<const ScanRoot> roots, const PipelineConfig& config,
                                                const ProgressFn& on_progress, const CancelFn& is_cancelled,
                                                const PhotoWork& work);

}  // namespace tovrin::pipeline
