// A review state over the fakes (review_state_fixture.h) and one tab view of it, shown
// offscreen in a window of a chosen size, with helpers that click, hover and press on the
// parts of a photo's card.
#pragma once

#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "app/screens/review/review_state_fixture.h"
#include "screens/review/flat_grid_view.h"
#include "screens/review/grouped_grid_view.h"

namespace tovrin::testing {

class ReviewGridTest : public ReviewStateTest {
 protected:
  template <typename View>
  View* show(app::ReviewTabKind kind, QSize size = {900, 700}) {
    view_ = std::make_unique<View>(*state_, kind);
    view_->resize(size);
    view_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    processPostedEvents();
    return static_cast<View*>(view_.get());
  }

  void openReview(bridge::ScanSummaryDto summary, app::AppSettings settings = {}) {
    state_ = open(std::move(summary), std::move(settings));
  }

  QPoint centreOf(std::int64_t photoId, app::PhotoCardPart part) const {
    const auto rect = view_->partRect(photoId, part);
    EXPECT_TRUE(rect.has_value()) << "photo " << photoId << " has no such part";
    return rect ? rect->center() : QPoint();
  }

  void click(std::int64_t photoId, app::PhotoCardPart part, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, modifiers, centreOf(photoId, part));
    processPostedEvents();
  }

  void hover(const QPoint& point) {
    QTest::mouseMove(view_->viewport(), point);
    processPostedEvents();
  }

  std::vector<std::int64_t> selectedIds() const {
    std::vector<std::int64_t> ids;
    state_->selection().forEachInOrder([&](std::int64_t id, bool) { ids.push_back(id); });
    return ids;
  }

  std::unique_ptr<app::ReviewState> state_;
  std::unique_ptr<app::ReviewGridView> view_;
};

}  // namespace tovrin::testing
