// The tour over the review's tab views, whose coach-marked controls are painted inside the
// view: each tip points at the first such control in sight, in the order of the tour, and a
// control that is not painted (no photo marked Keep) holds nothing up.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QVBoxLayout>

#include "app/widgets/review_grid/review_grid_fixture.h"
#include "packages/ui_kit/kit_button.h"
#include "services/onboarding/coach_mark_controller.h"
#include "shell/navigator.h"
#include "widgets/coach_mark/coach_mark_callout.h"
#include "widgets/coach_mark/coach_mark_manager.h"
#include "widgets/coach_mark/coach_mark_overlay.h"

namespace tovrin::testing {
namespace {

using app::CoachMarkId;
using app::PhotoCardPart;
using app::ReviewTabKind;

class ReviewGridCoachMarksTest : public ReviewGridTest {
 protected:
  ReviewGridCoachMarksTest() {
    qputenv("XDG_CONFIG_HOME", configHome_.path().toLocal8Bit());
    manager().useController(&controller_);
    awaitTask(controller_.load());
  }
  ~ReviewGridCoachMarksTest() override {
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    manager().useController(nullptr);
  }

  static app::CoachMarkManager& manager() { return app::CoachMarkManager::instance(); }

  // The tab view as the whole of a navigator's root page, in a window of 900 x 700.
  template <typename View>
  View* showOnPage(ReviewTabKind kind) {
    auto* view = new View(*state_, kind);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view);
    navigator_ = new app::Navigator(page, window_.get());
    window_->resize(900, 700);
    navigator_->resize(900, 700);
    window_->show();
    settle();
    shown_ = view;
    return view;
  }

  // A click on a part of a photo's card in the shown view.
  void clickPart(std::int64_t photoId, PhotoCardPart part) {
    const std::optional<QRect> rect = shown_->partRect(photoId, part);
    ASSERT_TRUE(rect.has_value());
    QTest::mouseClick(shown_->viewport(), Qt::LeftButton, {}, rect->center());
    settle();
  }

  static void settle() {
    for (int turn = 0; turn < 4; ++turn) processPostedEvents();
  }

  // The highlight around a rectangle of the view's viewport: grown by 6, in the navigator.
  QRectF holeAround(const app::ReviewGridView* view, const QRect& inViewport) const {
    const QPoint at = view->viewport()->mapTo(navigator_, QPoint(0, 0));
    return QRectF(inViewport.translated(at)).adjusted(-6, -6, 6, 6);
  }

  static void pressGotIt() { QTest::mouseClick(manager().overlay()->callout()->gotItButton(), Qt::LeftButton); }

  static bool waitForShowing(std::optional<CoachMarkId> id) {
    for (int turn = 0; turn < 250 && manager().showingId() != id; ++turn) QTest::qWait(20);
    return manager().showingId() == id;
  }

  QTemporaryDir configHome_;
  app::CoachMarkController controller_;
  std::unique_ptr<QWidget> window_ = std::make_unique<QWidget>();
  app::Navigator* navigator_ = nullptr;
  app::ReviewGridView* shown_ = nullptr;
};

TEST_F(ReviewGridCoachMarksTest, TheGroupedTabShowsItsTipsInTourOrderOnTheFirstControlsInSight) {
  bridge::ScanSummaryDto summary;
  summary.groups = {similarGroup(1, {photo(11, {.keeper = true}), photo(12)}),
                    similarGroup(2, {photo(21, {.keeper = true}), photo(22)})};
  openReview(summary);
  auto* view = showOnPage<app::GroupedGridView>(ReviewTabKind::similar);
  const std::vector<std::int64_t> firstGroup = idsOf(view->groups().front().photos);

  ASSERT_EQ(manager().showingId(), CoachMarkId::acceptSuggestedKeeper) << "before keep only this in the tour";
  EXPECT_EQ(manager().overlay()->hole(), holeAround(view, view->acceptRect(0)));

  pressGotIt();
  ASSERT_TRUE(waitForShowing(CoachMarkId::keepOnlyThis));
  EXPECT_EQ(manager().overlay()->hole(),
            holeAround(view, *view->partRect(firstGroup.front(), PhotoCardPart::keepOnly)));

  pressGotIt();
  ASSERT_TRUE(waitForShowing(std::nullopt)) << "no photo is marked Keep: nothing to undo";

  clickPart(firstGroup.back(), PhotoCardPart::keep);
  ASSERT_TRUE(waitForShowing(CoachMarkId::deleteAfterKeep));
  EXPECT_EQ(manager().overlay()->hole(), holeAround(view, *view->partRect(firstGroup.back(), PhotoCardPart::delete_)));
}

TEST_F(ReviewGridCoachMarksTest, TheFlatTabHoldsNoTipUntilAPhotoIsMarkedKeep) {
  bridge::ScanSummaryDto summary;
  summary.screenshots = {photo(1), photo(2), photo(3)};
  openReview(summary);
  auto* view = showOnPage<app::FlatGridView>(ReviewTabKind::screenshots);
  EXPECT_EQ(manager().showingId(), std::nullopt);
  EXPECT_TRUE(controller_.seen().isEmpty()) << "no tip ended without being seen";

  clickPart(2, PhotoCardPart::keep);
  ASSERT_TRUE(waitForShowing(CoachMarkId::deleteAfterKeep));
  EXPECT_EQ(manager().overlay()->hole(), holeAround(view, *view->partRect(2, PhotoCardPart::delete_)));
}

}  // namespace
}  // namespace tovrin::testing
