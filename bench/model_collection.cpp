/*
 * Builds the collection in two steps: a serial one lays families along a clock, then a parallel
 * one fills in their photos. The generator is seeded with the count alone and the layout fixes
 * each family's index range beforehand, so threads write disjoint elements and their scheduling
 * cannot change the result. A single photo takes its scene as it is, while larger families take
 * one shot of it per photo.
 */
#include "model_collection.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "model_shaped_embeddings.h"

namespace tovrin::bench {
namespace {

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
    // Steps are at most 120 s and the clock advances at least 200 s per photo, so families never
    // overlap in time: one of 14 ends within 1,560 s and the next starts 2,800 s or more after its
    // start.
    clock += int64_t(size) * 200 + int64_t(rng() % 5000);
    placed += size;
  }
  return families;
}

const ModelShapedEmbeddings& embedding_model() {
  static const ModelShapedEmbeddings model(bench_embedding_sample());
  return model;
}

}  // namespace

std::vector<AnalyzedPhoto> model_collection(size_t count, float scene_scale) {
  std::mt19937_64 rng(count);
  const std::vector<Family> families = family_layout(count, rng);
  std::vector<size_t> first_photo(families.size());
  for (size_t f = 1; f < families.size(); ++f) first_photo[f] = first_photo[f - 1] + families[f - 1].size;
  // Fetched before the loop, so a missing sample throws here, ahead of any parallel work.
  const ModelShapedEmbeddings& model = embedding_model();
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
      photo.features = Features{{ModelShapedEmbeddings::embedding(
          family.size == 1 ? scene : model.shot(scene, family.spread, (uint64_t(i) << 20) ^ 0x9E37))}};
    }
  });
  return photos;
}

}  // namespace tovrin::bench
