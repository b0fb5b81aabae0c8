// Putting the theme mode and the language of the settings into effect: start-up does it once
// with the loaded settings, the settings screen on every change. UI thread only.
#pragma once

#include "services/settings/app_settings.h"

namespace tovrin::app {

// Sets appThemeMode from `settings.appearanceMode` and appLocale from `settings.language`
// (none follows the system's languages); the open windows follow at once.
void applyAppearance(const AppSettings& settings);

}  // namespace tovrin::app
