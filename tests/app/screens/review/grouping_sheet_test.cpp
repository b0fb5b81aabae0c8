// The grouping sheet in a navigator, driven offscreen: it shows the review's sensitivity and
// the similar tab's counts, a chip regroups at once with the strip running until the reply
// lands, a slider move waits for the debounce, and Done closes the sheet.
#include "screens/review/grouping_sheet.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include "app/screens/review/review_state_fixture.h"
#include "shell/navigator.h"
#include "widgets/sensitivity_tile.h"

namespace tovrin::testing {
namespace {

using std::chrono::milliseconds;

class GroupingSheetTest : public ReviewStateTest {
 protected:
  GroupingSheetTest() {
    page_ = new QWidget;
    navigator_ = std::make_unique<app::Navigator>(page_);
    navigator_->resize(800, 600);
    navigator_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(navigator_.get()));
  }

  template <typename T>
  T* find(const QString& name) const {
    return navigator_->findChild<T*>(name);
  }
  QAbstractButton* chip(const QString& text) const {
    for (QAbstractButton* button : navigator_->findChildren<QAbstractButton*>()) {
      if (button->text() == text) return button;
    }
    return nullptr;
  }

  QWidget* page_;
  std::unique_ptr<app::Navigator> navigator_;
};

TEST_F(GroupingSheetTest, FollowsTheRegroupingLiveAndClosesOnDone) {
  bridge::ScanSummaryDto summary;
  summary.groups = {similarGroup(1, {photo(11), photo(12)})};
  summary.ungrouped = {photo(13), photo(14)};
  auto state = open(summary);
  auto sheet = app::openGroupingSheet(page_, *state);
  processPostedEvents();

  auto* caption = find<QLabel>(QStringLiteral("valueLabel"));
  auto* strip = find<QProgressBar>(QStringLiteral("review.groupingProgress"));
  ASSERT_NE(caption, nullptr);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(caption->text(), QStringLiteral("1 group · 2 photos in this tab"));
  EXPECT_FALSE(strip->isVisible());

  QTest::mouseClick(chip(QStringLiteral("Loose")), Qt::LeftButton);
  processPostedEvents();
  ASSERT_EQ(library().regroups.size(), 1u);
  EXPECT_EQ(state->settings().duplicateSensitivity, 0.8);
  EXPECT_TRUE(chip(QStringLiteral("Loose"))->isChecked());
  EXPECT_TRUE(strip->isVisible()) << "the strip runs while regrouping";

  bridge::RegroupResultDto reply;
  reply.groups = {similarGroup(5, {photo(11), photo(13)}), similarGroup(6, {photo(12), photo(14)})};
  library().regroups[0]->answer(reply);
  processPostedEvents();
  EXPECT_FALSE(strip->isVisible());
  EXPECT_EQ(caption->text(), QStringLiteral("2 groups · 4 photos in this tab"));

  // A move shows at once and regroups only once the slider rests.
  find<app::SensitivityTile>(QString())->valueMoved(0.35);
  EXPECT_EQ(library().regroups.size(), 1u);
  EXPECT_TRUE(find<QLabel>(QStringLiteral("customLabel"))->isVisible());
  services().clockFake.advance(milliseconds(300));
  processPostedEvents();
  EXPECT_EQ(library().regroups.size(), 2u);

  QTest::mouseClick(find<QAbstractButton>(QStringLiteral("review.groupingDone")), Qt::LeftButton);
  awaitTask(std::move(sheet));
  EXPECT_EQ(navigator_->findChild<app::GroupingSheet*>(), nullptr);
  EXPECT_TRUE(state->regrouping()) << "closing the sheet does not cancel the regrouping";
}

}  // namespace
}  // namespace tovrin::testing
