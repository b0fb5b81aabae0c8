// Decoding costs: orientation of a camera-sized image, JPEG decoding, the RAW
// preview search over a large file, and the EXIF reader.
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/exif.h"
#include "analysis/exif_reader.h"
#include "analysis/image_codecs.h"
#include "analysis/orientation.h"
#include "analysis/raw.h"

namespace tovrin {
namespace {

Image camera_image(uint32_t width, uint32_t height) {
  Image image = Image::blank(width, height, PixelLayout::Rgb8);
  uint32_t state = 7;
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    image.pixels[i] = uint8_t((i / 3 % width) / 16 * 8 + (state >> 29));
  }
  return image;
}

void BM_ApplyOrientation(benchmark::State& state) {
  const Image image = camera_image(6000, 4000);
  for (auto _ : state) {
    state.PauseTiming();
    Image copy = image;  // the function consumes its input
    state.ResumeTiming();
    benchmark::DoNotOptimize(decode::apply_orientation(std::move(copy), uint16_t(state.range(0))).pixels.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.pixels.size()));
}
BENCHMARK(BM_ApplyOrientation)->Arg(3)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_DecodeJpeg(benchmark::State& state) {
  const auto jpeg = codecs::encode_jpeg(camera_image(6000, 4000), 90).value();
  for (auto _ : state) benchmark::DoNotOptimize(codecs::decode_jpeg(jpeg).ok());
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);

// A 60 MB file of RAW-like data with a full-size preview and a thumbnail.
void BM_FindRawPreview(benchmark::State& state) {
  std::vector<uint8_t> file(60 << 20);
  uint32_t seed = 1;
  for (auto& b : file) {
    seed = seed * 1664525u + 1013904223u;
    b = uint8_t(seed >> 24);
  }
  const auto preview = codecs::encode_jpeg(camera_image(3000, 2000), 90).value();
  const auto thumb = codecs::encode_jpeg(camera_image(160, 120), 90).value();
  std::copy(thumb.begin(), thumb.end(), file.begin() + 4096);
  std::copy(preview.begin(), preview.end(), file.begin() + 65536);
  for (auto _ : state) benchmark::DoNotOptimize(raw::find_preview_bytes(file).has_value());
}
BENCHMARK(BM_FindRawPreview)->Unit(benchmark::kMillisecond);

void BM_EmbeddedTiffSearch(benchmark::State& state) {
  std::vector<uint8_t> file(60 << 20);
  uint32_t seed = 3;
  for (auto& b : file) {
    seed = seed * 1664525u + 1013904223u;
    b = uint8_t(seed >> 24);
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(exif::extract_metadata_from_embedded_tiff_blobs(file, 1, 1, "a.cr3"));
  }
}
BENCHMARK(BM_EmbeddedTiffSearch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovrin

BENCHMARK_MAIN();
