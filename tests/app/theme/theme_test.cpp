// The light and dark colour roles, the choice between them, and what a change does to open
// windows: palette, change signal and cross-fade.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QVariantAnimation>
#include <QWidget>
#include <cmath>

#include "support/await_task.h"
#include "support/contrast_ratio.h"
#include "theme/app_theme_mode.h"
#include "theme/color_scheme.h"
#include "theme/desktop_appearance.h"
#include "theme/fade_overlay.h"
#include "theme/motion_preference.h"
#include "theme/theme.h"

namespace tovrin::app {
namespace {

using R = ColorRole;

using tovrin::testing::contrast;

TEST(ColorSchemeTest, BrandColoursHoldOverTheGeneratedOnes) {
  const struct {
    const ColorScheme& scheme;
    ColorRole role;
    QRgb argb;
  } cases[] = {
      {ColorScheme::light(), R::primary, 0xFF2D7EA2},   {ColorScheme::light(), R::onPrimary, 0xFFFFFFFF},
      {ColorScheme::light(), R::secondary, 0xFFEA7602}, {ColorScheme::dark(), R::primary, 0xFF76BFDB},
      {ColorScheme::dark(), R::onPrimary, 0xFF082733},  {ColorScheme::dark(), R::secondary, 0xFFEA7602},
  };
  // rgba() includes alpha, so a brand colour that is not fully opaque fails as well.
  for (const auto& c : cases) {
    EXPECT_EQ(c.scheme.color(c.role).rgba(), c.argb) << static_cast<int>(c.role) << " dark " << c.scheme.isDark();
  }
}

TEST(ColorSchemeTest, ContentRolesStandOutFromTheirContainers) {
  const std::pair<ColorRole, ColorRole> pairs[] = {
      {R::onSurface, R::surface},
      {R::onSurfaceVariant, R::surfaceContainerHighest},
      {R::onPrimaryContainer, R::primaryContainer},
      {R::onSecondaryContainer, R::secondaryContainer},
      {R::onError, R::error},
      {R::onErrorContainer, R::errorContainer},
      {R::onInverseSurface, R::inverseSurface},
      {R::onBackground, R::background},
  };
  for (const ColorScheme* scheme : {&ColorScheme::light(), &ColorScheme::dark()}) {
    for (const auto& [content, container] : pairs) {
      EXPECT_GE(contrast(scheme->color(content), scheme->color(container)), 4.5)
          << static_cast<int>(content) << " on " << static_cast<int>(container) << " dark " << scheme->isDark();
    }
  }
  // The light scheme is light and the dark one dark, and the surface steps rise in order.
  EXPECT_GT(tovrin::testing::relativeLuminance(ColorScheme::light().color(R::surface)), 0.8);
  // Relative luminance runs from 0 for black to 1 for white.
  EXPECT_LT(tovrin::testing::relativeLuminance(ColorScheme::dark().color(R::surface)), 0.05);
  for (const ColorScheme* scheme : {&ColorScheme::light(), &ColorScheme::dark()}) {
    // Container steps darken in the light scheme and lighten in the dark one; the sign turns both
    // into a rise. In the light scheme a step from 0.95 to 0.90 gives -1 * -0.05 = 0.05, which
    // passes. Two equal steps give 0 and fail.
    const double sign = scheme->isDark() ? 1 : -1;
    const ColorRole steps[] = {R::surfaceContainerLowest, R::surfaceContainerLow, R::surfaceContainer,
                               R::surfaceContainerHigh, R::surfaceContainerHighest};
    for (std::size_t i = 1; i < std::size(steps); ++i) {
      EXPECT_GT(sign * (tovrin::testing::relativeLuminance(scheme->color(steps[i])) -
                        tovrin::testing::relativeLuminance(scheme->color(steps[i - 1]))),
                0)
          << i;
    }
  }
}

TEST(ColorSchemeTest, PaletteTakesTheRoles) {
  for (const ColorScheme* scheme : {&ColorScheme::light(), &ColorScheme::dark()}) {
    const QPalette palette = scheme->palette();
    EXPECT_EQ(palette.color(QPalette::Window), scheme->color(R::surface));
    EXPECT_EQ(palette.color(QPalette::WindowText), scheme->color(R::onSurface));
    EXPECT_EQ(palette.color(QPalette::Highlight), scheme->color(R::primary));
    EXPECT_EQ(palette.color(QPalette::ToolTipBase), scheme->color(R::inverseSurface));
    // Disabled text is the ordinary text colour made translucent. rgb() leaves alpha out, so the
    // colour is compared first and the alpha on its own, which has to be under about half of 255.
    const QColor disabled = palette.color(QPalette::Disabled, QPalette::ButtonText);
    EXPECT_EQ(disabled.rgb(), scheme->color(R::onSurface).rgb());
    EXPECT_LT(disabled.alpha(), 128);
  }
}

TEST(ThemeTest, ModeAndDesktopDecideTheBrightness) {
  using D = DesktopColorScheme;
  // The desktop's wish counts only in system mode, where no preference means light. The fixed
  // modes are paired with a desktop that disagrees and with one that has no preference.
  const struct {
    ThemeMode mode;
    DesktopColorScheme desktop;
    Brightness expected;
  } cases[] = {
      {ThemeMode::light, D::preferDark, Brightness::light},    {ThemeMode::light, D::noPreference, Brightness::light},
      {ThemeMode::dark, D::preferLight, Brightness::dark},     {ThemeMode::dark, D::noPreference, Brightness::dark},
      {ThemeMode::system, D::preferDark, Brightness::dark},    {ThemeMode::system, D::preferLight, Brightness::light},
      {ThemeMode::system, D::noPreference, Brightness::light},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Theme::resolve(c.mode, c.desktop), c.expected)
        << static_cast<int>(c.mode) << " " << static_cast<int>(c.desktop);
  }
}

// Every test starts from the system mode on a desktop without preference, animations off.
class ThemeChangeTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  // Theme is fetched first so that it exists before the mode and desktop change. Animations go off
  // before those changes, so returning to light starts no cross-fade, and the posted events are
  // run last so that no palette update is left over for the next test. The desktop's own animation
  // flag is not touched here.
  static void reset() {
    Theme::instance();
    MotionPreference::instance().setOverride(false);
    appThemeMode().setValue(ThemeMode::system);
    DesktopAppearance::instance().setColorScheme(DesktopColorScheme::noPreference);
    testing::processPostedEvents();
  }
};

