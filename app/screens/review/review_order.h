// The orders of the review: photos within a tab or group, and groups by the sort mode the
// user chose. Pure functions; any thread.
#pragma once

#include <vector>

#include "bridge/records.h"
#include "services/settings/settings_enumerations.h"

namespace tovrin::app {

// True when `a` shows before `b`: a suggested keeper before any other photo, then by
// capture time, oldest first, photos without a capture time last.
bool photoShowsBefore(const bridge::PhotoDto& a, const bridge::PhotoDto& b);

// Sorts `photos` (pointers into live records) with photoShowsBefore, keeping the given order
// of photos that compare equal.
void sortForReview(std::vector<const bridge::PhotoDto*>& photos);

// How groups are ordered: by capture date (the earliest member's), potential savings (bytes
// of the members that are not suggested keepers, hidden ones included), member count
// (hidden ones included) or similarity. Ascending shows the smallest first. Groups without
// a capture time (under date) or without a similarity that compares (under similarity)
// show last in both directions. Groups that compare equal keep their given order.
void sortGroups(std::vector<const bridge::GroupDto*>& groups, ReviewSortMode mode, bool ascending);

}  // namespace tovrin::app
