// A whole scan of a generated photo folder (decode, thumbnail, metadata, hash,
// embedding, quality, grouping), reporting photos per second on all cores and
// on one (TOVRIN_MAX_DECODE_THREADS=1).
//
// Run: build/bench/scan_bench [--benchmark_filter=...]
// TOVRIN_SCAN_BENCH_PHOTOS sets the folder's size (default 120 photos of 2000 x 1500).
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/pipeline.h"

namespace tovrin {
namespace {

constexpr int WIDTH = 2000;
constexpr int HEIGHT = 1500;

size_t photo_count() {
  const char* value = std::getenv("TOVRIN_SCAN_BENCH_PHOTOS");
  return value ? size_t(std::stoul(value)) : 120;
}

// A smooth scene of a few waves plus sensor-like noise; photos of one family
// share the scene and differ by a small shift, as shots of a burst do.
std::vector<uint8_t> scene_pixels(uint32_t family, uint32_t shot) {
  std::mt19937 rng(family * 977 + 13);
  std::uniform_real_distribution<float> phase(0.0f, 6.2831853f);
  std::uniform_real_distribution<float> frequency(0.002f, 0.02f);
  float fx[3], fy[3], p[3];
  for (int k = 0; k < 3; ++k) {
    fx[k] = frequency(rng);
    fy[k] = frequency(rng);
    p[k] = phase(rng);
  }
  std::mt19937 noise_rng(family * 31 + shot);
  std::uniform_int_distribution<int> noise(-6, 6);
  std::vector<uint8_t> pixels(size_t(WIDTH) * HEIGHT * 3);
  const float shift = float(shot) * 9.0f;
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      for (int c = 0; c < 3; ++c) {
        const float wave = std::sin((float(x) + shift) * fx[c] + float(y) * fy[c] + p[c]);
        const int value = int(128.0f + 90.0f * wave) + noise(noise_rng);
        pixels[(size_t(y) * WIDTH + x) * 3 + c] = uint8_t(std::clamp(value, 0, 255));
      }
    }
  }
  return pixels;
}

void write_jpeg(const std::filesystem::path& path, const std::vector<uint8_t>& pixels) {
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  if (tjCompress2(handle, pixels.data(), WIDTH, 0, HEIGHT, TJPF_RGB, &jpeg, &size, TJSAMP_420, 90, 0) != 0) {
    throw std::runtime_error("cannot encode the benchmark's photos");
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg), std::streamsize(size));
  tjFree(jpeg);
  tjDestroy(handle);
}

// The generated folder, made once per process in the temporary folder.
const std::filesystem::path& photo_folder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tovrin-scan-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "photos");
    const size_t count = photo_count();
    for (size_t i = 0; i < count; ++i) {
      const uint32_t family = uint32_t(i / 4);  // families of four shots
      write_jpeg(dir / "photos" / ("IMG_" + std::to_string(1000 + i) + ".JPG"), scene_pixels(family, uint32_t(i % 4)));
    }
    // Load the network before anything is timed: that happens once per process.
    std::filesystem::create_directories(dir / "warm-up");
    std::filesystem::copy_file(dir / "photos" / "IMG_1000.JPG", dir / "warm-up" / "IMG_1000.JPG");
    const std::vector<ScanRoot> warm_up = {{dir / "warm-up", nullptr}};
    pipeline::run_pipeline_cancellable(
        warm_up, PipelineConfig{}, [](uint64_t, uint64_t) {}, [] { return false; });
    return dir;
  }();
  return folder;
}

// threads 0: all cores (the default pool); otherwise a dedicated pool of that many.
void BM_ScanFolder(benchmark::State& state) {
  const std::filesystem::path& folder = photo_folder();
  if (state.range(0) > 0) {
    setenv("TOVRIN_MAX_DECODE_THREADS", std::to_string(state.range(0)).c_str(), 1);
  } else {
    unsetenv("TOVRIN_MAX_DECODE_THREADS");
  }
  const std::vector<ScanRoot> roots = {{folder / "photos", nullptr}};
  size_t photos = 0;
  size_t groups = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder / "thumbnails");
    std::filesystem::create_directories(folder / "thumbnails");
    PipelineConfig config;
    config.thumbnails_dir = folder / "thumbnails";
    state.ResumeTiming();
    std::optional<PipelineResult> result = pipeline::run_pipeline_cancellable(
        roots, config, [](uint64_t, uint64_t) {}, [] { return false; });
    photos = result ? result->photos.size() : 0;
    groups = result ? result->similar_groups.size() + result->exact_groups.size() : 0;
    if (!result || !result->failures.empty()) state.SkipWithError("the scan failed");
  }
  unsetenv("TOVRIN_MAX_DECODE_THREADS");
  state.counters["photos"] = double(photos);
  state.counters["groups"] = double(groups);
  state.counters["photos_per_second"] =
      benchmark::Counter(double(photos) * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ScanFolder)->ArgName("threads")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tovrin

BENCHMARK_MAIN();