TEST_F(ThemeChangeTest, DesktopTurningDarkRethemesAnOpenWindowInSystemModeOnly) {
  // Created after SetUp has run, so the changes made by reset() are not counted.
  QSignalSpy changes(&Theme::instance(), &Theme::changed);
  QWidget window;
  window.resize(200, 100);
  window.show();
  // The child sets no palette of its own, so its colour shows that the change reaches nested
  // widgets too.
  QWidget* child = new QWidget(&window);
  // Qt hands a new application palette to the widgets through posted events.
  const auto surfaceShown = [child] {
    testing::processPostedEvents();
    return child->palette().color(QPalette::Window);
  };
  EXPECT_EQ(surfaceShown(), ColorScheme::light().color(R::surface));

  DesktopAppearance::instance().setColorScheme(DesktopColorScheme::preferDark);
  // Theme has switched before any posted event runs; only the widgets' palettes need the event
  // loop.
  EXPECT_TRUE(Theme::instance().isDark());
  EXPECT_EQ(surfaceShown(), ColorScheme::dark().color(R::surface));
  EXPECT_EQ(changes.count(), 1);

  appThemeMode().setValue(ThemeMode::light);  // the user's choice holds over the desktop's
  EXPECT_EQ(surfaceShown(), ColorScheme::light().color(R::surface));
  appThemeMode().setValue(ThemeMode::dark);
  DesktopAppearance::instance().setColorScheme(DesktopColorScheme::preferLight);
  EXPECT_EQ(surfaceShown(), ColorScheme::dark().color(R::surface));
  // Three changes in all: desktop to dark, mode to light, mode to dark. The desktop's later turn
  // to light signals nothing, because the dark mode already decides the result.
  EXPECT_EQ(changes.count(), 3);
  EXPECT_EQ(window.findChild<FadeOverlay*>(), nullptr);  // animations off: no cross-fade
}

TEST_F(ThemeChangeTest, ChangeCrossFadesFromTheOldLookWhileAnimationsAreOn) {
  // Undoes the fixture's setting; it must precede the mode change, which is what creates the
  // overlay.
  MotionPreference::instance().setOverride(true);
  QWidget window;
  window.resize(120, 80);
  window.show();
  QWidget hidden;  // windows not shown get no overlay
  appThemeMode().setValue(ThemeMode::dark);

  auto* overlay = window.findChild<FadeOverlay*>();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(hidden.findChild<FadeOverlay*>(), nullptr);
  EXPECT_EQ(overlay->geometry(), window.rect());
  EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(overlay->animation()->duration(), Theme::kTransitionMs);
  // The overlay shows the light window as it was.
  const QImage picture = overlay->grab().toImage();
  // The event loop has not run since the mode change, so the fade is still at its start. (60, 40)
  // is the middle of the 120 by 80 window.
  EXPECT_EQ(picture.pixelColor(60, 40).rgb(), ColorScheme::light().color(R::surface).rgb());

  window.resize(300, 200);  // it keeps covering the window
  EXPECT_EQ(overlay->geometry(), window.rect());
  // The QPointer turns null when the overlay is destroyed, whereas the plain `overlay` pointer
  // would dangle and must not be used after the deletion below.
  QPointer<FadeOverlay> watched(overlay);
  // Jumping to the full duration ends the animation without waiting in real time.
  overlay->animation()->setCurrentTime(Theme::kTransitionMs);
  // Deferred deletions are asked for by type because ordinary event processing may leave them
  // until control returns to an outer event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull());
}

TEST_F(ThemeChangeTest, MotionFollowsTheDesktopUnlessOverridden) {
  MotionPreference& motion = MotionPreference::instance();
  // Removes the override set by reset(), so the desktop decides. The spy is created afterwards and
  // does not count this step.
  motion.setOverride(std::nullopt);
  QSignalSpy changes(&motion, &MotionPreference::changed);
  DesktopAppearance::instance().setAnimationsEnabled(false);
  EXPECT_FALSE(motion.animationsEnabled());
  EXPECT_EQ(motion.duration(200), 0);
  DesktopAppearance::instance().setAnimationsEnabled(true);
  EXPECT_EQ(motion.duration(200), 200);
  motion.setOverride(false);
  // The flag is already true, so this changes nothing, and the override still wins. It also leaves
  // the desktop with animations on, which later tests rely on since reset() does not restore it.
  DesktopAppearance::instance().setAnimationsEnabled(true);
  EXPECT_FALSE(motion.animationsEnabled());
  // Off, on, then the override to off make three signals.
  EXPECT_EQ(changes.count(), 3);
}

}  // namespace
}  // namespace tovrin::app
