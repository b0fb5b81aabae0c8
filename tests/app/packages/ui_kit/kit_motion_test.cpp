// The kit's animated surfaces on a clock the test steps: the raised bar blending to its new
// colour, the shadow under a floating header fading in, and the per-key fades the grids
// paint their cards with; each lands at once while animations are off.
#include <QSignalSpy>
#include <QVariantAnimation>
#include <functional>

#include "kit_look.h"
#include "packages/ui_kit/animated_value.h"
#include "packages/ui_kit/elevated_bar.h"
#include "packages/ui_kit/keyed_fades.h"
#include "packages/ui_kit/motion_curves.h"
#include "packages/ui_kit/scrolled_under_shadow.h"
#include "support/stepped_animation_driver.h"

namespace tovrin::app {
namespace {

class KitMotionTest : public testing::KitTest {
 protected:
  // Holds the clock still: each animation moves only as the test sets its time.
  testing::SteppedAnimationDriver time_;
};

// A surface whose change `start` sets off in `window`; `progress` reads how far it has come
// (0 before, 1 at the end).
struct SurfaceCase {
  const char* name;
  std::function<AnimatedValue&(QWidget* window)> start;
  std::function<double(const AnimatedValue&)> progress;
};

double redProgress(const AnimatedValue& colour) {
  const double from = ColorScheme::light().color(ColorRole::surface).redF();
  const double to = ColorScheme::dark().color(ColorRole::surface).redF();
  return (colour.value().value<QColor>().redF() - from) / (to - from);
}

const SurfaceCase kSurfaces[] = {
    {"raised bar turning to the dark theme",
     [](QWidget* window) -> AnimatedValue& {
       auto* bar = new ElevatedBar(window);
       appThemeMode().setValue(ThemeMode::dark);
       return bar->color();
     },
     redProgress},
    {"shadow under a header with content scrolled under it",
     [](QWidget* window) -> AnimatedValue& {
       auto* shadow = new ScrolledUnderShadow(window);
       shadow->setScrolledUnder(true);
       return shadow->strength();
     },
     [](const AnimatedValue& strength) { return strength.value().toDouble(); }},
};

TEST_F(KitMotionTest, SurfacesChangeOverTwoHundredMillisecondsFastOutSlowIn) {
  MotionPreference::instance().setOverride(true);
  const double middle = fastOutSlowInCurve().valueForProgress(0.5);
  for (const SurfaceCase& c : kSurfaces) {
    SCOPED_TRACE(c.name);
    appThemeMode().setValue(ThemeMode::light);
    AnimatedValue& value = c.start(window.get());
    ASSERT_TRUE(value.isRunning());
    ASSERT_EQ(value.animation()->duration(), 200);
    value.animation()->setCurrentTime(0);
    EXPECT_NEAR(c.progress(value), 0.0, 0.01);
    value.animation()->setCurrentTime(100);
    EXPECT_NEAR(c.progress(value), middle, 0.02);
    value.animation()->setCurrentTime(200);
    EXPECT_NEAR(c.progress(value), 1.0, 1e-9);
    EXPECT_FALSE(value.isRunning());
  }
}

TEST_F(KitMotionTest, SurfacesChangeAtOnceWithReducedMotion) {
  for (const SurfaceCase& c : kSurfaces) {
    SCOPED_TRACE(c.name);
    appThemeMode().setValue(ThemeMode::light);
    AnimatedValue& value = c.start(window.get());
    EXPECT_FALSE(value.isRunning());
    EXPECT_NEAR(c.progress(value), 1.0, 1e-9);
  }
}

TEST_F(KitMotionTest, KeyedFadesStartAtTheirTargetAndFadeOnAChange) {
  MotionPreference::instance().setOverride(true);
  KeyedFades fades(200, QEasingCurve::Linear);
  QSignalSpy steps(&fades, &KeyedFades::levelChanged);
  EXPECT_EQ(fades.level(7, true), 1.0) << "first seen: no fade in";
  EXPECT_EQ(fades.level(8, false), 0.0);
  EXPECT_EQ(fades.fadeOf(7), nullptr);

  EXPECT_EQ(fades.level(7, false), 1.0) << "a new target starts from where it was";
  ASSERT_NE(fades.fadeOf(7), nullptr);
  fades.fadeOf(7)->animation()->setCurrentTime(100);
  EXPECT_NEAR(fades.level(7, false), 0.5, 1e-9);
  EXPECT_EQ(fades.level(8, false), 0.0) << "the other key is untouched";
  fades.level(7, true);  // turned back halfway: from 0.5 up again
  fades.fadeOf(7)->animation()->setCurrentTime(100);
  EXPECT_NEAR(fades.level(7, true), 0.75, 1e-9);
  fades.fadeOf(7)->animation()->setCurrentTime(200);
  EXPECT_EQ(fades.fadeOf(7), nullptr) << "at rest it holds no clock";
  EXPECT_EQ(fades.level(7, true), 1.0);
  ASSERT_GT(steps.count(), 0);
  for (const QList<QVariant>& step : steps) EXPECT_EQ(step.at(0).toLongLong(), 7);

  MotionPreference::instance().setOverride(false);
  steps.clear();
  EXPECT_EQ(fades.level(7, false), 0.0) << "reduced motion: at once";
  EXPECT_EQ(fades.fadeOf(7), nullptr);
  EXPECT_EQ(steps.count(), 0) << "no step to repaint: the change itself repaints";
}

}  // namespace
}  // namespace tovrin::app
