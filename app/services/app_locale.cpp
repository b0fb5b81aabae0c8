/*
 * Keeps one language value per process, made on first use and stored before the signal.
 */
#include "services/app_locale.h"

namespace tovrin::app {

void AppLocaleNotifier::setValue(const std::optional<l10n::Locale>& locale) {
  if (locale == value_) return;
  value_ = locale;
  emit changed();
}

AppLocaleNotifier& appLocale() {
  static AppLocaleNotifier notifier;
  return notifier;
}

}  // namespace tovrin::app
