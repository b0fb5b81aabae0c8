// Decoding costs: orientation of a camera-sized image, JPEG decoding, the RAW
// preview search over a large file, and the EXIF reader; the last two also on
// files crafted to make them work as hard as their bounds allow.
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/exif.h"
#include "analysis/exif_reader.h"
#include "analysis/image_codecs.h"
#include "analysis/orientation.h"
#include "analysis/raw.h"

namespace tovrin {
namespace {

// Bytes of a fixed pseudo-random sequence: RAW-like data without structure.
std::vector<uint8_t> noise_bytes(size_t size, uint32_t seed) {
  std::vector<uint8_t> bytes(size);
  for (auto& b : bytes) {
    seed = seed * 1664525u + 1013904223u;
    b = uint8_t(seed >> 24);
  }
  return bytes;
}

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
  std::vector<uint8_t> file = noise_bytes(60 << 20, 1);
  const auto preview = codecs::encode_jpeg(camera_image(3000, 2000), 90).value();
  const auto thumb = codecs::encode_jpeg(camera_image(160, 120), 90).value();
  std::copy(thumb.begin(), thumb.end(), file.begin() + 4096);
  std::copy(preview.begin(), preview.end(), file.begin() + 65536);
  for (auto _ : state) benchmark::DoNotOptimize(raw::find_preview_bytes(file).has_value());
}
BENCHMARK(BM_FindRawPreview)->Unit(benchmark::kMillisecond);

// A crafted file: 4,096 streams of a few hundred bytes, each declaring a
// 13000 x 13000 grey frame, holding no scan data and failing only once every
// row is out (a second frame header ends its scan). The shared pixel budget
// of the attempts bounds the search.
void BM_FindRawPreviewCrafted(benchmark::State& state) {
  const auto grey = codecs::encode_jpeg(Image::blank(8, 8, PixelLayout::Grey8), 90).value();
  size_t sof = 0, sos = 0;
  for (size_t i = 2; i + 3 < grey.size() && sos == 0; ++i) {
    if (grey[i] == 0xFF && grey[i + 1] == 0xC0) sof = i;
    if (grey[i] == 0xFF && grey[i + 1] == 0xDA) sos = i;
  }
  std::vector<uint8_t> stream(grey.begin(), grey.begin() + sos + 2 + ((grey[sos + 2] << 8) | grey[sos + 3]));
  for (size_t k : {sof + 5, sof + 7}) {
    stream[k] = 13000 >> 8;
    stream[k + 1] = 13000 & 0xFF;
  }
  const size_t sof_length = 2 + ((grey[sof + 2] << 8) | grey[sof + 3]);
  stream.insert(stream.end(), stream.begin() + sof, stream.begin() + sof + sof_length);
  stream.insert(stream.end(), {0xFF, 0xD9});
  std::vector<uint8_t> file;
  for (int i = 0; i < 4097; ++i) file.insert(file.end(), stream.begin(), stream.end());
  for (auto _ : state) benchmark::DoNotOptimize(raw::find_preview_bytes(file).has_value());
}
BENCHMARK(BM_FindRawPreviewCrafted)->Unit(benchmark::kMillisecond);

// A crafted file: 256 TIFF headers whose first directories are one directory
// claiming 65,535 entries.
void BM_EmbeddedTiffSearchCrafted(benchmark::State& state) {
  const size_t headers = 256, directory = 8 * headers;
  std::vector<uint8_t> file(directory + 2 + 12 * 65535 + 4, 0);
  for (size_t i = 0; i < headers; ++i) {
    const uint32_t offset = uint32_t(directory - 8 * i);
    const uint8_t header[8] = {'I', 'I', 0x2A, 0, uint8_t(offset), uint8_t(offset >> 8), 0, 0};
    std::copy(header, header + 8, file.begin() + 8 * i);
  }
  file[directory] = 0xFF;
  file[directory + 1] = 0xFF;
  for (size_t e = 0; e < 65535; ++e) {
    uint8_t* entry = &file[directory + 2 + 12 * e];
    entry[0] = uint8_t(e);
    entry[1] = uint8_t(e >> 8);
    entry[2] = 3;  // SHORT
    entry[4] = 1;  // one value
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(exif::extract_metadata_from_embedded_tiff_blobs(file, 1, 1, "a.cr3"));
  }
}
BENCHMARK(BM_EmbeddedTiffSearchCrafted)->Unit(benchmark::kMillisecond);

void BM_EmbeddedTiffSearch(benchmark::State& state) {
  std::vector<uint8_t> file = noise_bytes(60 << 20, 3);
  for (auto _ : state) {
    benchmark::DoNotOptimize(exif::extract_metadata_from_embedded_tiff_blobs(file, 1, 1, "a.cr3"));
  }
}
BENCHMARK(BM_EmbeddedTiffSearch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovrin

BENCHMARK_MAIN();
