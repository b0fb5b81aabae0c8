// The home screen's two small animations, on a clock the test steps: the tips growing in
// under their toggle and shrinking away, and the folders link's chevron turning half a turn
// as the card opens; both land at once when the desktop asks for reduced motion.
#include <QVariantAnimation>

#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/size_transition.h"
#include "scan_screen_fixture.h"
#include "screens/scan_screen/tips_reveal.h"
#include "support/stepped_animation_driver.h"

namespace tovrin::app {
namespace {

// One animation of the screen: the control that starts it, its length, and how far it has
// come (0 at rest before, 1 at its end).
struct MotionCase {
  const char* name;
  const char* control;
  int durationMs;
  std::function<double(const ScanScreenTest&)> progress;
};

double tipsProgress(const ScanScreenTest& test) {
  const auto* reveal = test.screen_->findChild<TipsReveal*>();  // hidden while closed
  const SizeTransition* transition = reveal->transition();
  const QWidget* tips = transition->content();
  const int full = tips->hasHeightForWidth() ? tips->heightForWidth(transition->width()) : tips->sizeHint().height();
  return full == 0 ? 0.0 : double(transition->sizeHint().height()) / full;
}

double chevronProgress(const ScanScreenTest& test) {
  return test.find<KitButton>(QStringLiteral("home.scanFoldersLink"))->iconTurn() / 0.5;
}

const MotionCase kCases[] = {
    {"tips", "home.tipsToggle", 200, tipsProgress},
    {"folders chevron", "home.scanFoldersLink", 150, chevronProgress},
};

class ScanScreenMotionTest : public ScanScreenTest {
 protected:
  // Time moves only as the test steps it.
  testing::SteppedAnimationDriver time_;
};

TEST_F(ScanScreenMotionTest, OpeningRunsFromStartThroughTheMiddleToTheEnd) {
  for (const MotionCase& c : kCases) {
    SCOPED_TRACE(c.name);
    MotionPreference::instance().setOverride(true);
    navigator_.reset();
    open();
    EXPECT_DOUBLE_EQ(c.progress(*this), 0.0);
    click(QString::fromLatin1(c.control));
    EXPECT_NEAR(c.progress(*this), 0.0, 0.05) << "starts where it was";
    time_.advance(c.durationMs / 2);
    EXPECT_NEAR(c.progress(*this), 0.5, 0.05) << "halfway on an ease in and out";
    time_.advance(c.durationMs / 2 + testing::SteppedAnimationDriver::kFrameMs);
    EXPECT_DOUBLE_EQ(c.progress(*this), 1.0);

    click(QString::fromLatin1(c.control));  // and back
    time_.advance(c.durationMs / 2);
    EXPECT_NEAR(c.progress(*this), 0.5, 0.05);
    time_.advance(c.durationMs / 2 + testing::SteppedAnimationDriver::kFrameMs);
    EXPECT_DOUBLE_EQ(c.progress(*this), 0.0);
  }
}

TEST_F(ScanScreenMotionTest, ReducedMotionShowsTheEndAtOnce) {
  for (const MotionCase& c : kCases) {
    SCOPED_TRACE(c.name);
    navigator_.reset();
    open();  // animations off in the fixture
    click(QString::fromLatin1(c.control));
    EXPECT_DOUBLE_EQ(c.progress(*this), 1.0);
    click(QString::fromLatin1(c.control));
    EXPECT_DOUBLE_EQ(c.progress(*this), 0.0);
  }
}

TEST_F(ScanScreenMotionTest, TheTipsOpenWithANewCarouselAndHaveNoneOnceShrunk) {
  MotionPreference::instance().setOverride(true);
  open();
  auto* reveal = screen_->findChild<TipsReveal*>();
  ASSERT_NE(reveal, nullptr);
  EXPECT_FALSE(reveal->isVisible()) << "no room while closed";
  EXPECT_EQ(reveal->carousel(), nullptr);
  click(QStringLiteral("home.tipsToggle"));
  const QPointer<QWidget> first = reveal->carousel();
  ASSERT_TRUE(first);
  click(QStringLiteral("home.scanFoldersLink"));  // the view is built again around the same tips
  EXPECT_EQ(find<TipsReveal>(QStringLiteral("home.tipsReveal")), reveal);
  EXPECT_EQ(reveal->carousel(), first.data());

  click(QStringLiteral("home.tipsToggle"));
  time_.advance(100);
  EXPECT_EQ(reveal->carousel(), first.data()) << "shown while it shrinks";
  time_.advance(200);
  settle();
  EXPECT_FALSE(first);
  EXPECT_FALSE(reveal->isVisible());
  click(QStringLiteral("home.tipsToggle"));
  EXPECT_NE(reveal->carousel(), nullptr);
}

}  // namespace
}  // namespace tovrin::app
