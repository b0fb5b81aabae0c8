// Locales as the catalogue sees them: a language with an optional script and country.
#pragma once

#include <string>
#include <string_view>

namespace tovrin::l10n {

struct Locale {
  std::string language;  // "pt"
  std::string script;    // "Hans", or empty
  std::string country;   // "BR", or empty

  bool operator==(const Locale&) const = default;
};

// Reads a locale text in BCP 47 ("zh-Hans-CN", "pt-BR") or POSIX form ("de_DE.UTF-8",
// "sr_RS@latin"): the first subtag is the language, a four-letter subtag the script, a
// two-letter or three-digit subtag the country; other subtags, the encoding and the modifier
// are dropped, as is everything from an extension singleton ("-u-", "-x-") on. Letter case
// is normalised ("PT-br" -> pt, BR). An empty text gives an empty language.
Locale parseLocale(std::string_view text);

// The locale with deprecated language and country codes replaced by their current ones
// ("iw" -> "he", "in" -> "id", "BU" -> "MM", "DD" -> "DE", ...), and letter case normalised.
Locale canonicalLocale(const Locale& locale);

// The canonical text of a locale: its subtags joined with "_" ("de", "pt_BR", "zh_Hans",
// "zh_Hans_CN").
std::string localeName(const Locale& locale);

}  // namespace tovrin::l10n
