// The savings card's breakdown button on a clock the test steps: its chevron turns half a turn
// over 200 ms as the breakdown opens and back as it closes, and lands at once when the desktop
// asks for reduced motion.
#include <gtest/gtest.h>

#include <QTest>

#include "app/screens/scan_summary/summary_fixtures.h"
#include "packages/ui_kit/animated_value.h"
#include "screens/scan_summary/savings_card.h"
#include "support/stepped_animation_driver.h"
#include "support/widget_lookup.h"
#include "theme/motion_preference.h"

namespace tovrin::app {
namespace {

constexpr int kTurnMs = 200;

class SavingsCardMotionTest : public ::testing::Test {
 protected:
  SavingsCardMotionTest() : card_(computeSummaryFigures(testing::mixedSummary(), false), new QWidget) {
    card_.resize(600, 400);
    card_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&card_));
  }
  ~SavingsCardMotionTest() override { MotionPreference::instance().setOverride(std::nullopt); }

  double turn() const { return card_.chevronTurn().value().toDouble(); }
  void clickToggle() {
    testing::clickCentre(card_.findChild<QWidget*>(QStringLiteral("summary.breakdownToggle")));
    testing::SteppedAnimationDriver::settle();
  }

  testing::SteppedAnimationDriver time_;  // time moves only as the test steps it
  SavingsCard card_;
};

TEST_F(SavingsCardMotionTest, TheChevronTurnsHalfATurnAndBack) {
  MotionPreference::instance().setOverride(true);
  EXPECT_DOUBLE_EQ(turn(), 0.0);
  for (const double target : {0.5, 0.0}) {
    SCOPED_TRACE(target);
    const double start = turn();
    clickToggle();
    EXPECT_NEAR(turn(), start, 0.02) << "starts where it was";
    time_.advance(kTurnMs / 2);
    EXPECT_NEAR(turn(), 0.25, 0.03) << "halfway on an ease in and out";
    time_.advance(kTurnMs / 2 + testing::SteppedAnimationDriver::kFrameMs);
    EXPECT_DOUBLE_EQ(turn(), target);
  }
}

TEST_F(SavingsCardMotionTest, WithReducedMotionTheChevronTurnsAtOnce) {
  MotionPreference::instance().setOverride(false);
  clickToggle();
  EXPECT_TRUE(card_.isExpanded());
  EXPECT_DOUBLE_EQ(turn(), 0.5);
  clickToggle();
  EXPECT_DOUBLE_EQ(turn(), 0.0);
}

}  // namespace
}  // namespace tovrin::app
