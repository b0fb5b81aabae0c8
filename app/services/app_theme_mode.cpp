/*
 * Keeps the process's one theme mode and stores a new one before signalling it.
 */
#include "services/app_theme_mode.h"

namespace tovrin::app {

void AppThemeModeNotifier::setValue(ThemeMode mode) {
  if (mode == value_) return;
  value_ = mode;
  emit changed();
}

AppThemeModeNotifier& appThemeMode() {
  static AppThemeModeNotifier notifier;
  return notifier;
}

}  // namespace tovrin::app
