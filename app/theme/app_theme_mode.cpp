/*
 * Keeps the notifier in a function-local static, built on the first call.
 */
#include "theme/app_theme_mode.h"

namespace tovrin::app {

ValueNotifier<ThemeMode>& appThemeMode() {
  static ValueNotifier<ThemeMode> notifier(ThemeMode::system);
  return notifier;
}

}  // namespace tovrin::app
