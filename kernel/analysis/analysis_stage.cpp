#include "analysis/analysis_stage.h"

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <atomic>
#include <limits>

#include "analysis/frame_storage.h"
#include "analysis/thumbnail_batch.h"

namespace tovrin::pipeline {
namespace {

// A dedicated pool larger than this cannot be built; the default pool serves.
constexpr uint64_t MAX_DEDICATED_THREADS = 4096;

template <typename Work>
void run_on_analysis_pool(Work&& work) {
  const std::optional<uint64_t> cap = decode_thread_cap();
  if (!cap || *cap > MAX_DEDICATED_THREADS) {
    work();
    return;
  }
  // The arena is this call's own and ends with it, so the variable is read
  // again at the next scan.
  tbb::task_arena arena{static_cast<int>(*cap)};
  arena.execute(work);
}

}  // namespace

std::vector<RawAnalysis> analyse_files(std::span<const FileToAnalyse> files, const PipelineConfig& config,
                                       uint64_t already_done, const ProgressFn& on_progress,
                                       const CancelFn& is_cancelled, const AnalyzeFn& analyze) {
  const uint64_t total = already_done + files.size();
  std::atomic<uint64_t> done{already_done};
  // One slot per file: each worker writes only its own items, so the outcomes
  // come out in file order without a lock.
  std::vector<std::optional<RawAnalysis>> slots(files.size());
  // Each worker reuses the storage of its last decoded frame for its next,
  // for the length of the stage.
  tbb::enumerable_thread_specific<frame_storage::Kept> frames;
  // The thumbnails are flushed to disk a group at a time, the last group
  // before the outcomes are handed on.
  thumbnail_writer::ThumbnailBatch thumbnails;
  run_on_analysis_pool([&] {
    tbb::parallel_for(tbb::blocked_range<size_t>(0, files.size(), 1), [&](const tbb::blocked_range<size_t>& range) {
      for (size_t i = range.begin(); i != range.end(); ++i) {
        if (is_cancelled()) continue;
        const FileToAnalyse& file = files[i];
        const frame_storage::Scope frame_scope(frames.local());
        const thumbnail_writer::ThumbnailBatchScope thumbnail_scope(thumbnails);
        slots[i] = analyze(file.path, file.size, file.mtime, file.root, config);
        slots[i]->version = file.version;
        on_progress(done.fetch_add(1) + 1, total);
      }
    });
  });
  thumbnails.finish();
  std::vector<RawAnalysis> outcomes;
  outcomes.reserve(files.size());
  for (std::optional<RawAnalysis>& slot : slots) {
    if (slot) outcomes.push_back(std::move(*slot));
  }
  return outcomes;
}

}  // namespace tovrin::pipeline
