// Embeddings shaped like those of the embedded network, for the benchmarks of
// grouping and rescans. Random Gaussian vectors are a poor stand-in: the
// network's pooled values are non-negative, about a third of them zero, and
// unrelated photos are 0.3 to 0.6 similar with most of the variance in a few
// directions. An exact pair search prunes such a collection very differently
// from an isotropic one, so the benchmarks draw from a model fitted to real
// embeddings instead.
//
// The model: a sample of a few hundred real embeddings of distinct photos
// (computed once by scanning a folder of photos with the real network, then
// cached beside the benchmark), its mean m, its centred rows c_1..c_n and its
// per-coordinate deviation d. A deviation is
//     D = 1.8 * sum_j g_j c_j / sqrt(n) + 0.4 * d (.) w      (g, w standard normal)
// a Gaussian with the sample's covariance (so its variance spectrum), widened
// so that the pairwise similarities of unrelated photos come out as the
// sample's own, plus a little independent noise per coordinate for the
// directions a few hundred rows cannot show. A scene is m + D before the
// network's rectifier; a shot of a scene is the scene + spread * D'; an
// embedding is max(0, x) scaled to unit length.
//
// Fitted to 400 of the generated corpus's 2,757 distinct pictures (3,469
// files), compared over 700 generated photos with the 197 corpus photos no two
// of which reach 0.82:
//                                     generated     corpus
//   similarity, 10th / 50th / 99th    0.35/0.50/0.74  0.38/0.49/0.74
//   values that are zero              35 %          24-31 %
//   length outside the 128 most energetic coordinates, median   0.73   0.78
// Shots with spread 0.2 / 0.4 / 0.6 are about 0.98 / 0.92 / 0.86 similar to
// each other.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tovrin::bench {

// The real sample: embeddings of distinct photos (no screenshots, no two with
// one pixel hash), at most `count`. Read from `cache` when it exists; else the
// photos of `folder` are scanned through the bridge library with the real
// network (the index in a temporary folder) and the sample is written to
// `cache`. Throws when neither gives a sample.
std::vector<std::vector<float>> real_embedding_sample(const std::filesystem::path& cache,
                                                      const std::filesystem::path& folder, size_t count = 400);

// The sample of the benchmarks: cached as embedding_sample.f32 beside the
// running program; made from the folder named by TOVRIN_EMBEDDING_SAMPLE, else
// the generated corpus (${TOVRIN_CORPUS_DIR:-~/.cache/tovrin-corpus}/corpus).
std::vector<std::vector<float>> bench_embedding_sample();

class ModelShapedEmbeddings {
 public:
  explicit ModelShapedEmbeddings(const std::vector<std::vector<float>>& sample);

  // A new scene before the rectifier: the mean plus `scale` deviations (1 for a
  // collection of all kinds of scenes; below 1 for one of one kind, whose
  // photos are all alike). Depends only on the seed; thread-safe.
  std::vector<float> scene(uint64_t seed, float scale = 1.0f) const;
  // A shot of `scene`: the scene plus `spread` deviations.
  std::vector<float> shot(const std::vector<float>& scene, float spread, uint64_t seed) const;
  // The embedding of a value before the rectifier: max(0, x), unit length.
  static std::vector<float> embedding(std::vector<float> before_rectifier);

 private:
  void add_deviation(std::vector<float>& x, float scale, uint64_t seed) const;

  std::vector<float> mean_;
  std::vector<std::vector<float>> centred_;
  std::vector<float> deviation_;
};

}  // namespace tovrin::bench
