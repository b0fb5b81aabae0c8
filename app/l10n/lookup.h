// Which catalogue entry a locale gets, and the choice of the locale itself.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "l10n/app_localizations.h"
#include "l10n/locale.h"

namespace tovrin {

// The locales the catalogue serves, in this order (the order decides ties): de, en, es, fr, it, ja, ko, pt, pt_BR, ru, zh, zh_Hans.
std::span<const l10n::Locale> supportedLocales();

// The locale the user interface shows: `chosen` (the settings' language) when there is one
// and the catalogue serves its language;
// otherwise the first of the system's `preferred` languages, in their order, that matches a
// supported locale (all subtags, else language and script, else language and country, else
// the language alone, taking the first supported locale of that language); otherwise English
// (also for the C and POSIX locales, which name no language).
// Chinese without a script takes the script of its region first: zh_CN and zh_SG give
// zh_Hans, zh_TW and zh_HK the Traditional zh.
l10n::Locale resolveLocale(const std::optional<l10n::Locale>& chosen, std::span<const l10n::Locale> preferred);

// Raised by `lookupAppLocalizations` for a locale whose language the catalogue lacks.
class UnsupportedLocaleError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// A new catalogue instance for `locale`, after replacing deprecated codes and giving
// Chinese without a script the script of its region (as `resolveLocale`): zh with script
// Hans (or zh_CN, zh_SG) gives `AppLocalizationsZhHans`, pt with country BR
// `AppLocalizationsPtBr`, otherwise the class of the language (so zh_Hant, zh_TW and zh_HK
// give `AppLocalizationsZh`, pt_PT gives `AppLocalizationsPt`). Throws `UnsupportedLocaleError` naming the locale for
// any other language. Thread-safe.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const l10n::Locale& locale);

// The toolkit's hook into the catalogue.
class AppLocalizationsDelegate {
 public:
  // True when the locale's canonical language is one the catalogue serves; script and
  // country are not looked at.
  bool isSupported(const l10n::Locale& locale) const;
  // The catalogue for `locale`, complete on return (the first frame after a change of
  // language already has its texts). Throws like `lookupAppLocalizations`.
  std::unique_ptr<AppLocalizations> load(const l10n::Locale& locale) const;
  // Always false: the catalogue of a locale never changes while the process runs.
  bool shouldReload(const AppLocalizationsDelegate& previous) const;
};

}  // namespace tovrin
