// Similar-shot grouping of a whole collection: 10,000 to 1,000,000
// embeddings shaped like the network's (model_shaped_embeddings.h: needs the
// generated corpus, or TOVRIN_EMBEDDING_SAMPLE, the first time) clustered like
// real collections (bursts and look-alike families with capture times, many
// single shots), reporting the seconds of
// build_similar_groups and the peak memory it adds on top of the photos; the
// same at the highest sensitivity on a collection of one kind of scene; and
// the screenshot order of 2,000 / 10,000 screenshots.
//
// Run: build/bench/grouping_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "analysis/group_similarity.h"
#include "analysis/pipeline.h"
#include "model_collection.h"

namespace tovrin {
namespace {

// Resident memory figures of this process, in MiB, from /proc/self/status.
double status_mib(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  }
  return 0.0;
}

// The processor time of every thread of this process so far, in seconds.
double process_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Resets the peak resident size to the current one (Linux 4.0 and later).
void reset_peak_rss() {
  std::ofstream clear_refs("/proc/self/clear_refs");
  clear_refs << "5";
}

// The collection of the running benchmark. Only the last one made is kept, so
// a run over every size holds no more than its largest collection.
const std::vector<AnalyzedPhoto>& collection(size_t count, float scene_scale = bench::USUAL_SCENES) {
  static std::pair<size_t, float> made_for{0, 0.0f};
  static std::vector<AnalyzedPhoto> made;
  if (made_for != std::pair{count, scene_scale}) {
    made = {};
    made = bench::model_collection(count, scene_scale);
    made_for = {count, scene_scale};
  }
  return made;
}

// Times build_similar_groups and reports the groups and the memory it adds.
void measure_grouping(benchmark::State& state, const std::vector<AnalyzedPhoto>& photos, const PipelineConfig& config) {
  size_t groups = 0;
  size_t grouped = 0;
  double baseline = 0;
  double peak = 0;
  double cpu_seconds = 0;
  for (auto _ : state) {
    baseline = status_mib("VmRSS");
    reset_peak_rss();
    const double cpu_before = process_cpu_seconds();
    const std::vector<SimilarGroup> result = pipeline::build_similar_groups(photos, config);
    cpu_seconds = process_cpu_seconds() - cpu_before;
    peak = status_mib("VmHWM");
    groups = result.size();
    grouped = 0;
    for (const SimilarGroup& g : result) grouped += g.members.size();
  }
  state.counters["groups"] = double(groups);
  state.counters["grouped_photos"] = double(grouped);
  state.counters["peak_rss_MiB"] = peak;
  state.counters["added_MiB"] = peak - baseline;
  // Every thread's processor time: on a shared machine steadier than the wall time.
  state.counters["cpu_s"] = cpu_seconds;
}

void BM_BuildSimilarGroups(benchmark::State& state) {
  measure_grouping(state, collection(size_t(state.range(0))), PipelineConfig{});
}

BENCHMARK(BM_BuildSimilarGroups)
    ->Arg(10'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The highest sensitivity (thresholds 0.55 and 0.70) on a collection where
// most pairs reach 0.55: the pairs kept must stay near the real links, not
// grow with the square of the photos.
void BM_BuildSimilarGroupsLoose(benchmark::State& state) {
  PipelineConfig config;
  config.similarity_threshold = 0.55f;
  config.strong_similarity_threshold = 0.70f;
  measure_grouping(state, collection(size_t(state.range(0)), bench::ONE_KIND_OF_SCENE), config);
}

BENCHMARK(BM_BuildSimilarGroupsLoose)->Arg(10'000)->Arg(20'000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The screenshot order of a scan or a regrouping: a chain that looks at every
// not yet placed screenshot from each placed one, so quadratic in their number.
void BM_OrderScreenshots(benchmark::State& state) {
  const std::vector<AnalyzedPhoto>& photos = collection(size_t(state.range(0)));
  std::vector<size_t> screenshots(photos.size());
  for (size_t i = 0; i < screenshots.size(); ++i) screenshots[i] = i;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pipeline::order_screenshots_by_similarity(photos, screenshots));
  }
}

BENCHMARK(BM_OrderScreenshots)->Arg(2'000)->Arg(10'000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tovrin

BENCHMARK_MAIN();
