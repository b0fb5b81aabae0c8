// Per-photo analysis of a 12-megapixel JPEG, split by stage, on one thread.
// The bench makes its own photo: a 4000 x 3000 scene with grain, JPEG quality 90.
//
// Run: build/bench/analysis_bench
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "analysis/classify.h"
#include "analysis/decode.h"
#include "analysis/embedding.h"
#include "analysis/exif.h"
#include "analysis/hash.h"
#include "analysis/photo_analysis.h"
#include "analysis/pixel_convert.h"
#include "analysis/quality.h"
#include "analysis/resize.h"
#include "analysis/thumbnail_writer.h"

namespace tovrin {
namespace {

constexpr uint32_t kWidth = 4000;
constexpr uint32_t kHeight = 3000;

// Each channel is a smooth wave with the same grain added, so the JPEG holds both gradients and
// fine detail. The fixed seed gives the same pixels on every run.
Image make_scene() {
  Image image = Image::blank(kWidth, kHeight, PixelLayout::Rgb8);
  uint32_t state = 12345;
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x) {
      // A linear congruential generator; the unsigned arithmetic wraps modulo 2^32 by definition.
      state = state * 1664525u + 1013904223u;
      // The top four bits, so the grain runs from 0 to 15.
      const float grain = float(state >> 28);
      uint8_t* p = &image.pixels[(size_t(y) * kWidth + x) * 3];
      // 120 plus or minus 100 plus at most 15 stays within 20 to 235, so the cast to a byte cannot
      // overflow.
      p[0] = uint8_t(120 + 100 * std::sin(x * 0.01f) + grain);
      p[1] = uint8_t(120 + 100 * std::sin(y * 0.013f + x * 0.002f) + grain);
      p[2] = uint8_t(120 + 90 * std::cos((x + y) * 0.004f) + grain);
    }
  }
  return image;
}

// The photo file and its decoded pixels, made once for all benchmarks.
struct Photo {
  std::filesystem::path folder;
  std::filesystem::path path;
  Image decoded;

  Photo() {
    // The process id keeps the folders of two benches running at once apart.
    folder = std::filesystem::temp_directory_path() / ("tovrin-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    path = folder / "IMG_0001.JPG";
    const Image scene = make_scene();
    tjhandle handle = tjInitCompress();
    // A null buffer and zero size make TurboJPEG allocate the output itself, which is why tjFree
    // has to release it below.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // The 0 after the width is the pitch and means tightly packed rows, which is how make_scene
    // indexes its pixels.
    tjCompress2(handle, scene.pixels.data(), int(kWidth), 0, int(kHeight), TJPF_RGB, &jpeg, &size, TJSAMP_420, 90, 0);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is decoded below.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg), std::streamsize(size));
    tjFree(jpeg);
    tjDestroy(handle);
    // Later stages thus work on pixels that have been through JPEG compression, not on the clean
    // scene.
    decoded = decode::decode_image(path)->image;
  }
  // The only instance is static, so the folder goes at normal process exit, after the benchmarks
  // have run.
  ~Photo() { std::filesystem::remove_all(folder); }
};

const Photo& photo() {
  // Built at the first call and shared from then on; C++ guarantees a single construction even
  // with several threads.
  static const Photo instance;
  return instance;
}

void decode_stage(benchmark::State& state) {
  const Photo& made = photo();  // made outside the timing: this stage runs first
  for (auto _ : state) benchmark::DoNotOptimize(decode::decode_image(made.path));
}
BENCHMARK(decode_stage)->Name("1 decode (4000x3000 JPEG)")->Unit(benchmark::kMillisecond);

void metadata_stage(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(exif::extract_metadata(photo().path, kWidth, kHeight));
}
BENCHMARK(metadata_stage)->Name("2 metadata")->Unit(benchmark::kMillisecond);

void thumbnail_stage(benchmark::State& state) {
  const std::filesystem::path target = photo().folder / "thumbnail.jpg";
  for (auto _ : state) {
    // Removed in each pass so that the writer never finds an existing file; the removal is part of
    // the measured time.
    std::filesystem::remove(target);
    benchmark::DoNotOptimize(thumbnail_writer::write_thumbnail_if_missing(photo().decoded, target));
  }
}
BENCHMARK(thumbnail_stage)->Name("3 thumbnail file (box 320x240, JPEG, durable write)")->Unit(benchmark::kMillisecond);

