/*
 * Stores the locale name in normalised form, so "pt-br" becomes "pt_BR".
 */
#include "l10n/app_localizations.h"

#include "l10n/locale.h"

namespace tovrin {

AppLocalizations::AppLocalizations(std::string_view locale) : localeName(l10n::localeName(l10n::parseLocale(locale))) {}

}  // namespace tovrin
