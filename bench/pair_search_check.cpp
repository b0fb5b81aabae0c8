// Checks the grouping's pair search on the embeddings a real scan gives:
// scans one folder with the embedded network, then for several sensitivities
// compares the pairs the grouping's search keeps with those of the plain
// search that computes every pair exactly, and prints both times. With
// --model N the embeddings are instead those of the grouping benchmark's
// collection of N photos (model_collection.h), checked at the default
// sensitivity (the plain search of 100,000 takes some minutes). With
// --digest N the plain search is left out (at 1,000,000 it would take hours):
// the grouping's pairs are summed up in a digest, to be compared with the
// digest another build prints (one whose search was checked against the plain).
//
// Usage: pair_search_check FOLDER | pair_search_check --model N | pair_search_check --digest N
// Exits 1 when any sensitivity gives different pairs.
// Loads libtovrin_bridge.so of the build folder this program sits in.
#include <bit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/cluster.h"
#include "analysis/features.h"
#include "analysis/linkable_pairs.h"
#include "analysis/pair_search.h"
#include "core/store.h"
#include "model_collection.h"
#include "support/scan_fingerprint.h"
#include "support/temp_dir.h"

namespace tovrin::testing {
namespace {

using cluster::CandidatePairs;
using cluster::ClusterPoint;

struct Photos {
  std::vector<std::vector<float>> embeddings;
  std::vector<ClusterPoint> points;
};

Photos scanned_photos(const std::filesystem::path& folder) {
  TempDir data_home;
  setenv("XDG_DATA_HOME", data_home.path().c_str(), 1);
  if (!run_bridge_scan(folder)) throw std::runtime_error("the scan failed");
  auto store = Store::open(data_home.path() / "tovrin" / "Tovrin" / "index.db");
  if (!store.ok()) throw std::runtime_error("cannot open the index");
  auto rows = store->all_photos();
  if (!rows.ok()) throw std::runtime_error("cannot read the index");
  Photos photos;
  photos.embeddings.reserve(rows.value().size());
  for (const PhotoRow& row : rows.value()) {
    if (!row.visual_features) continue;
    const auto features = EmbeddingFeatures::from_bytes(*row.visual_features);
    if (!features) continue;
    photos.embeddings.push_back(features->values);
    photos.points.push_back({row.timestamp_unix, nullptr, 0});
  }
  for (size_t i = 0; i < photos.points.size(); ++i) photos.points[i].embedding = &photos.embeddings[i];
  return photos;
}

// The embeddings and capture times of the benchmark's collection of `count` photos.
Photos model_photos(size_t count) {
  Photos photos;
  for (AnalyzedPhoto& photo : bench::model_collection(count)) {
    photos.embeddings.push_back(std::move(photo.features->embedding.values));
    photos.points.push_back({photo.metadata->capture_time, nullptr, 0});
  }
  for (size_t i = 0; i < photos.points.size(); ++i) photos.points[i].embedding = &photos.embeddings[i];
  return photos;
}

// FNV-1a over every pair (lower, higher, similarity bits) in list order.
uint64_t digest(const CandidatePairs& pairs) {
  uint64_t hash = 0xcbf29ce484222325ull;
  const auto mix = [&](uint32_t word) {
    for (int b = 0; b < 4; ++b) {
      hash ^= (word >> (8 * b)) & 0xFF;
      hash *= 0x100000001b3ull;
    }
  };
  for (size_t i = 0; i < pairs.size(); ++i) {
    for (const cluster::Neighbour& n : pairs.neighbours(i)) {
      mix(uint32_t(i));
      mix(n.position);
      mix(std::bit_cast<uint32_t>(n.similarity));
    }
  }
  return hash;
}

template <typename Search>
CandidatePairs timed(const char* label, Search search) {
  const auto start = std::chrono::steady_clock::now();
  CandidatePairs pairs = search();
  std::printf("  %-8s %8.3f s, %zu pairs\n", label,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), pairs.pair_count());
  return pairs;
}

// The grouping's pairs of the model collection of `count` photos at the default sensitivity, as a digest.
int print_digest(size_t count) {
  const Photos photos = model_photos(count);
  const PipelineConfig config;
  const std::span<const ClusterPoint> points = photos.points;
  const cluster::PairFilter keep = [&](size_t i, size_t j, float s) {
    return cluster::pair_passes(s, points[i].capture_time, points[j].capture_time, config);
  };
  const CandidatePairs found =
      timed("grouping", [&] { return cluster::linkable_candidate_pairs(points, config, keep); });
  std::printf("%zu photos, digest %016llx\n", photos.points.size(), (unsigned long long)digest(found));
  return 0;
}

int run(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--digest") return print_digest(std::stoul(argv[2]));
  const bool model = argc == 3 && std::string(argv[1]) == "--model";
  if (argc != 2 && !model) {
    std::fprintf(stderr, "usage: %s FOLDER | %s --model N | %s --digest N\n", argv[0], argv[0], argv[0]);
    return 2;
  }
  const Photos photos = model ? model_photos(std::stoul(argv[2])) : scanned_photos(std::filesystem::absolute(argv[1]));
  std::printf("%zu photos with an embedding\n", photos.points.size());
  std::vector<std::pair<float, float>> sensitivities = {{0.82f, 0.90f}};
  if (!model) sensitivities = {{0.55f, 0.70f}, {0.82f, 0.90f}, {0.95f, 0.98f}};
  bool same = true;
  for (const auto& [moderate, strong] : sensitivities) {
    PipelineConfig config;
    config.similarity_threshold = moderate;
    config.strong_similarity_threshold = strong;
    const std::span<const ClusterPoint> points = photos.points;
    const cluster::PairFilter keep = [&](size_t i, size_t j, float s) {
      return cluster::pair_passes(s, points[i].capture_time, points[j].capture_time, config);
    };
    std::printf("thresholds %.2f / %.2f\n", moderate, strong);
    const CandidatePairs plain = timed("plain", [&] { return cluster::pairs_all(points, moderate, keep); });
    const CandidatePairs found =
        timed("grouping", [&] { return cluster::linkable_candidate_pairs(points, config, keep); });
    const CandidatePairs pruned =
        timed("pruned", [&] { return cluster::find_candidate_pairs(points, moderate, keep); });
    const bool equal = found == plain && pruned == plain;
    std::printf("  %s\n", equal ? "same pairs" : "DIFFERENT PAIRS");
    same = same && equal;
  }
  return same ? 0 : 1;
}

}  // namespace
}  // namespace tovrin::testing

int main(int argc, char** argv) {
  try {
    return tovrin::testing::run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pair_search_check: %s\n", e.what());
    return 1;
  }
}
