// The photos the swipe review walks through, in the tab's order: every member of every group
// (group tabs) or every photo (flat tabs), built once when the page opens and never changed,
// with the walks over it: the next undecided photo, the landing photo of a neighbouring group
// and the current group's stretch of the reel.
//
// Marks are read through a lookup (the review's live map); the reel keeps none. UI thread
// only (the lookup's).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "bridge/records.h"
#include "services/shared_enumerations.h"

namespace tovrin::app {

// The live mark of a photo; none when undecided.
using DecisionLookup = std::function<std::optional<PhotoAction>(std::int64_t photoId)>;

// One position of the reel.
struct SwipeReelEntry {
  bridge::PhotoDto photo;
  int groupOrdinal = 0;  // 1-based place of its group among the tab's groups; 0 in a flat reel
  int indexInGroup = 0;  // 0-based place in its group; 0 in a flat reel
  int groupSize = 0;     // photos of its group; 0 in a flat reel

  bool hasGroup() const { return groupOrdinal > 0; }
};

// A half-open stretch [begin, end) of reel positions.
struct ReelSlice {
  int begin = 0;
  int end = 0;
  int size() const { return end - begin; }
};

class SwipeReel {
 public:
  SwipeReel() = default;
  // The groups' members in order when `groups` is given, else one entry per flat photo.
  SwipeReel(std::optional<std::vector<bridge::GroupDto>> groups, const std::vector<bridge::PhotoDto>& flatPhotos);

  int size() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  const SwipeReelEntry& at(int position) const { return entries_.at(static_cast<std::size_t>(position)); }
  const std::vector<SwipeReelEntry>& entries() const { return entries_; }

  bool isGrouped() const { return groups_.has_value(); }
  int groupCount() const { return groups_ ? static_cast<int>(groups_->size()) : 0; }
  // The group of a grouped entry.
  const bridge::GroupDto& groupOf(const SwipeReelEntry& entry) const;

  // The first position showing `photoId`; 0 when none does.
  int initialIndex(std::int64_t photoId) const;
  // The first position showing `photoId`, none when none does.
  std::optional<int> positionOf(std::int64_t photoId) const;
  // Not empty, and every photo has a mark.
  bool allDecided(const DecisionLookup& decisionOf) const;
  // The first undecided position after `from`, wrapping past the end; never `from` itself,
  // none when every other photo is decided.
  std::optional<int> nextUndecidedIndex(int from, const DecisionLookup& decisionOf) const;
  // Where "previous group" (direction -1) or "next group" (+1) lands from `current`: the
  // first undecided photo of that group, else its first photo; groups wrap around. None
  // with fewer than two groups or on a flat entry.
  std::optional<int> neighborGroupLanding(int current, int direction, const DecisionLookup& decisionOf) const;
  // The positions of the current entry's group (only the entry itself in a flat reel).
  ReelSlice groupSlice(int current) const;

 private:
  std::optional<std::vector<bridge::GroupDto>> groups_;
  std::vector<int> groupStarts_;  // reel position of each group's first member
  std::vector<SwipeReelEntry> entries_;
};

}  // namespace tovrin::app
