// The places of the review screen that other parts of the application fill: the swipe review
// a card click opens, the commit hand-over behind the pending bar's Review & Commit and Clear,
// and the trash button of the title bar. Each is optional: an empty one shows or does
// nothing (tests fill the ones they drive; start-up fills those that exist).
//
// UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "bridge/records.h"
#include "screens/review/decision_snapshot.h"
#include "services/shared_enumerations.h"

namespace tovrin::app {

class ReviewScreen;

// What the swipe review pops from its done view's "Continue to …": the review's index of the
// next tab that still holds an undecided photo.
struct SwipeReviewResult {
  int nextTabIndex = 0;
};

// What the swipe review of one tab is opened with. The callbacks reach the review's state
// for as long as it lives; once the review is gone they do nothing (decide, restore), answer
// 0 (keep only this), an empty snapshot or no mark.
struct SwipeReviewRequest {
  QString tabName;
  // The tab's groups in the tab's order (group tabs), else its photos (flat tabs).
  std::optional<std::vector<bridge::GroupDto>> groups;
  std::vector<bridge::PhotoDto> flatPhotos;
  std::int64_t startPhotoId = 0;
  // The live mark of a photo; none when undecided.
  std::function<std::optional<PhotoAction>(std::int64_t photoId)> decisionOf;
  // The grid's keep and delete buttons with the source swipe: the mark the photo has already
  // clears it; a delete on a photo marked keep does nothing.
  std::function<QCoro::Task<>(bridge::PhotoDto photo, PhotoAction action)> decide;
  // Keep only this, with the source swipe; answers how many other members marked keep were
  // left alone.
  std::function<QCoro::Task<int>(bridge::GroupDto group, bridge::PhotoDto keeper)> keepOnlyThis;
  std::function<DecisionSnapshot(const std::vector<bridge::PhotoDto>& photos)> captureDecisions;
  std::function<QCoro::Task<>(DecisionSnapshot snapshot)> restoreDecisions;
  // The first later tab with an undecided photo, none when there is none.
  std::optional<QString> nextTabName;
  std::optional<int> nextTabIndex;
  bool isBursts = false;
};

// The commit hand-over of one review screen. Made by the slot below when the screen is
// built, owned by the screen and destroyed with it; its destructor hides the share banner a
// commit may have left standing. Its tasks may outlive it: after every await they check that
// the screen is still mounted (MountedGuard) and, when it is not, stop without touching the
// flow or the screen again. The screen does not call either task while the review is busy.
class ReviewCommitFlow {
 public:
  virtual ~ReviewCommitFlow() = default;
  // Review & Commit: pushes the commit screen with the review's pending deletes and completes
  // when it, and anything it leads to, has closed. Nothing when nothing is pending.
  virtual QCoro::Task<> openCommitScreen() = 0;
  // Clear: asks with confirmClearPendingDeletes (clear_pending_dialog.h), then clears every
  // pending delete, the review busy meanwhile. Nothing when nothing is pending.
  virtual QCoro::Task<> clearAllPendingDeletes() = 0;
};

struct ReviewScreenSlots {
  // The swipe review page (owned by the navigator once pushed); it pops a SwipeReviewResult
  // or nothing.
  std::function<QWidget*(SwipeReviewRequest request)> swipeReviewPage;
  // The commit hand-over of `screen` (its state, services and navigator are reached from it).
  std::function<std::unique_ptr<ReviewCommitFlow>(ReviewScreen& screen)> commitFlow;
  // The trash button of the title bar.
  std::function<QWidget*()> trashButton;
};

}  // namespace tovrin::app
