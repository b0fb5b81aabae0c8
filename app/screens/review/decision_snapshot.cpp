#include "screens/review/decision_snapshot.h"

#include <QHash>

namespace tovrin::app {

DecisionSnapshot DecisionSnapshot::capture(const std::vector<bridge::PhotoDto>& photos, const DecisionMap& decisions) {
  DecisionSnapshot snapshot;
  // Records met so far, by id: equal records share an id, so only those are compared.
  QMultiHash<std::int64_t, std::size_t> seen;
  for (const bridge::PhotoDto& photo : photos) {
    bool known = false;
    for (auto it = seen.constFind(photo.id); it != seen.cend() && it.key() == photo.id; ++it) {
      known = known || snapshot.entries[*it].photo == photo;
    }
    if (known) continue;
    seen.insert(photo.id, snapshot.entries.size());
    snapshot.entries.push_back({photo, decisions.value(photo.id)});
  }
  return snapshot;
}

}  // namespace tovrin::app
