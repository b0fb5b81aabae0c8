/*
 * Formats with the locale the current localizations hold at call time, so text already shown must
 * be formatted again after a language change.
 */
#include "utils/format_count.h"

#include "l10n/number_format.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

QString formatCount(qint64 count) {
  const std::string locale = l10n::localeName(currentLocalizations().locale());
  return catalogueText(l10n::formatDecimal(locale, count));
}

std::string_view scopeDeviceKey() { return "other"; }

}  // namespace tovrin::app
