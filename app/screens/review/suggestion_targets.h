// The accept-all rule: which photos the suggestions would mark, and how. A photo already
// marked as suggested is not a target, and a keep mark is never overridden; a suggested
// keeper marked delete is turned back to keep.
#pragma once

#include <QHash>
#include <QSet>
#include <cstdint>
#include <vector>

#include "bridge/records.h"
#include "screens/review/decision_map.h"
#include "screens/review/review_tab.h"

namespace tovrin::app {

// Photo -> suggested mark, in the order the photos were first added; adding a photo again
// changes its mark in place.
class SuggestionTargets {
 public:
  struct Target {
    bridge::PhotoDto photo;
    PhotoAction action;
  };

  void add(const bridge::PhotoDto& photo, PhotoAction action);
  const std::vector<Target>& targets() const { return targets_; }
  bool isEmpty() const { return targets_.empty(); }
  std::size_t size() const { return targets_.size(); }
  std::int64_t count(PhotoAction action) const;

 private:
  std::vector<Target> targets_;
  QHash<std::int64_t, std::size_t> positions_;
};

// The targets over the whole review: the visible members of every group of `groups` (the
// summary's order, members in group order) of groups with at least 2 visible members,
// then every unmarked photo of `flatLists` (visible screenshots, then visible low-quality
// photos) for deletion. A group none of whose visible members is a suggested keeper (its
// keepers were committed away) is left alone: no keeper choice proposes deleting all the rest.
SuggestionTargets suggestionsEverywhere(const std::vector<bridge::GroupDto>& groups, const QSet<std::int64_t>& hidden,
                                        const std::vector<const std::vector<bridge::PhotoDto>*>& flatLists,
                                        const DecisionMap& decisions);

// The targets of one tab: its groups as above, nothing for the everything-else tab, and
// the unmarked photos of any other flat tab for deletion.
SuggestionTargets suggestionsForTab(const ReviewTab& tab, const DecisionMap& decisions);

}  // namespace tovrin::app
