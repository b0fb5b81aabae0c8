/*
 * Gets a sample of real embeddings, from a cache file or by scanning a folder, and draws new ones
 * from a model fitted to it. The constructor reduces the sample to a mean, centred rows and a
 * deviation per coordinate, which later calls only read. A scene starts at the mean and a shot at
 * a scene, and both add random deviations the same way. Their values can be negative and have no
 * fixed length, so embedding() has to come last.
 */
#include "model_shaped_embeddings.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

#include "analysis/features.h"
#include "core/store.h"
#include "support/scan_fingerprint.h"
#include "support/temp_dir.h"

namespace tovrin::bench {
namespace {

// Widening of the sample's deviations and the share of independent noise (see the header).
constexpr float SAMPLE_WIDENING = 1.8f;
constexpr float INDEPENDENT_NOISE = 0.4f;

// The cache is bare rows of EMBEDDING_DIM floats without a header. A missing file gives an empty
// sample, and an incomplete last row is dropped because its read fails.
std::vector<std::vector<float>> read_sample(const std::filesystem::path& cache) {
  std::ifstream in(cache, std::ios::binary);
  std::vector<std::vector<float>> sample;
  std::vector<float> row(EMBEDDING_DIM);
  while (in.read(reinterpret_cast<char*>(row.data()), std::streamsize(row.size() * sizeof(float)))) {
    sample.push_back(row);
  }
  return sample;
}

void write_sample(const std::filesystem::path& cache, const std::vector<std::vector<float>>& sample) {
  std::ofstream out(cache, std::ios::binary);
  for (const auto& row : sample) {
    out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size() * sizeof(float)));
  }
}

// Scans `folder` with the real network and keeps the embeddings of distinct
// photos that grouping would look at, evenly spread over the index's rows.
std::vector<std::vector<float>> scanned_sample(const std::filesystem::path& folder, size_t count) {
  testing::TempDir data_home;
  const char* previous = std::getenv("XDG_DATA_HOME");
  // Copied because the setenv below may invalidate the pointer getenv returned.
  const std::string restore = previous ? previous : "";
  setenv("XDG_DATA_HOME", data_home.path().c_str(), 1);
  const bool scanned = testing::run_bridge_scan(folder).has_value();
  if (previous)
    setenv("XDG_DATA_HOME", restore.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  if (!scanned) throw std::runtime_error("the scan of " + folder.string() + " failed");
  auto store = Store::open(data_home.path() / "tovrin" / "Tovrin" / "index.db");
  if (!store.ok()) throw std::runtime_error("cannot open the sample's index");
  auto rows = store->all_photos();
  if (!rows.ok()) throw std::runtime_error("cannot read the sample's index");
  std::vector<std::vector<float>> distinct;
  std::set<std::string> hashes;
  for (const PhotoRow& row : rows.value()) {
    if (row.is_screenshot.value_or(false) || !row.visual_features || !row.pixel_hash) continue;
    if (!hashes.insert(*row.pixel_hash).second) continue;
    if (auto features = EmbeddingFeatures::from_bytes(*row.visual_features)) distinct.push_back(features->values);
  }
  std::vector<std::vector<float>> sample;
  // With 2,757 distinct photos and a count of 400 the stride is 6, so entries 0, 6, ... 2,394 are
  // taken; below 800 photos it is 1. The count must not be zero.
  const size_t stride = std::max<size_t>(1, distinct.size() / count);
  for (size_t i = 0; i < distinct.size() && sample.size() < count; i += stride) sample.push_back(distinct[i]);
  return sample;
}

std::filesystem::path running_program_folder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

std::filesystem::path default_sample_folder() {
  if (const char* folder = std::getenv("TOVRIN_EMBEDDING_SAMPLE")) return folder;
  if (const char* corpus = std::getenv("TOVRIN_CORPUS_DIR")) return std::filesystem::path(corpus) / "corpus";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : "/") / ".cache" / "tovrin-corpus" / "corpus";
}

}  // namespace

