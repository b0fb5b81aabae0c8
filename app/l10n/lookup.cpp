#include "l10n/lookup.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "l10n/app_localizations_de.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_es.h"
#include "l10n/app_localizations_fr.h"
#include "l10n/app_localizations_it.h"
#include "l10n/app_localizations_ja.h"
#include "l10n/app_localizations_ko.h"
#include "l10n/app_localizations_pt.h"
#include "l10n/app_localizations_pt_br.h"
#include "l10n/app_localizations_ru.h"
#include "l10n/app_localizations_zh.h"
#include "l10n/app_localizations_zh_hans.h"

namespace tovrin {

using l10n::Locale;

namespace {

const Locale kSupported[] = {{"de", "", ""},   {"en", "", ""}, {"es", "", ""}, {"fr", "", ""},
                             {"it", "", ""},   {"ja", "", ""}, {"ko", "", ""}, {"pt", "", ""},
                             {"pt", "", "BR"}, {"ru", "", ""}, {"zh", "", ""}, {"zh", "Hans", ""}};

template <typename T>
std::unique_ptr<AppLocalizations> make() {
  return std::make_unique<T>();
}

// One class per language; the script and country variants are picked before this table.
constexpr std::pair<std::string_view, std::unique_ptr<AppLocalizations> (*)()> kByLanguage[] = {
    {"de", &make<AppLocalizationsDe>}, {"en", &make<AppLocalizationsEn>}, {"es", &make<AppLocalizationsEs>},
    {"fr", &make<AppLocalizationsFr>}, {"it", &make<AppLocalizationsIt>}, {"ja", &make<AppLocalizationsJa>},
    {"ko", &make<AppLocalizationsKo>}, {"pt", &make<AppLocalizationsPt>}, {"ru", &make<AppLocalizationsRu>},
    {"zh", &make<AppLocalizationsZh>},
};

const Locale* firstSupported(const std::function<bool(const Locale&)>& matches) {
  const auto found = std::find_if(std::begin(kSupported), std::end(kSupported), matches);
  return found == std::end(kSupported) ? nullptr : &*found;
}

// A Chinese locale that names no script gets the script its region writes
// (mainland China, Singapore and Malaysia Simplified; Taiwan, Hong Kong and
// Macao Traditional), so that a system set to zh_CN finds the Simplified entry
// rather than the first Chinese one. Other locales stay as they are.
Locale withScriptOfRegion(Locale locale) {
  static constexpr std::pair<std::string_view, std::string_view> kScriptByRegion[] = {
      {"CN", "Hans"}, {"SG", "Hans"}, {"MY", "Hans"}, {"TW", "Hant"}, {"HK", "Hant"}, {"MO", "Hant"},
  };
  if (locale.language != "zh" || !locale.script.empty()) return locale;
  for (const auto& [region, script] : kScriptByRegion) {
    if (locale.country == region) locale.script = script;
  }
  return locale;
}

// The form in which a locale is matched: current codes, a Chinese script filled in.
Locale matchable(const Locale& locale) { return withScriptOfRegion(l10n::canonicalLocale(locale)); }

// The best supported match for one preferred locale, or none.
const Locale* bestMatch(const Locale& wanted) {
  const auto sameLanguage = [&](const Locale& s) { return s.language == wanted.language; };
  const std::function<bool(const Locale&)> rules[] = {
      [&](const Locale& s) { return s == wanted; },
      [&](const Locale& s) { return sameLanguage(s) && !wanted.script.empty() && s.script == wanted.script; },
      [&](const Locale& s) { return sameLanguage(s) && !wanted.country.empty() && s.country == wanted.country; },
      sameLanguage,
  };
  for (const auto& rule : rules) {
    if (const Locale* match = firstSupported(rule)) return match;
  }
  return nullptr;
}

}  // namespace

std::span<const Locale> supportedLocales() { return kSupported; }

Locale resolveLocale(const std::optional<Locale>& chosen, std::span<const Locale> preferred) {
  // The settings only offer supported languages; a stored value of another language (a
  // damaged preferences file) would leave the interface without texts, so it is passed over.
  if (chosen && AppLocalizationsDelegate().isSupported(*chosen)) return *chosen;
  for (const Locale& wanted : preferred) {
    if (const Locale* match = bestMatch(matchable(wanted))) return *match;
  }
  // A system without a language of ours (C, POSIX, none, or only others) reads English.
  return *firstSupported([](const Locale& s) { return s.language == "en"; });
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const Locale& requested) {
  const Locale locale = matchable(requested);
  if (locale.language == "zh" && locale.script == "Hans") return make<AppLocalizationsZhHans>();
  if (locale.language == "pt" && locale.country == "BR") return make<AppLocalizationsPtBr>();
  for (const auto& [language, create] : kByLanguage) {
    if (locale.language == language) return create();
  }
  throw UnsupportedLocaleError("AppLocalizations.delegate failed to load unsupported locale \"" +
                               l10n::localeName(locale) + "\".");
}

bool AppLocalizationsDelegate::isSupported(const Locale& locale) const {
  const std::string language = l10n::canonicalLocale(locale).language;
  return std::any_of(std::begin(kByLanguage), std::end(kByLanguage),
                     [&](const auto& entry) { return entry.first == language; });
}

std::unique_ptr<AppLocalizations> AppLocalizationsDelegate::load(const Locale& locale) const {
  return lookupAppLocalizations(locale);
}

bool AppLocalizationsDelegate::shouldReload(const AppLocalizationsDelegate&) const { return false; }

}  // namespace tovrin
