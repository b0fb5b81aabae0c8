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
#include <tbb/parallel_for.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <string>

#include "analysis/group_similarity.h"
#include "analysis/pipeline.h"
#include "model_shaped_embeddings.h"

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

struct Family {
  size_t size;
  float spread;  // deviations of a shot: 0.2 gives shots about 0.98 similar, 0.6 about 0.86
  int64_t first_capture;
  int64_t step_secs;
};

// The family layout of a collection: two thirds of the photos single shots,
// the rest in bursts and look-alike families of 2 to 14.
std::vector<Family> family_layout(size_t photos, std::mt19937_64& rng) {
  std::vector<Family> families;
  std::uniform_int_distribution<size_t> family_size(2, 14);
  std::uniform_real_distribution<float> spread(0.2f, 0.6f);
  std::uniform_int_distribution<int64_t> step(1, 120);
  int64_t clock = 1'500'000'000;
  size_t placed = 0;
  while (placed < photos) {
    size_t size = rng() % 3 == 0 ? family_size(rng) : 1;
    size = std::min(size, photos - placed);
    families.push_back({size, spread(rng), clock, step(rng)});
    clock += int64_t(size) * 200 + int64_t(rng() % 5000);
    placed += size;
  }
  return families;
}

// One kind of scene: a collection whose photos are all alike (the loose case,
// where most pairs reach the lowest threshold): deviations at 0.9 of a varied
// collection's leave 85 % of unrelated pairs at 0.55 or more.
constexpr float USUAL_SCENES = 1.0f;
constexpr float ONE_KIND_OF_SCENE = 0.9f;

const bench::ModelShapedEmbeddings& embedding_model() {
  static const bench::ModelShapedEmbeddings model(bench::bench_embedding_sample());
  return model;
}

std::vector<AnalyzedPhoto> synthetic_collection(size_t count, float scene_scale) {
  std::mt19937_64 rng(count);
  const std::vector<Family> families = family_layout(count, rng);
  std::vector<size_t> first_photo(families.size());
  for (size_t f = 1; f < families.size(); ++f) first_photo[f] = first_photo[f - 1] + families[f - 1].size;
  const bench::ModelShapedEmbeddings& model = embedding_model();
  std::vector<AnalyzedPhoto> photos(count);
  tbb::parallel_for(size_t(0), families.size(), [&](size_t f) {
    const Family& family = families[f];
    const std::vector<float> scene = model.scene(f * 7919 + 1, scene_scale);
    for (size_t k = 0; k < family.size; ++k) {
      const size_t i = first_photo[f] + k;
      AnalyzedPhoto& photo = photos[i];
      photo.index = i;
      photo.path = "/photos/IMG_" + std::to_string(i) + ".JPG";
      PhotoMetadata metadata;
      metadata.capture_time = family.first_capture + int64_t(k) * family.step_secs;
      metadata.filename_index = int64_t(i);
      photo.metadata = metadata;
      photo.features = Features{{bench::ModelShapedEmbeddings::embedding(
          family.size == 1 ? scene : model.shot(scene, family.spread, (uint64_t(i) << 20) ^ 0x9E37))}};
    }
  });
  return photos;
}

// The collection of the running benchmark. Only the last one made is kept, so
// a run over every size holds no more than its largest collection.
const std::vector<AnalyzedPhoto>& collection(size_t count, float scene_scale = USUAL_SCENES) {
  static std::pair<size_t, float> made_for{0, 0.0f};
  static std::vector<AnalyzedPhoto> made;
  if (made_for != std::pair{count, scene_scale}) {
    made = {};
    made = synthetic_collection(count, scene_scale);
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
  measure_grouping(state, collection(size_t(state.range(0)), ONE_KIND_OF_SCENE), config);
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
