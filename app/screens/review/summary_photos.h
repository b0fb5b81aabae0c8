// The photos of a scan summary in the review's walk order: the members of every group
// (groups in summary order, members in group order), then the screenshots, the low-quality
// photos and the ungrouped photos. The marks read at opening, the photos sent for
// regrouping and the pending deletions all follow this order.
#pragma once

#include <QHash>
#include <cstdint>
#include <vector>

#include "bridge/records.h"
#include "screens/review/decision_map.h"

namespace tovrin::app {

// Calls `visit(photo)` for every photo of `summary` in walk order; a photo listed twice is
// visited twice.
template <typename Visit>
void forEachSummaryPhoto(const bridge::ScanSummaryDto& summary, Visit&& visit) {
  for (const bridge::GroupDto& group : summary.groups) {
    for (const bridge::PhotoDto& photo : group.photos) visit(photo);
  }
  for (const bridge::PhotoDto& photo : summary.screenshots) visit(photo);
  for (const bridge::PhotoDto& photo : summary.unusable) visit(photo);
  for (const bridge::PhotoDto& photo : summary.ungrouped) visit(photo);
}

// Photo id -> the photo's record in `summary`; of a photo listed twice, its last record. The
// pointers stay valid while `summary` is neither changed nor destroyed.
QHash<std::int64_t, const bridge::PhotoDto*> summaryPhotosById(const bridge::ScanSummaryDto& summary);

// The marks the index held when the scan ended: "keep" and "delete" of each photo's
// `userDecision`, in walk order; a later record of the same photo overrides an earlier one.
DecisionMap storedDecisions(const bridge::ScanSummaryDto& summary);

}  // namespace tovrin::app
