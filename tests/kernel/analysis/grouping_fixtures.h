// Small builders of embeddings and photos for the grouping and keeper tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/features.h"
#include "analysis/records.h"

namespace tovrin::testing {

// A unit vector in the plane of the first two axes, at `degrees` from the first:
// two such vectors have similarity cos(difference of the angles).
inline std::vector<float> planar_embedding(double degrees, size_t dim = EMBEDDING_DIM) {
  std::vector<float> v(dim, 0.0f);
  const double radians = degrees * std::acos(-1.0) / 180.0;
  v[0] = float(std::cos(radians));
  v[1] = float(std::sin(radians));
  return v;
}

// Unit vectors sharing one axis: sqrt(s) on axis 0 and sqrt(1 - s) on their
// own axis k + 1, so every two of them have the same similarity, about s, bit
// for bit.
inline std::vector<float> star_embedding(size_t k, double s, size_t dim = EMBEDDING_DIM) {
  std::vector<float> v(dim, 0.0f);
  v[0] = float(std::sqrt(s));
  v[k + 1] = float(std::sqrt(1.0 - s));
  return v;
}

// A random unit vector.
inline std::vector<float> random_unit(std::mt19937& rng, size_t dim = EMBEDDING_DIM) {
  std::normal_distribution<float> normal;
  std::vector<float> v(dim);
  double sum = 0;
  for (float& x : v) {
    x = normal(rng);
    sum += double(x) * x;
  }
  for (float& x : v) x = float(x / std::sqrt(sum));
  return v;
}

// `base` moved towards a random direction by `spread`, normalised again.
inline std::vector<float> jittered(const std::vector<float>& base, float spread, std::mt19937& rng) {
  std::vector<float> noise = random_unit(rng, base.size());
  std::vector<float> v(base.size());
  double sum = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    v[i] = base[i] + spread * noise[i];
    sum += double(v[i]) * v[i];
  }
  for (float& x : v) x = float(x / std::sqrt(sum));
  return v;
}

struct PhotoSpec {
  std::string path = "p.jpg";
  std::optional<std::vector<float>> embedding;
  std::optional<int64_t> capture_time;
  std::optional<int64_t> filename_index;
  size_t root = 0;
  float quality = 100.0f;
};

inline AnalyzedPhoto make_photo(size_t index, const PhotoSpec& spec) {
  AnalyzedPhoto photo;
  photo.index = index;
  photo.path = spec.path;
  photo.root = spec.root;
  photo.adjusted_quality = spec.quality;
  photo.sharpness = spec.quality;
  PhotoMetadata metadata;
  metadata.capture_time = spec.capture_time;
  metadata.filename_index = spec.filename_index;
  photo.metadata = metadata;
  if (spec.embedding) photo.features = Features{EmbeddingFeatures{*spec.embedding}};
  return photo;
}

inline std::vector<AnalyzedPhoto> make_photos(const std::vector<PhotoSpec>& specs) {
  std::vector<AnalyzedPhoto> photos;
  for (size_t i = 0; i < specs.size(); ++i) photos.push_back(make_photo(i, specs[i]));
  return photos;
}

}  // namespace tovrin::testing
