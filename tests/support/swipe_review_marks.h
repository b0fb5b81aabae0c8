// Marks held in memory behind a swipe review request, for screenshot states and benchmarks
// that show the page without a review: the request's callbacks read and change `marks` as
// the review's would (keep only this keeps one photo and marks the group's others delete,
// leaving those marked keep alone). Undo restores nothing.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include "screens/review/review_screen_slots.h"

namespace tovrin::testing {

class SwipeReviewMarks final : public QObject {
 public:
  explicit SwipeReviewMarks(QObject* parent = nullptr) : QObject(parent) {}

  // The request of a tab named `tabName` from `startPhotoId`; the caller adds the groups or
  // the flat photos. The callbacks do nothing once these marks are gone.
  app::SwipeReviewRequest request(const QString& tabName, std::int64_t startPhotoId) {
    app::SwipeReviewRequest request;
    request.tabName = tabName;
    request.startPhotoId = startPhotoId;
    const QPointer<SwipeReviewMarks> self(this);
    request.decisionOf = [self](std::int64_t id) -> std::optional<app::PhotoAction> {
      if (!self || !self->marks.contains(id)) return std::nullopt;
      return self->marks.value(id);
    };
    request.decide = [self](bridge::PhotoDto photo, app::PhotoAction action) { return decide(self, photo.id, action); };
    request.keepOnlyThis = [self](bridge::GroupDto group, bridge::PhotoDto keeper) {
      return keepOnly(self, std::move(group), keeper.id);
    };
    request.captureDecisions = [](const std::vector<bridge::PhotoDto>&) { return app::DecisionSnapshot{}; };
    request.restoreDecisions = [](app::DecisionSnapshot) -> QCoro::Task<> { co_return; };
    return request;
  }

  QHash<std::int64_t, app::PhotoAction> marks;

 private:
  // As the review's buttons: the mark the photo has already clears it.
  static QCoro::Task<> decide(QPointer<SwipeReviewMarks> self, std::int64_t id, app::PhotoAction action) {
    if (!self) co_return;
    if (self->marks.value(id, action) == action && self->marks.contains(id)) {
      self->marks.remove(id);
    } else {
      self->marks.insert(id, action);
    }
  }

  static QCoro::Task<int> keepOnly(QPointer<SwipeReviewMarks> self, bridge::GroupDto group, std::int64_t keeperId) {
    int leftAlone = 0;
    for (const bridge::PhotoDto& member : group.photos) {
      if (!self) break;
      if (member.id == keeperId) {
        self->marks.insert(member.id, app::PhotoAction::keep);
      } else if (self->marks.contains(member.id) && self->marks.value(member.id) == app::PhotoAction::keep) {
        ++leftAlone;
      } else {
        self->marks.insert(member.id, app::PhotoAction::delete_);
      }
    }
    co_return leftAlone;
  }
};

}  // namespace tovrin::testing
