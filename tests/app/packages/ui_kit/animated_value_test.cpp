// The animated value every animated property of the screens is built on: its clock stepped
// by hand, the start, middle and end of a run for the types it carries, a retarget from the
// middle, and the jump to the end while animations are off.
#include <QSignalSpy>
#include <QVariantAnimation>

#include "kit_look.h"
#include "packages/ui_kit/animated_value.h"

namespace tovrin::app {
namespace {

class AnimatedValueTest : public testing::KitTest {};

struct RunCase {
  const char* name;
  QVariant from;
  QVariant to;
  QVariant middle;  // halfway through the clock, on a linear curve
};

TEST_F(AnimatedValueTest, RunsFromStartThroughMiddleToEnd) {
  MotionPreference::instance().setOverride(true);
  const RunCase cases[] = {
      {"turn", 0.0, 0.5, 0.25},
      {"height", 0, 100, 50},
      {"colour", QColor(0, 0, 0, 0), QColor(200, 100, 50, 200), QColor(100, 50, 25, 100)},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    AnimatedValue value(c.from, 200, QEasingCurve::Linear);
    QSignalSpy changes(&value, &AnimatedValue::valueChanged);
    value.animateTo(c.to);
    EXPECT_TRUE(value.isRunning());
    EXPECT_EQ(value.target(), c.to);
    value.animation()->setCurrentTime(0);
    EXPECT_EQ(value.value(), c.from);
    value.animation()->setCurrentTime(100);
    EXPECT_EQ(value.value(), c.middle);
    value.animation()->setCurrentTime(200);
    EXPECT_EQ(value.value(), c.to);
    EXPECT_FALSE(value.isRunning());
    EXPECT_GE(changes.count(), 2);
  }
}

TEST_F(AnimatedValueTest, FollowsItsCurve) {
  MotionPreference::instance().setOverride(true);
  AnimatedValue value(0.0, 200, QEasingCurve::InOutCubic);
  value.animateTo(1.0);
  value.animation()->setCurrentTime(50);
  EXPECT_NEAR(value.value().toDouble(), QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(0.25), 1e-9);
}

TEST_F(AnimatedValueTest, ARetargetStartsFromTheValueShown) {
  MotionPreference::instance().setOverride(true);
  AnimatedValue value(0.0, 200, QEasingCurve::Linear);
  value.animateTo(1.0);
  value.animation()->setCurrentTime(50);  // 0.25
  value.animateTo(0.0);
  value.animation()->setCurrentTime(0);
  EXPECT_DOUBLE_EQ(value.value().toDouble(), 0.25);
  value.animation()->setCurrentTime(100);
  EXPECT_DOUBLE_EQ(value.value().toDouble(), 0.125);
  value.animation()->setCurrentTime(200);
  EXPECT_DOUBLE_EQ(value.value().toDouble(), 0.0);
}

TEST_F(AnimatedValueTest, TheSameTargetDoesNotRestart) {
  MotionPreference::instance().setOverride(true);
  AnimatedValue value(0.0, 200, QEasingCurve::Linear);
  value.animateTo(1.0);
  value.animation()->setCurrentTime(100);
  value.animateTo(1.0);
  EXPECT_EQ(value.animation()->currentTime(), 100);
}

TEST_F(AnimatedValueTest, LandsAtOnceWithoutAnimationsOrOnAJump) {
  AnimatedValue value(0.0, 200, QEasingCurve::Linear);
  QSignalSpy changes(&value, &AnimatedValue::valueChanged);
  value.animateTo(1.0);  // animations are off in the fixture
  EXPECT_FALSE(value.isRunning());
  EXPECT_DOUBLE_EQ(value.value().toDouble(), 1.0);
  EXPECT_EQ(changes.count(), 1);

  MotionPreference::instance().setOverride(true);
  value.animateTo(0.0);
  value.jumpTo(0.5);
  EXPECT_FALSE(value.isRunning());
  EXPECT_DOUBLE_EQ(value.value().toDouble(), 0.5);
  EXPECT_EQ(value.target(), QVariant(0.5));
}

}  // namespace
}  // namespace tovrin::app
