/*
 * Decides whether a group of photos is one burst by sorting its members by capture time and
 * checking each neighbouring pair. One failing pair, or one member lacking its time or file
 * number, rejects the group.
 */
#include "analysis/burst.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace tovrin::pipeline {
namespace {

// Limits each step, not the whole burst: times 0, 3, 6 pass.
constexpr uint64_t MAX_BURST_STEP_SECS = 3;

// b - a for a <= b, without overflow.
uint64_t forward_distance(int64_t a, int64_t b) { return uint64_t(b) - uint64_t(a); }

// Holds in either direction and for equal numbers: 8 then 7 passes, 7 then 9 does not.
bool numbers_adjacent(int64_t a, int64_t b) {
  const uint64_t d = a >= b ? forward_distance(b, a) : forward_distance(a, b);
  return d <= 1;
}

}  // namespace

bool classify_burst(std::span<const AnalyzedPhoto> photos, std::span<const size_t> members) {
  if (members.size() < 2) return false;
  std::vector<std::pair<int64_t, int64_t>> shots;  // (capture time, file number)
  shots.reserve(members.size());
  for (size_t m : members) {
    const auto& metadata = photos[m].metadata;
    if (!metadata || !metadata->capture_time || !metadata->filename_index) return false;
    shots.emplace_back(*metadata->capture_time, *metadata->filename_index);
  }
  // Equal times keep their member order, which the number check depends on: 5, 6, 7 passes but 5,
  // 7, 6 fails.
  std::stable_sort(shots.begin(), shots.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (size_t k = 1; k < shots.size(); ++k) {
    if (forward_distance(shots[k - 1].first, shots[k].first) > MAX_BURST_STEP_SECS) return false;
    if (!numbers_adjacent(shots[k - 1].second, shots[k].second)) return false;
  }
  return true;
}

}  // namespace tovrin::pipeline
