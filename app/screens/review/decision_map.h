// The review's keep and delete marks and its multi-selection, both kept in the order photos
// were first added (ordered_id_map.h).
#pragma once

#include "screens/review/ordered_id_map.h"
#include "services/shared_enumerations.h"

namespace tovrin::app {

// Photo id -> its mark; a photo without an entry is undecided.
using DecisionMap = OrderedIdMap<PhotoAction>;

// The selected photo ids (the value is unused).
using PhotoSelection = OrderedIdMap<bool>;

}  // namespace tovrin::app
