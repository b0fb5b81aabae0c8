// Rescan of an unchanged collection through the bridge, as the user interface
// runs it: every photo is taken over from the index, the collection is
// grouped again and the index rewritten. The collection is generated: small
// identical files in folders of 1,000, and an index seeded with analyses
// clustered like a real collection's (families of similar shots, some exact
// copies, embeddings shaped like the network's: model_shaped_embeddings.h,
// which needs the generated corpus or TOVRIN_EMBEDDING_SAMPLE the first time),
// so the first rescan groups as a real one does.
//
// Prints the time of each rescan and the stages of one inside the process,
// wall and processor time: reading the index, the pipeline (with its walk and
// the rebuilding of stored rows apart, the latter summed over the threads it
// runs on), the grouping alone, and what remains for writing the index and
// the summary.
//
// Usage: rescan_bench [--photos N] [--rounds R] [--keep DIR]
//   (default 10,000 photos, 3 rounds). With --keep the collection is made in
//   DIR and left there, and a later run with the same DIR and count rescans it
//   without generating it again (for profiling the rescans alone).
// Loads libtovrin_bridge.so of the build folder this program sits in.
#include <sys/resource.h>
#include <sys/stat.h>
#include <tbb/parallel_for.h>
#include <turbojpeg.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/features.h"
#include "analysis/pipeline.h"
#include "analysis/pipeline_run.h"
#include "core/hex.h"
#include "core/scan.h"
#include "core/store.h"
#include "model_shaped_embeddings.h"
#include "support/scan_fingerprint.h"
#include "support/temp_dir.h"

namespace tovrin::testing {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A tiny grey JPEG: the rescan never reads the files' contents.
std::vector<uint8_t> tiny_jpeg() {
  std::vector<uint8_t> grey(16 * 16, 128);
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  tjCompress2(handle, grey.data(), 16, 0, 16, TJPF_GRAY, &jpeg, &size, TJSAMP_GRAY, 90, 0);
  std::vector<uint8_t> bytes(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(handle);
  return bytes;
}

// The embeddings of a collection, shaped like the network's: families of 1 to
// 6 shots of one scene (a new scene for two photos in three), one photo in 50
// an exact copy of the one before it (its row copies that photo's).
std::vector<std::vector<uint8_t>> collection_embeddings(size_t photos) {
  const bench::ModelShapedEmbeddings model(bench::bench_embedding_sample());
  std::mt19937_64 rng(42);
  std::vector<size_t> scene_of(photos);
  size_t scenes = 0;
  for (size_t i = 0; i < photos; ++i) scene_of[i] = i == 0 || rng() % 3 != 0 ? scenes++ : scenes - 1;
  std::vector<std::vector<uint8_t>> blobs(photos);
  tbb::parallel_for(size_t(0), photos, [&](size_t i) {
    if (i % 50 == 49) return;  // the exact copy, filled below
    const std::vector<float> scene = model.scene(scene_of[i] * 7919 + 1);
    const std::vector<float> shot = model.shot(scene, 0.4f, (uint64_t(i) << 20) ^ 0x9E37);
    blobs[i] = EmbeddingFeatures{bench::ModelShapedEmbeddings::embedding(shot)}.to_bytes();
  });
  for (size_t i = 49; i < photos; i += 50) blobs[i] = blobs[i - 1];
  return blobs;
}

// The analysed row of photo `i` with its embedding; the exact copies (one in
// 50) share the pixel hash of the photo before them.
PhotoUpsert seeded_row(const std::filesystem::path& path, size_t i, std::vector<uint8_t> embedding,
                       std::mt19937_64& rng, const PhotoUpsert* previous) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  PhotoUpsert row;
  row.path = path.string();
  row.file_size = status.st_size;
  row.modified_unix = status.st_mtime;
  row.version = file_version_of(status);
  if (previous != nullptr && i % 50 == 49) {
    row.pixel_hash = previous->pixel_hash;
  } else {
    std::array<uint8_t, 32> hash;
    for (uint8_t& b : hash) b = uint8_t(rng());
    row.pixel_hash = to_hex(hash);
  }
  row.visual_features = std::move(embedding);
  row.timestamp_unix = 1'500'000'000 + int64_t(i) * 30;
  row.blur_variance = double(100 + rng() % 900);
  row.keeper_score = *row.blur_variance;
  row.is_unusable = false;
  row.is_screenshot = false;
  return row;
}

// Writes the files and the index rows that describe them.
void make_collection(const std::filesystem::path& root, const std::filesystem::path& index, size_t photos) {
  const std::vector<uint8_t> jpeg = tiny_jpeg();
  std::vector<std::vector<uint8_t>> embeddings = collection_embeddings(photos);
  auto store = Store::open(index);
  auto txn = store->begin();
  std::mt19937_64 rng(42);
  std::optional<PhotoUpsert> previous;
  for (size_t i = 0; i < photos; ++i) {
    const std::filesystem::path folder = root / ("d" + std::to_string(i / 1000));
    if (i % 1000 == 0) std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / ("IMG_" + std::to_string(i) + ".jpg");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
    PhotoUpsert row = seeded_row(path, i, std::move(embeddings[i]), rng, previous ? &*previous : nullptr);
    if (!txn->upsert_photo(row).ok()) throw std::runtime_error("cannot seed the index");
    previous = std::move(row);
  }
  if (!txn->commit().ok()) throw std::runtime_error("cannot seed the index");
}

// Wall and processor seconds (every thread of the process) and page faults
// since a mark. Faults count fresh memory, which costs much on some machines.
struct Mark {
  Clock::time_point wall = Clock::now();
  rusage usage = process_usage();

