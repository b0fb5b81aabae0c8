// The review screen's own animations on a clock the test steps: the tab bar's indicator
// sliding to the next tab when the swipe review chains there, the short window's header
// casting its shadow once content scrolls under it, and the bottom bar blending to a new
// theme's colour; each shows its end at once while animations are off.
#include <QVariantAnimation>
#include <functional>

#include "app/screens/review/review_screen_fixture.h"
#include "packages/ui_kit/animated_value.h"
#include "packages/ui_kit/elevated_bar.h"
#include "packages/ui_kit/motion_curves.h"
#include "packages/ui_kit/scrolled_under_shadow.h"
#include "screens/review/review_grid_view.h"
#include "screens/review/review_tab_bar.h"
#include "screens/review/review_tab_page.h"
#include "screens/review/review_title_bar.h"
#include "support/stepped_animation_driver.h"
#include "support/ui_harness.h"
#include "theme/app_theme_mode.h"
#include "theme/color_scheme.h"

namespace tovrin::testing {
namespace {

using app::ReviewTabKind;

class ReviewScreenMotionTest : public ReviewScreenTest {
 protected:
  ~ReviewScreenMotionTest() override { app::appThemeMode().setValue(app::ThemeMode::light); }

  // Holds the clock still: each animation moves only as the test sets its time.
  SteppedAnimationDriver time_;
};

// Enough similar groups to scroll in a short window.
bridge::ScanSummaryDto manyGroups() {
  bridge::ScanSummaryDto summary;
  for (std::int64_t g = 1; g <= 12; ++g) {
    summary.groups.push_back(similarGroup(g, {photo(g * 10 + 1), photo(g * 10 + 2), photo(g * 10 + 3)}));
  }
  summary.totalPhotos = 36;
  return summary;
}

// One animation: the screen it needs, what sets it off, the value that runs and how far it
// has come (0 before, 1 at its end), with the length and curve it runs on.
struct ScreenCase {
  const char* name;
  std::function<void(ReviewScreenMotionTest&)> openAndStart;
  std::function<app::AnimatedValue&(const app::ReviewScreen&)> value;
  std::function<double(const app::ReviewScreen&)> progress;
  int durationMs;
  QEasingCurve curve;
};

app::ElevatedBar* bottomBar(const app::ReviewScreen& screen) {
  for (auto* bar : screen.findChildren<app::ElevatedBar*>()) {
    if (bar->isVisible()) return bar;
  }
  return nullptr;
}

const ScreenCase kCases[] = {
    {"tab bar chaining to the screenshots tab",
     [](ReviewScreenMotionTest& test) {
       test.open(everyKindOfPhoto());
       app::detach(test.screen()->openSwipeReview(22, ReviewTabKind::similar));
       test.settle();
       test.finishSwipe(2);
     },
     [](const app::ReviewScreen& screen) -> app::AnimatedValue& { return screen.titleBar()->tabBar()->slide(); },
     [](const app::ReviewScreen& screen) { return screen.titleBar()->tabBar()->indicatorPosition() / 2.0; },
     app::ReviewTabBar::kSlideMs, app::easeCurve()},
    {"short window's header over scrolled content",
     [](ReviewScreenMotionTest& test) {
       test.open(manyGroups(), {}, {800, 499});
       test.screen()->currentPage()->view()->setScrollOffset(40);
       test.settle();
     },
     [](const app::ReviewScreen& screen) -> app::AnimatedValue& { return screen.headerShadow()->strength(); },
     [](const app::ReviewScreen& screen) { return screen.headerShadow()->strength().value().toDouble(); },
     app::ScrolledUnderShadow::kFadeMs, app::fastOutSlowInCurve()},
    {"bottom bar turning to the dark theme",
     [](ReviewScreenMotionTest& test) {
       test.open(everyKindOfPhoto());
       app::appThemeMode().setValue(app::ThemeMode::dark);
     },
     [](const app::ReviewScreen& screen) -> app::AnimatedValue& { return bottomBar(screen)->color(); },
     [](const app::ReviewScreen& screen) {
       const double from = app::ColorScheme::light().color(app::ColorRole::surface).redF();
       const double to = app::ColorScheme::dark().color(app::ColorRole::surface).redF();
       return (bottomBar(screen)->color().value().value<QColor>().redF() - from) / (to - from);
     },
     app::ElevatedBar::kColorChangeMs, app::fastOutSlowInCurve()},
};

TEST_F(ReviewScreenMotionTest, RunsFromStartThroughTheMiddleToTheEnd) {
  for (const ScreenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    app::appThemeMode().setValue(app::ThemeMode::light);
    AnimationsOn animations;
    c.openAndStart(*this);
    QVariantAnimation* clock = c.value(*screen()).animation();
    ASSERT_EQ(clock->state(), QAbstractAnimation::Running);
    ASSERT_EQ(clock->duration(), c.durationMs);
    clock->setCurrentTime(0);
    EXPECT_NEAR(c.progress(*screen()), 0.0, 0.01);
    clock->setCurrentTime(c.durationMs / 2);
    EXPECT_NEAR(c.progress(*screen()), c.curve.valueForProgress(0.5), 0.02);
    clock->setCurrentTime(c.durationMs);
    EXPECT_NEAR(c.progress(*screen()), 1.0, 1e-9);
  }
}

TEST_F(ReviewScreenMotionTest, ReducedMotionShowsTheEndAtOnce) {
  for (const ScreenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    app::appThemeMode().setValue(app::ThemeMode::light);
    c.openAndStart(*this);
    EXPECT_NEAR(c.progress(*screen()), 1.0, 1e-9);
  }
}

TEST_F(ReviewScreenMotionTest, TheHeaderCastsNoShadowWithNothingUnderItOrInATallWindow) {
  const struct {
    const char* name;
    QSize size;
    int offset;
  } cases[] = {{"short window at the top", {800, 499}, 0}, {"tall window scrolled", {800, 700}, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(manyGroups(), {}, c.size);
    screen()->currentPage()->view()->setScrollOffset(c.offset);
    settle();
    EXPECT_EQ(screen()->headerShadow()->strength().value().toDouble(), 0.0);
  }
}

}  // namespace
}  // namespace tovrin::testing
