/*
 * Filters a group's photos by id and stored decision in one pass, which keeps the group's order.
 */
#include "services/deletion/kept_others.h"

namespace tovrin::app {

std::vector<bridge::PhotoDto> keptOthersInGroup(const bridge::GroupDto& group, const bridge::PhotoDto& keeper,
                                                const QHash<std::int64_t, PhotoAction>& decisions) {
  std::vector<bridge::PhotoDto> kept;
  for (const bridge::PhotoDto& photo : group.photos) {
    if (photo.id == keeper.id) continue;
    const auto decision = decisions.constFind(photo.id);
    // An undecided photo has no entry and is left out; the end test must come before the
    // dereference.
    if (decision != decisions.cend() && *decision == PhotoAction::keep) kept.push_back(photo);
  }
  return kept;
}

}  // namespace tovrin::app