  static rusage process_usage() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
  }
  static double cpu_seconds(const rusage& usage) {
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }
  std::string since() const {
    const rusage now = process_usage();
    char text[96];
    std::snprintf(text, sizeof text, "%.3f s (cpu %.3f s, %ld page faults)", seconds_since(wall),
                  cpu_seconds(now) - cpu_seconds(usage), now.ru_minflt - usage.ru_minflt);
    return text;
  }
};

// The stages of one rescan, run inside this process on the same index: the
// pipeline with its walk and its rebuilding of stored rows timed apart, then
// the grouping alone on the photos the pipeline gave.
void print_stages(const std::filesystem::path& root, const std::filesystem::path& index, double whole) {
  auto store = Store::open(index);
  Mark mark;
  const size_t rows = store->all_photos()->size();
  std::printf("  read index: %s, %zu rows\n", mark.since().c_str(), rows);
  PipelineConfig config;
  config.allow_cross_root = true;
  const std::vector<ScanRoot> roots = {{root, &*store}};
  double walk = 0.0;
  std::atomic<double> rebuild = 0.0;  // summed over the pool's threads
  const pipeline::ScanWork work{
      [&](const std::filesystem::path& path, bool subfolders, const scan::FormatSwitches& formats) {
        const auto start = Clock::now();
        auto files = scan::iter_photos(path, subfolders, formats);
        walk += seconds_since(start);
        return files;
      },
      pipeline::analyze_one,
      [&](const PhotoRow& row, std::string_view file_name) {
        const auto start = Clock::now();
        auto fields = pipeline::reconstruct_from_cache(row, file_name);
        rebuild.fetch_add(seconds_since(start), std::memory_order_relaxed);
        return fields;
      }};
  mark = Mark{};
  const auto result = pipeline::run_pipeline_with(
      roots, config, [](uint64_t, uint64_t) {}, [] { return false; }, work);
  const double pipeline = seconds_since(mark.wall);
  std::printf("  pipeline: %s: walk %.3f s, rebuilding stored rows %.3f s (summed over threads), %s\n",
              mark.since().c_str(), walk, rebuild.load(),
              result->similar_groups_remembered ? "similar groups kept by the index" : "grouped anew");
  mark = Mark{};
  const size_t groups = pipeline::build_similar_groups(result->photos, config).size();
  std::printf("  similar groups alone: %s, %zu groups\n", mark.since().c_str(), groups);
  std::printf("  rest of the last rescan (index writes, summary): %.3f s\n", whole - pipeline);
}

int run(size_t photos, int rounds, const std::filesystem::path& kept) {
  std::optional<TempDir> temporary;
  if (kept.empty()) temporary.emplace();
  const std::filesystem::path work = kept.empty() ? temporary->path() : kept / std::to_string(photos);
  const std::filesystem::path root = work / "photos";
  setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
  const std::filesystem::path library = work / "data" / "tovrin" / "Tovrin";
  if (!std::filesystem::exists(library / "index.db")) {
    std::filesystem::create_directories(library);
    auto start = Clock::now();
    make_collection(root, library / "index.db", photos);
    std::printf("%zu photos generated in %.1f s\n", photos, seconds_since(start));
  }
  double whole = 0.0;
  for (int round = 0; round <= rounds; ++round) {
    const Mark mark;
    const auto summary = run_bridge_scan(root);
    whole = seconds_since(mark.wall);
    if (!summary || summary->totalPhotos != int64_t(photos)) throw std::runtime_error("the rescan failed");
    // The first round turns the seeded index into a scanned one.
    std::printf("%s: %s (%.2f s per 10,000), %zu groups\n", round == 0 ? "first rescan" : "rescan",
                mark.since().c_str(), whole * 10000.0 / double(photos), summary->groups.size());
  }
  print_stages(root, library / "index.db", whole);
  return 0;
}

}  // namespace
}  // namespace tovrin::testing

int main(int argc, char** argv) {
  size_t photos = 10000;
  int rounds = 3;
  std::filesystem::path kept;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--photos") photos = std::stoul(argv[i + 1]);
    if (arg == "--rounds") rounds = std::stoi(argv[i + 1]);
    if (arg == "--keep") kept = argv[i + 1];
  }
  try {
    return tovrin::testing::run(photos, rounds, kept);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rescan_bench: %s\n", e.what());
    return 1;
  }
}
