// The tips carousel on the fake clock: the intro first, one tip every 12 s around the whole
// list, no ticker for a single tip, a cross-fade only while animations are on, and a new
// order for each carousel.
#include "widgets/scan_tips_carousel.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "support/fakes/fake_ui_clock.h"
#include "theme/motion_preference.h"

namespace tovrin::app {
namespace {

using namespace std::chrono_literals;

class ScanTipsCarouselTest : public ::testing::Test {
 protected:
  // The motion preference is one instance for the whole process, so an override left behind would
  // reach later tests.
  ~ScanTipsCarouselTest() override { MotionPreference::instance().setOverride(std::nullopt); }

  QString shownText(const ScanTipsCarousel& carousel) const {
    return carousel.findChild<QLabel*>(QStringLiteral("scan.tipText"))->text();
  }

  // A member, so it outlives the carousels made in the test bodies, which run their tickers on it.
  testing::FakeUiClock clock_;
};

TEST_F(ScanTipsCarouselTest, IntroFirstThenEveryTipOnceAroundTheList) {
  // Keeps cross-fades out of the way, so the label can be read straight after a tick.
  MotionPreference::instance().setOverride(false);
  ScanTipsCarousel carousel(clock_);
  ASSERT_EQ(carousel.tips().size(), 23u);
  EXPECT_EQ(carousel.currentTip(), ScanTipId::intro);
  const QString intro = shownText(carousel);
  std::vector<ScanTipId> shown;
  // 22 ticks lead through the 22 tips behind the intro. After 11,999 ms of tick 1, tips()[0] still
  // shows; 1 ms later it is tips()[1].
  for (int tick = 1; tick <= 22; ++tick) {
    clock_.advance(11'999ms);
    EXPECT_EQ(carousel.currentTip(), carousel.tips()[static_cast<size_t>(tick - 1)].id) << "changed early at " << tick;
    clock_.advance(1ms);
    shown.push_back(carousel.currentTip());
  }
  // std::unique finds equal neighbours only, so the list is sorted first.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(std::unique(shown.begin(), shown.end()), shown.end()) << "a tip came twice";
  EXPECT_EQ(std::count(shown.begin(), shown.end(), ScanTipId::intro), 0);
  // The 23rd tick, 276 s after the start, wraps from the last tip to the first.
  clock_.advance(12s);
  EXPECT_EQ(carousel.currentTip(), ScanTipId::intro) << "23 ticks go round once";
  EXPECT_EQ(shownText(carousel), intro);
}

TEST_F(ScanTipsCarouselTest, ASingleTipNeverTicks) {
  ScanTipsCarousel carousel(clock_, {ScanTip{ScanTipId::intro, {}}});
  EXPECT_FALSE(carousel.isTicking());
  // Nothing is scheduled on the clock at all, rather than a tick that shows the same tip again.
  EXPECT_EQ(clock_.pending(), 0);
  clock_.advance(60s);
  EXPECT_EQ(carousel.currentTip(), ScanTipId::intro);
}

TEST_F(ScanTipsCarouselTest, FadesOnlyWhileAnimationsAreOn) {
  for (const bool animations : {true, false}) {
    MotionPreference::instance().setOverride(animations);
    ScanTipsCarousel carousel(clock_);
    clock_.advance(12s);
    EXPECT_EQ(carousel.isFading(), animations) << "animations " << animations;
    // The tip changes in both modes, and with a fade it is already the new one while the fade
    // still runs.
    EXPECT_NE(carousel.currentTip(), ScanTipId::intro);
  }
}

TEST_F(ScanTipsCarouselTest, EachCarouselDrawsItsOwnOrderAndStopsWithIt) {
  auto first = std::make_unique<ScanTipsCarousel>(clock_);
  auto second = std::make_unique<ScanTipsCarousel>(clock_);
  std::vector<ScanTipId> a, b;
  for (const ScanTip& tip : first->tips()) a.push_back(tip.id);
  for (const ScanTip& tip : second->tips()) b.push_back(tip.id);
  // The intro stays in front, which leaves 22 tips to order; two independent shuffles of those
  // practically do not coincide.
  EXPECT_NE(a, b);
  first.reset();
  second.reset();
  EXPECT_EQ(clock_.pending(), 0) << "a ticker outlived its carousel";
}

}  // namespace
}  // namespace tovrin::app
