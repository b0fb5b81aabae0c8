#include "analysis/group_similarity.h"

#include <cstdint>

namespace tovrin::pipeline {
namespace {

float similarity(const AnalyzedPhoto& a, const AnalyzedPhoto& b) {
  return embedding::cosine_similarity(a.features->embedding.values, b.features->embedding.values);
}

}  // namespace

std::optional<float> average_pairwise_similarity(std::span<const AnalyzedPhoto> photos,
                                                 std::span<const size_t> members) {
  std::vector<const AnalyzedPhoto*> with_features;
  for (size_t m : members) {
    if (photos[m].features) with_features.push_back(&photos[m]);
  }
  if (with_features.size() < 2) return std::nullopt;
  float sum = 0.0f;
  uint32_t pairs = 0;
  for (size_t j = 0; j < with_features.size(); ++j) {
    for (size_t k = j + 1; k < with_features.size(); ++k) {
      sum += similarity(*with_features[j], *with_features[k]);
      ++pairs;
    }
  }
  return sum / float(pairs);
}

std::vector<size_t> order_screenshots_by_similarity(std::span<const AnalyzedPhoto> photos,
                                                    std::span<const size_t> indexes) {
  std::vector<size_t> unplaced;
  std::vector<size_t> without_features;
  for (size_t i : indexes) (photos[i].features ? unplaced : without_features).push_back(i);
  std::vector<size_t> chain;
  chain.reserve(indexes.size());
  if (unplaced.size() <= 1) {
    chain = std::move(unplaced);
  } else {
    chain.push_back(unplaced.front());
    unplaced.erase(unplaced.begin());
    while (!unplaced.empty()) {
      const AnalyzedPhoto& last = photos[chain.back()];
      size_t best = 0;
      float best_similarity = similarity(last, photos[unplaced[0]]);
      for (size_t k = 1; k < unplaced.size(); ++k) {
        const float s = similarity(last, photos[unplaced[k]]);
        // Strictly greater: ties keep the earlier photo, and so does any
        // comparison with NaN, whichever side it is on.
        if (s > best_similarity) {
          best = k;
          best_similarity = s;
        }
      }
      chain.push_back(unplaced[best]);
      unplaced.erase(unplaced.begin() + ptrdiff_t(best));
    }
  }
  chain.insert(chain.end(), without_features.begin(), without_features.end());
  return chain;
}

}  // namespace tovrin::pipeline
