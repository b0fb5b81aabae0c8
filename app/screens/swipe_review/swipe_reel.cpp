/*
 * Flattens groups, or a plain photo list, into one vector of positions and answers questions by
 * reading it. The constructor notes on each entry its place in its group, and in groupStarts_
 * where each group begins, so later calls get from a position to its group and back without
 * searching. Marks are asked from the lookup on each query, so an answer holds until a mark
 * changes.
 */
#include "screens/swipe_review/swipe_reel.h"

namespace tovrin::app {

SwipeReel::SwipeReel(std::optional<std::vector<bridge::GroupDto>> groups,
                     const std::vector<bridge::PhotoDto>& flatPhotos)
    : groups_(std::move(groups)) {
  // Only a missing list means a flat reel; an empty list of groups gives a grouped reel without
  // entries, and flatPhotos is ignored.
  if (!groups_) {
    entries_.reserve(flatPhotos.size());
    for (const bridge::PhotoDto& photo : flatPhotos) entries_.push_back({photo, 0, 0, 0});
    return;
  }
  groupStarts_.reserve(groups_->size());
  int ordinal = 0;
  for (const bridge::GroupDto& group : *groups_) {
    ++ordinal;
    // The size so far is where this group will begin. Groups of 3, 0 and 2 photos give starts 0, 3
    // and 3; the empty one keeps its slot so that ordinals still match.
    groupStarts_.push_back(size());
    const int count = static_cast<int>(group.photos.size());
    for (int index = 0; index < count; ++index) {
      entries_.push_back({group.photos[static_cast<std::size_t>(index)], ordinal, index, count});
    }
  }
}

const bridge::GroupDto& SwipeReel::groupOf(const SwipeReelEntry& entry) const {
  // For grouped entries only: a flat reel has no groups to read, and its ordinal 0 would give no
  // index.
  return groups_->at(static_cast<std::size_t>(entry.groupOrdinal - 1));
}

std::optional<int> SwipeReel::positionOf(std::int64_t photoId) const {
  for (int position = 0; position < size(); ++position) {
    if (at(position).photo.id == photoId) return position;
  }
  return std::nullopt;
}

int SwipeReel::initialIndex(std::int64_t photoId) const { return positionOf(photoId).value_or(0); }

bool SwipeReel::allDecided(const DecisionLookup& decisionOf) const {
  if (empty()) return false;
  for (const SwipeReelEntry& entry : entries_) {
    if (!decisionOf(entry.photo.id)) return false;
  }
  return true;
}

std::optional<int> SwipeReel::nextUndecidedIndex(int from, const DecisionLookup& decisionOf) const {
  const int length = size();
  // Stopping short of length keeps `from` out: with 5 entries and from 3, the order is 4, 0, 1, 2.
  for (int step = 1; step < length; ++step) {
    const int position = (from + step) % length;
    if (!decisionOf(at(position).photo.id)) return position;
  }
  return std::nullopt;
}

std::optional<int> SwipeReel::neighborGroupLanding(int current, int direction, const DecisionLookup& decisionOf) const {
  if (groupCount() < 2 || current < 0 || current >= size() || !at(current).hasGroup()) return std::nullopt;
  const int count = groupCount();
  // The remainder of a negative number is negative, hence the added count: from the first of 3
  // groups, -1 becomes 2, the last group.
  const int target = ((at(current).groupOrdinal - 1 + direction) % count + count) % count;
  const int first = groupStarts_[static_cast<std::size_t>(target)];
  const int end = first + static_cast<int>(groups_->at(static_cast<std::size_t>(target)).photos.size());
  if (end == first) return std::nullopt;  // a group without members has nowhere to land
  for (int position = first; position < end; ++position) {
    if (!decisionOf(at(position).photo.id)) return position;
  }
  return first;
}

ReelSlice SwipeReel::groupSlice(int current) const {
  const SwipeReelEntry& entry = at(current);
  if (!entry.hasGroup()) return {current, current + 1};
  // Position 7 with index 2 in a group of 4 gives [5, 9).
  const int begin = current - entry.indexInGroup;
  return {begin, begin + entry.groupSize};
}

}  // namespace tovrin::app
