/*
 * Translates the stored appearance and language into the two application-wide values that hold the
 * theme mode and the locale.
 */
#include "services/settings/applied_appearance.h"

#include "theme/app_theme_mode.h"
#include "utils/app_locale.h"
#include "utils/locale_from_bcp47.h"

namespace tovrin::app {

namespace {

ThemeMode themeModeOf(AppearanceMode mode) {
  switch (mode) {
    case AppearanceMode::light:
      return ThemeMode::light;
    case AppearanceMode::dark:
      return ThemeMode::dark;
    case AppearanceMode::system:
      // Leaves the switch for the return below, which also catches a value outside the
      // enumeration.
      break;
  }
  return ThemeMode::system;
}

}  // namespace

void applyAppearance(const AppSettings& settings) {
  appThemeMode().setValue(themeModeOf(settings.appearanceMode));
  appLocale().setValue(settings.language ? std::optional(localeFromBcp47(*settings.language)) : std::nullopt);
}

}  // namespace tovrin::app