std::vector<std::vector<float>> real_embedding_sample(const std::filesystem::path& cache,
                                                      const std::filesystem::path& folder, size_t count) {
  std::vector<std::vector<float>> sample = read_sample(cache);
  // One cached row is enough to skip the scan, whatever `folder` and `count` ask for, so a new
  // sample needs the cache file removed first.
  if (!sample.empty()) return sample;
  if (!std::filesystem::is_directory(folder)) {
    throw std::runtime_error(
        "no embedding sample: make the corpus (../shared/corpus/make_corpus.sh) or name a "
        "folder of photos in TOVRIN_EMBEDDING_SAMPLE");
  }
  std::fprintf(stderr, "scanning %s once for a sample of real embeddings\n", folder.c_str());
  sample = scanned_sample(folder, count);
  // Checked before the cache is written, so too small a sample is not reused. A lone row would
  // equal the mean and leave no deviation to draw from.
  if (sample.size() < 2) throw std::runtime_error("too few photos in " + folder.string());
  write_sample(cache, sample);
  return sample;
}

std::vector<std::vector<float>> bench_embedding_sample() {
  return real_embedding_sample(running_program_folder() / "embedding_sample.f32", default_sample_folder());
}

ModelShapedEmbeddings::ModelShapedEmbeddings(const std::vector<std::vector<float>>& sample)
    : mean_(EMBEDDING_DIM, 0.0f), centred_(sample), deviation_(EMBEDDING_DIM, 0.0f) {
  for (const auto& row : sample) {
    for (size_t i = 0; i < EMBEDDING_DIM; ++i) mean_[i] += row[i] / float(sample.size());
  }
  // Needs the finished mean. deviation_ holds the variance until the root below: values 1 and 3
  // have mean 2, centred values -1 and 1, and deviation 1.
  for (auto& row : centred_) {
    for (size_t i = 0; i < EMBEDDING_DIM; ++i) {
      row[i] -= mean_[i];
      deviation_[i] += row[i] * row[i] / float(sample.size());
    }
  }
  for (float& d : deviation_) d = std::sqrt(d);
}

void ModelShapedEmbeddings::add_deviation(std::vector<float>& x, float scale, uint64_t seed) const {
  std::mt19937_64 rng(seed);
  std::normal_distribution<float> normal(0.0f, 1.0f);
  // Each row gets one draw shared by all its coordinates, which keeps the sample's correlations
  // between them. Dividing by sqrt(n) stops the sum growing with the sample: 400 rows at scale 1
  // get a weight of 0.09.
  const float row_weight = scale * SAMPLE_WIDENING / std::sqrt(float(centred_.size()));
  for (const auto& row : centred_) {
    const float g = row_weight * normal(rng);
    for (size_t i = 0; i < EMBEDDING_DIM; ++i) x[i] += g * row[i];
  }
  for (size_t i = 0; i < EMBEDDING_DIM; ++i) x[i] += scale * INDEPENDENT_NOISE * deviation_[i] * normal(rng);
}

std::vector<float> ModelShapedEmbeddings::scene(uint64_t seed, float scale) const {
  std::vector<float> x = mean_;
  add_deviation(x, scale, seed);
  return x;
}

// The seed has to differ from the scene's, or the shot only moves further along the scene's own
// deviation.
std::vector<float> ModelShapedEmbeddings::shot(const std::vector<float>& scene, float spread, uint64_t seed) const {
  std::vector<float> x = scene;
  add_deviation(x, spread, seed);
  return x;
}

std::vector<float> ModelShapedEmbeddings::embedding(std::vector<float> x) {
  double squares = 0.0;
  for (float& v : x) {
    v = std::max(v, 0.0f);
    squares += double(v) * v;
  }
  // If no value is above zero the result is the zero vector, not a division by zero. Otherwise (3,
  // -1, 4) is clamped to (3, 0, 4), scaled by 1/5 and ends as (0.6, 0, 0.8).
  const float scale = squares > 0.0 ? float(1.0 / std::sqrt(squares)) : 0.0f;
  for (float& v : x) v *= scale;
  return x;
}

}  // namespace tovrin::bench