void resize_stage(benchmark::State& state) {
  // The two values come from Args in the registrations below: {512, 384} arrives as width 512 and
  // height 384.
  const auto width = uint32_t(state.range(0));
  const auto height = uint32_t(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(resize::triangle(photo().decoded, width, height));
}
BENCHMARK(resize_stage)->Name("4 resize for the hash")->Args({256, 256})->Unit(benchmark::kMillisecond);
BENCHMARK(resize_stage)->Name("5 resize for the thumb")->Args({128, 128})->Unit(benchmark::kMillisecond);
BENCHMARK(resize_stage)->Name("6 resize for the network")->Args({224, 224})->Unit(benchmark::kMillisecond);
// 512 x 384 keeps the scene's 4:3 shape, unlike the square targets above.
BENCHMARK(resize_stage)->Name("7 resize for quality")->Args({512, 384})->Unit(benchmark::kMillisecond);

void hash_stage(benchmark::State& state) {
  // Prepared before the loop, so the resize that stage 4 measures is not counted again here.
  const Image small = resize::triangle(photo().decoded, hash::HASH_SIDE, hash::HASH_SIDE);
  for (auto _ : state) benchmark::DoNotOptimize(hash::pixel_content_hash_from_image(small));
}
BENCHMARK(hash_stage)->Name("8 hash of the 256x256 rendering")->Unit(benchmark::kMillisecond);

void embedding_stage(benchmark::State& state) {
  const Image small = resize::triangle(photo().decoded, embedding::INPUT_SIDE, embedding::INPUT_SIDE);
  embedding::model();  // loaded once per process, outside the timing
  for (auto _ : state) benchmark::DoNotOptimize(embedding::extract_embedding_from_image(small));
}
BENCHMARK(embedding_stage)->Name("9 embedding (tensor and network run)")->Unit(benchmark::kMillisecond);

void quality_stage(benchmark::State& state) {
  // The same size as in stage 7, again made outside the timing.
  const Image working = resize::triangle(photo().decoded, 512, 384);
  for (auto _ : state) benchmark::DoNotOptimize(quality::score_quality_from_image(working, 60.0f));
}
BENCHMARK(quality_stage)->Name("10 quality of the working image")->Unit(benchmark::kMillisecond);

void screenshot_stage(benchmark::State& state) {
  // Both the resize and the conversion to RGB happen before the loop; only the classification is
  // timed.
  const Image thumb = to_rgb8(resize::triangle(photo().decoded, 128, 128));
  // Left at its defaults, so the test gets nothing read from the photo's own metadata.
  PhotoMetadata metadata;
  for (auto _ : state) {
    benchmark::DoNotOptimize(classify::classify_screenshot_from_thumb(thumb, metadata, "IMG_0001.JPG"));
  }
}
BENCHMARK(screenshot_stage)->Name("11 screenshot test of the thumb")->Unit(benchmark::kMillisecond);

void whole_analysis(benchmark::State& state) {
  PipelineConfig config;
  config.thumbnails_dir = photo().folder / "thumbnails";
  std::filesystem::create_directories(*config.thumbnails_dir);
  // Loaded ahead of the loop as in stage 9, so the first iteration does not pay for it.
  embedding::model();
  for (auto _ : state) {
    // Emptied in each pass so that no thumbnail is left from the one before; removing and
    // recreating the folder counts towards the time.
    std::filesystem::remove_all(*config.thumbnails_dir);
    std::filesystem::create_directories(*config.thumbnails_dir);
    // Starts from the file's path rather than the shared decoded pixels, unlike the stages from 3
    // to 11.
    benchmark::DoNotOptimize(pipeline::analyze_one(photo().path, 1, 0, 0, config));
  }
}
BENCHMARK(whole_analysis)->Name("12 whole analyze_one")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovrin

// Supplies main, which reads the benchmark flags and runs the registered stages in the order they
// are registered, so the report follows the numbers in their names.
BENCHMARK_MAIN();
