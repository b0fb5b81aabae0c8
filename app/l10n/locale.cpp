/*
 * Turns locale texts into language, script and country fields and back into a name. Parsing walks
 * the subtags from left to right and normalises case but leaves old codes alone; replacing those
 * is a separate step on the parsed locale. Joining uses the fields as they stand, so a caller who
 * wants current codes must run that step first.
 */
#include "l10n/locale.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace tovrin::l10n {

namespace {

// Language subtags the IANA language subtag registry marks deprecated, with their preferred
// values. Only the two-letter codes can name a language the catalogue serves; deprecated
// three-letter codes all name unsupported languages and would be refused either way.
constexpr std::pair<std::string_view, std::string_view> kDeprecatedLanguages[] = {
    {"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"},
};

// Country codes withdrawn from ISO 3166-1, with their successors.
constexpr std::pair<std::string_view, std::string_view> kDeprecatedCountries[] = {
    {"BU", "MM"}, {"DD", "DE"}, {"FX", "FR"}, {"TP", "TL"}, {"YD", "YE"}, {"ZR", "CD"},
};

std::string lower(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters: tolower on a negative char is undefined, and bytes above
  // 127 may be negative.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
  return out;
}

std::string titleCase(std::string_view text) {
  std::string out = lower(text);
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

bool allOf(std::string_view text, int (*test)(int)) {
  return std::all_of(text.begin(), text.end(), [test](unsigned char c) { return test(c) != 0; });
}

template <std::size_t N>
std::string replaced(std::string code, const std::pair<std::string_view, std::string_view> (&table)[N]) {
  // A replacement is not looked up again, so a successor must itself be current. Codes not in the
  // table, the empty one included, come back unchanged.
  for (const auto& [old, current] : table) {
    if (code == old) return std::string(current);
  }
  return code;
}

}  // namespace

Locale parseLocale(std::string_view text) {
  text = text.substr(0, text.find_first_of(".@"));
  Locale locale;
  bool first = true;
  while (!text.empty()) {
    const auto end = text.find_first_of("-_");
    const std::string_view subtag = text.substr(0, end);
    // "zh-Hans-CN" yields "zh" and leaves "Hans-CN"; the last subtag leaves an empty text, which
    // ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Without this stop, "de-u-co-phonebk" would take "co" for the country CO. The first subtag is
    // exempt, so the language is set even when it is one letter.
    if (!first && subtag.size() == 1) break;  // extensions and private use follow a singleton
    if (first) {
      locale.language = lower(subtag);
      first = false;
    } else if (subtag.size() == 4 && allOf(subtag, std::isalpha) && locale.script.empty() && locale.country.empty()) {
      // A script counts only before the country, and the first one found stays.
      locale.script = titleCase(subtag);
    } else if (((subtag.size() == 2 && allOf(subtag, std::isalpha)) ||
                (subtag.size() == 3 && allOf(subtag, std::isdigit))) &&
               locale.country.empty()) {
      // Digits pass through upper unchanged, so "es-419" gives the country "419".
      locale.country = upper(subtag);
    }
  }
  return locale;
}

Locale canonicalLocale(const Locale& locale) {
  // Case is normalised before the lookup because the table keys are lower case here and upper case
  // for countries: "IW" becomes "iw", then "he".
  return Locale{replaced(lower(locale.language), kDeprecatedLanguages),
                locale.script.empty() ? std::string() : titleCase(locale.script),
                replaced(upper(locale.country), kDeprecatedCountries)};
}

std::string localeName(const Locale& locale) {
  std::string name = locale.language;
  for (const std::string* part : {&locale.script, &locale.country}) {
    // An empty field adds no underscore, so zh without a script but with CN gives "zh_CN".
    if (!part->empty()) name += "_" + *part;
  }
  return name;
}

}  // namespace tovrin::l10n
