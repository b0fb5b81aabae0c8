// The marks some photos had before a bulk change, for its undo: photo record -> its mark
// then (none when undecided), in the order the photos were given. Keyed by the whole record
// (equal records are one entry), so the same photo as two different records, such as before
// and after a regrouping, gives two entries that are restored in order.
#pragma once

#include <optional>
#include <vector>

#include "bridge/records.h"
#include "screens/review/decision_map.h"

namespace tovrin::app {

struct DecisionSnapshot {
  struct Entry {
    bridge::PhotoDto photo;
    std::optional<PhotoAction> action;
  };
  std::vector<Entry> entries;

  // The current marks of `photos`, in their order, each record once.
  static DecisionSnapshot capture(const std::vector<bridge::PhotoDto>& photos, const DecisionMap& decisions);
};

}  // namespace tovrin::app
