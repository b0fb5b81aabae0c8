// The other photos of a group that the user marked keep, for applying a group's keeper or
// keeping only one photo of a group.
#pragma once

#include <QHash>
#include <cstdint>
#include <vector>

#include "bridge/records.h"
#include "services/shared_enumerations.h"

namespace tovrin::app {

// The photos of `group`, in group order, whose id is not the keeper's and whose decision in
// `decisions` (photo id to action) is keep. The keeper is never among them, even when it is
// marked keep itself. Thread-safe.
std::vector<bridge::PhotoDto> keptOthersInGroup(const bridge::GroupDto& group, const bridge::PhotoDto& keeper,
                                                const QHash<std::int64_t, PhotoAction>& decisions);

}  // namespace tovrin::app
