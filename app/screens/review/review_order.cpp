/*
 * Orders photos and groups by rearranging pointers, never the records themselves. For groups,
 * groupKey() reduces each one to an optional number, and sortGroups() then compares only those
 * numbers. Both sorts are stable, so ties keep the order they came in.
 */
#include "screens/review/review_order.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace tovrin::app {

namespace {

// The key a group sorts by under one mode; none sorts last whatever the direction.
std::optional<double> groupKey(const bridge::GroupDto& group, ReviewSortMode mode) {
  switch (mode) {
    case ReviewSortMode::date: {
      std::optional<std::int64_t> earliest;
      for (const bridge::PhotoDto& photo : group.photos) {
        if (photo.timestampUnix && (!earliest || *photo.timestampUnix < *earliest)) earliest = photo.timestampUnix;
      }
      if (!earliest) return std::nullopt;
      return static_cast<double>(*earliest);
    }
    case ReviewSortMode::potentialSpaceSavings: {
      std::int64_t savings = 0;
      for (const bridge::PhotoDto& photo : group.photos) {
        // A keeper of 9 bytes with two others of 3 and 2 bytes gives 5.
        if (!photo.isKeeper) savings += photo.fileSize;
      }
      return static_cast<double>(savings);
    }
    case ReviewSortMode::groupSize:
      return static_cast<double>(group.photos.size());
    case ReviewSortMode::similarity:
      // NaN counts as no key, since comparing it would break the consistent ordering that the sort
      // requires.
      if (!group.similarity || std::isnan(*group.similarity)) return std::nullopt;
      return *group.similarity;
  }
  return std::nullopt;
}

}  // namespace

bool photoShowsBefore(const bridge::PhotoDto& a, const bridge::PhotoDto& b) {
  if (a.isKeeper != b.isKeeper) return a.isKeeper;
  if (a.timestampUnix && b.timestampUnix) return *a.timestampUnix < *b.timestampUnix;
  return a.timestampUnix.has_value() && !b.timestampUnix.has_value();
}

void sortForReview(std::vector<const bridge::PhotoDto*>& photos) {
  std::stable_sort(photos.begin(), photos.end(),
                   [](const bridge::PhotoDto* a, const bridge::PhotoDto* b) { return photoShowsBefore(*a, *b); });
}

void sortGroups(std::vector<const bridge::GroupDto*>& groups, ReviewSortMode mode, bool ascending) {
  // Keys are computed once per group, not once per comparison.
  struct Keyed {
    std::optional<double> key;
    const bridge::GroupDto* group;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(groups.size());
  for (const bridge::GroupDto* group : groups) keyed.push_back({groupKey(*group, mode), group});
  std::stable_sort(keyed.begin(), keyed.end(), [ascending](const Keyed& a, const Keyed& b) {
    // Tested before the direction is looked at, which keeps groups without a key last both ways.
    // Two such groups compare equal.
    if (!a.key || !b.key) return a.key.has_value() && !b.key.has_value();
    // Descending swaps the operands instead of negating the result, so equal keys still compare
    // equal and keep their order.
    return ascending ? *a.key < *b.key : *b.key < *a.key;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) groups[i] = keyed[i].group;
}

}  // namespace tovrin::app
