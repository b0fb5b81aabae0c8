#include "analysis/group_similarity.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <cstdint>

namespace tovrin::pipeline {
namespace {

float similarity(const AnalyzedPhoto& a, const AnalyzedPhoto& b) {
  return embedding::cosine_similarity(a.features->embedding.values, b.features->embedding.values);
}

// Lists shorter than this are not worth handing to the task pool.
constexpr size_t PARALLEL_MIN_CANDIDATES = 256;
constexpr size_t CANDIDATES_PER_TASK = 64;

// The similarity of `from` to each of `candidates`, into `out`. The screenshot
// chain computes these once per placed photo, which is quadratic in the
// number of screenshots (tens of thousands on some phones), so long lists are
// split over the task pool. Every value is the same exact similarity whichever
// thread computes it, so the chain does not depend on the schedule.
void similarities_to(const AnalyzedPhoto& from, std::span<const AnalyzedPhoto> photos,
                     std::span<const size_t> candidates, std::vector<float>& out) {
  out.resize(candidates.size());
  const auto compute = [&](size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) out[k] = similarity(from, photos[candidates[k]]);
  };
  if (candidates.size() < PARALLEL_MIN_CANDIDATES) {
    compute(0, candidates.size());
    return;
  }
  tbb::parallel_for(tbb::blocked_range<size_t>(0, candidates.size(), CANDIDATES_PER_TASK),
                    [&](const tbb::blocked_range<size_t>& range) { compute(range.begin(), range.end()); });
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
    std::vector<float> similarities;
    while (!unplaced.empty()) {
      similarities_to(photos[chain.back()], photos, unplaced, similarities);
      size_t best = 0;
      for (size_t k = 1; k < unplaced.size(); ++k) {
        // Strictly greater: ties keep the earlier photo, and so does any
        // comparison with NaN, whichever side it is on.
        if (similarities[k] > similarities[best]) best = k;
      }
      chain.push_back(unplaced[best]);
      unplaced.erase(unplaced.begin() + ptrdiff_t(best));
    }
  }
  chain.insert(chain.end(), without_features.begin(), without_features.end());
  return chain;
}

}  // namespace tovrin::pipeline
