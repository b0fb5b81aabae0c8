/*
 * Starts a scan by handing the real folder walk, photo analysis and row reconstruction to
 * run_pipeline_with, which does all the work and returns its result unchanged, including nothing
 * on cancellation.
 */
#include "analysis/pipeline.h"

#include "analysis/photo_analysis.h"
#include "analysis/pipeline_run.h"
#include "core/scan.h"

namespace tovrin::pipeline {

std::optional<PipelineResult> run_pipeline_cancellable(std::span<const ScanRoot> roots, const PipelineConfig& config,
                                                       const ProgressFn& on_progress, const CancelFn& is_cancelled) {
  return run_pipeline_with(roots, config, on_progress, is_cancelled,
                           ScanWork{scan::iter_photos, analyze_one, reconstruct_from_cache});
}

}  // namespace tovrin::pipeline
