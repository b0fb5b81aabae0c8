/*
 * Resolves the theme mode and the desktop's scheme to one brightness and puts its palette on the
 * application. A change in either source runs update, which does nothing while the resolved
 * brightness stays the same.
 */
#include "theme/theme.h"

#include <QApplication>

#include "theme/theme_cross_fade.h"

namespace tovrin::app {

Theme& Theme::instance() {
  static auto* theme = new Theme;  // never destroyed: windows follow it until the process ends
  return *theme;
}

Brightness Theme::resolve(ThemeMode mode, DesktopColorScheme desktop) {
  switch (mode) {
    case ThemeMode::light:
      return Brightness::light;
    case ThemeMode::dark:
      return Brightness::dark;
    case ThemeMode::system:
      break;
  }
  // No preference counts as light, as does preferLight.
  return desktop == DesktopColorScheme::preferDark ? Brightness::dark : Brightness::light;
}

Theme::Theme() : brightness_(resolve(appThemeMode().value(), DesktopAppearance::instance().colorScheme())) {
  QApplication::setPalette(colors().palette());
  connect(&appThemeMode(), &ValueNotifierSignals::changed, this, &Theme::update);
  connect(&DesktopAppearance::instance(), &DesktopAppearance::colorSchemeChanged, this, &Theme::update);
}

void Theme::update() {
  const Brightness next = resolve(appThemeMode().value(), DesktopAppearance::instance().colorScheme());
  if (next == brightness_) return;
  crossFadeOpenWindows(kTransitionMs);  // pictures of the old look, before the palette changes
  // Must come before the palette call, since colors() picks the scheme by brightness_; listeners
  // of changed then find both already new.
  brightness_ = next;
  QApplication::setPalette(colors().palette());
  emit changed();
}

}  // namespace tovrin::app
