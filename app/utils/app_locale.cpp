/*
 * Holds one notifier, made empty on the first call and shared by reference.
 */
#include "utils/app_locale.h"

namespace tovrin::app {

ValueNotifier<std::optional<l10n::Locale>>& appLocale() {
  static ValueNotifier<std::optional<l10n::Locale>> notifier;
  return notifier;
}

}  // namespace tovrin::app
