#include "analysis/linkable_pairs.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/features.h"

namespace tovrin::cluster {
namespace {

using NeighbourLists = std::vector<std::vector<Neighbour>>;

// Beyond this many pairs per photo within the time gap (a collection whose
// times are all alike), the sweep's exact products would cost more than the
// estimated search over every pair, which then takes its place.
constexpr size_t WINDOW_PAIRS_PER_PHOTO_MAX = 256;

// The photos with an embedding and a capture time, ascending by time (then
// position), with their times.
struct TimedPositions {
  std::vector<uint32_t> positions;
  std::vector<int64_t> times;
};

TimedPositions by_capture_time(std::span<const ClusterPoint> points) {
  std::vector<uint32_t> order;
  for (size_t i = 0; i < points.size(); ++i) {
    if (points[i].embedding && points[i].capture_time) order.push_back(uint32_t(i));
  }
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const int64_t ta = *points[a].capture_time;
    const int64_t tb = *points[b].capture_time;
    return ta != tb ? ta < tb : a < b;
  });
  TimedPositions timed;
  timed.times.reserve(order.size());
  for (uint32_t p : order) timed.times.push_back(*points[p].capture_time);
  timed.positions = std::move(order);
  return timed;
}

// Whether `later` (>= `earlier`) lies within `gap` seconds of it; the
// difference taken without overflow, as the pair test takes it.
bool within(int64_t earlier, int64_t later, int64_t gap) {
  return uint64_t(later) - uint64_t(earlier) <= uint64_t(gap);
}

// For each timed photo, one past the last later photo within the gap.
std::vector<size_t> window_ends(const TimedPositions& timed, int64_t gap) {
  std::vector<size_t> ends(timed.times.size());
  size_t end = 0;
  for (size_t k = 0; k < timed.times.size(); ++k) {
    end = std::max(end, k + 1);
    while (end < timed.times.size() && within(timed.times[k], timed.times[end], gap)) ++end;
    ends[k] = end;
  }
  return ends;
}

// How many pairs lie within the time gap.
size_t window_pair_count(const TimedPositions& timed, int64_t gap) {
  const std::vector<size_t> ends = window_ends(timed, gap);
  size_t count = 0;
  for (size_t k = 0; k < ends.size(); ++k) count += ends[k] - k - 1;
  return count;
}

// The pairs within the time gap at the threshold, computed exactly, as
// (lower position, neighbour) in no particular order.
std::vector<std::pair<uint32_t, Neighbour>> window_pairs(std::span<const ClusterPoint> points,
                                                         const TimedPositions& timed, const std::vector<size_t>& ends,
                                                         float threshold, const PairFilter& keep) {
  std::vector<std::vector<std::pair<uint32_t, Neighbour>>> found(timed.positions.size());
  tbb::parallel_for(
      tbb::blocked_range<size_t>(0, timed.positions.size()), [&](const tbb::blocked_range<size_t>& range) {
        for (size_t k = range.begin(); k != range.end(); ++k) {
          for (size_t m = k + 1; m < ends[k]; ++m) {
            const uint32_t lower = std::min(timed.positions[k], timed.positions[m]);
            const uint32_t higher = std::max(timed.positions[k], timed.positions[m]);
            const float s = embedding::cosine_similarity(*points[lower].embedding, *points[higher].embedding);
            if (s >= threshold && (!keep || keep(lower, higher, s))) {
              found[k].push_back({lower, {higher, s}});
            }
          }
        }
      });
  std::vector<std::pair<uint32_t, Neighbour>> pairs;
  for (auto& list : found) pairs.insert(pairs.end(), list.begin(), list.end());
  return pairs;
}

// The strong threshold as the pair test applies it: a pair passes as strong
// only when it reaches both thresholds. Nothing when no pair can (NaN).
std::optional<float> strong_threshold(const PipelineConfig& config) {
  const float strong = config.strong_similarity_threshold;
  if (std::isnan(strong)) return std::nullopt;
  return std::max(strong, config.similarity_threshold);
}

// The union of the strong pairs and the window pairs, each list ascending.
// A pair found by both has the same similarity in both (the same exact
// product of the same two embeddings in the same order), so one is dropped.
CandidatePairs merged(const CandidatePairs& strong, size_t count,
                      const std::vector<std::pair<uint32_t, Neighbour>>& window) {
  NeighbourLists lists(count);
  for (size_t i = 0; i < strong.size(); ++i) {
    const auto neighbours = strong.neighbours(i);
    lists[i].assign(neighbours.begin(), neighbours.end());
  }
  for (const auto& [lower, neighbour] : window) lists[lower].push_back(neighbour);
  tbb::parallel_for(tbb::blocked_range<size_t>(0, lists.size()), [&](const tbb::blocked_range<size_t>& range) {
    for (size_t i = range.begin(); i != range.end(); ++i) {
      auto& list = lists[i];
      const auto by_position = [](const Neighbour& a, const Neighbour& b) { return a.position < b.position; };
      std::sort(list.begin(), list.end(), by_position);
      list.erase(std::unique(list.begin(), list.end(),
                             [](const Neighbour& a, const Neighbour& b) { return a.position == b.position; }),
                 list.end());
    }
  });
  return CandidatePairs(lists);
}

}  // namespace

CandidatePairs linkable_candidate_pairs(std::span<const ClusterPoint> points, const PipelineConfig& config,
                                        const PairFilter& keep) {
  const float threshold = config.similarity_threshold;
  if (std::isnan(threshold)) return CandidatePairs(NeighbourLists(points.size()));
  // Without a time gap (a negative one), only strong pairs pass.
  const int64_t gap = config.max_time_gap_secs;
  if (gap >= 0 && window_pair_count(by_capture_time(points), gap) > WINDOW_PAIRS_PER_PHOTO_MAX * points.size()) {
    return find_candidate_pairs(points, threshold, keep);
  }
  // The strong pairs first, and the window's sorted afresh after them, so that
  // neither the window's pairs nor its times are held beside the search's
  // estimates, the grouping's peak of memory.
  const std::optional<float> strong = strong_threshold(config);
  const CandidatePairs strong_pairs =
      strong ? find_candidate_pairs(points, *strong, keep) : CandidatePairs(NeighbourLists(points.size()));
  std::vector<std::pair<uint32_t, Neighbour>> window;
  if (gap >= 0) {
    const TimedPositions timed = by_capture_time(points);
    window = window_pairs(points, timed, window_ends(timed, gap), threshold, keep);
  }
  return merged(strong_pairs, points.size(), window);
}

}  // namespace tovrin::cluster
