/*
 * Reads a scan summary into lookups keyed by photo id, one to the photo records and one to the
 * stored marks. Both rely on the shared walk order, so the last record of a repeated photo
 * decides.
 */
#include "screens/review/summary_photos.h"

namespace tovrin::app {

QHash<std::int64_t, const bridge::PhotoDto*> summaryPhotosById(const bridge::ScanSummaryDto& summary) {
  QHash<std::int64_t, const bridge::PhotoDto*> byId;
  forEachSummaryPhoto(summary, [&](const bridge::PhotoDto& photo) { byId.insert(photo.id, &photo); });
  return byId;
}

DecisionMap storedDecisions(const bridge::ScanSummaryDto& summary) {
  DecisionMap decisions;
  forEachSummaryPhoto(summary, [&](const bridge::PhotoDto& photo) {
    if (photo.userDecision == "keep") {
      decisions.set(photo.id, PhotoAction::keep);
    } else if (photo.userDecision == "delete") {
      decisions.set(photo.id, PhotoAction::delete_);
    } else {
      // Clears the mark an earlier record of the same photo may have set: "keep" followed by a
      // record with neither word ends unmarked.
      decisions.remove(photo.id);
    }
  });
  return decisions;
}

}  // namespace tovrin::app
