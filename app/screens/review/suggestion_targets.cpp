/*
 * Builds the list of marks that accepting the suggestions would set, from the keeper flags of the
 * photos and the marks already made. Both public functions walk their photos and pass each
 * candidate to one SuggestionTargets, which holds a single entry per photo id. Group members are
 * compared with their present mark, while photos of flat lists count only when they have no mark
 * at all. The decisions are only read here; applying the result is left to the caller.
 */
#include "screens/review/suggestion_targets.h"

#include <algorithm>

namespace tovrin::app {

namespace {

// Adds the group's visible members whose mark would change; `members` are the visible ones.
void addGroupSuggestions(const std::vector<const bridge::PhotoDto*>& members, const DecisionMap& decisions,
                         SuggestionTargets& targets) {
  if (members.size() < 2) return;
  if (std::none_of(members.begin(), members.end(), [](const bridge::PhotoDto* photo) { return photo->isKeeper; })) {
    return;
  }
  for (const bridge::PhotoDto* photo : members) {
    // An unmarked photo has an empty optional, which differs from both actions, so it is added. A
    // keeper marked delete is added as keep; a non-keeper marked keep fails the first test and one
    // marked delete fails the second, so both are skipped.
    const PhotoAction suggested = photo->isKeeper ? PhotoAction::keep : PhotoAction::delete_;
    const std::optional<PhotoAction> current = decisions.value(photo->id);
    if (current != PhotoAction::keep && current != suggested) targets.add(*photo, suggested);
  }
}

void addUnmarkedForDeletion(const std::vector<bridge::PhotoDto>& photos, const DecisionMap& decisions,
                            SuggestionTargets& targets) {
  for (const bridge::PhotoDto& photo : photos) {
    if (!decisions.contains(photo.id)) targets.add(photo, PhotoAction::delete_);
  }
}

}  // namespace

void SuggestionTargets::add(const bridge::PhotoDto& photo, PhotoAction action) {
  const auto found = positions_.constFind(photo.id);
  if (found != positions_.cend()) {
    targets_[*found].action = action;
    return;
  }
  // The size before the push is the index the new entry gets, so this line must come before
  // push_back. Entries are never erased, so stored indexes stay right.
  positions_.insert(photo.id, targets_.size());
  targets_.push_back({photo, action});
}

std::int64_t SuggestionTargets::count(PhotoAction action) const {
  return std::count_if(targets_.begin(), targets_.end(), [action](const Target& t) { return t.action == action; });
}

SuggestionTargets suggestionsEverywhere(const std::vector<bridge::GroupDto>& groups, const QSet<std::int64_t>& hidden,
                                        const std::vector<const std::vector<bridge::PhotoDto>*>& flatLists,
                                        const DecisionMap& decisions) {
  SuggestionTargets targets;
  std::vector<const bridge::PhotoDto*> members;
  for (const bridge::GroupDto& group : groups) {
    members.clear();
    for (const bridge::PhotoDto& photo : group.photos) {
      // Hidden photos are dropped before the size test: a group of three with two hidden has one
      // member left and proposes nothing.
      if (!hidden.contains(photo.id)) members.push_back(&photo);
    }
    addGroupSuggestions(members, decisions, targets);
  }
  for (const std::vector<bridge::PhotoDto>* photos : flatLists) addUnmarkedForDeletion(*photos, decisions, targets);
  return targets;
}

SuggestionTargets suggestionsForTab(const ReviewTab& tab, const DecisionMap& decisions) {
  SuggestionTargets targets;
  if (tab.isGroupTab()) {
    std::vector<const bridge::PhotoDto*> members;
    for (const bridge::GroupDto& group : tab.groups) {
      members.clear();
      for (const bridge::PhotoDto& photo : group.photos) members.push_back(&photo);
      addGroupSuggestions(members, decisions, targets);
    }
  } else if (tab.kind != ReviewTabKind::everythingElse) {
    addUnmarkedForDeletion(tab.flatPhotos, decisions, targets);
  }
  return targets;
}

}  // namespace tovrin::app
