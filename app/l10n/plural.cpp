/*
 * Picks the form of a plural message that a count takes. The exact and small-number forms are
 * tried first; then pluralCategory cuts the locale name to its language, takes that language's ICU
 * rules from a mutex-guarded cache and maps the resulting keyword to an enum value. The last
 * fallback returns `other` without testing the set, which is why the caller must include it.
 */
#include "l10n/plural.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include <unicode/locid.h>
#include <unicode/plurrule.h>

namespace tovrin::l10n {

namespace {

// A name without a separator is kept whole, because substr accepts npos as a length: "pt_BR" gives
// "pt", "de" stays "de".
std::string_view languageOf(std::string_view localeName) {
  return localeName.substr(0, localeName.find_first_of("_-"));
}

// ICU rule objects are costly to build and safe to share for `select`, so each language's
// rules are built once and kept for the process.
const icu::PluralRules& rulesFor(std::string_view language) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<icu::PluralRules>, std::less<>> cache;
  std::lock_guard lock(mutex);
  if (auto found = cache.find(language); found != cache.end()) return *found->second;
  UErrorCode status = U_ZERO_ERROR;
  std::string name(language);
  std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(icu::Locale(name.c_str()), status));
  if (U_FAILURE(status) || !rules) throw std::runtime_error("no plural rules for language " + name);
  // A failed build throws before this point, so nothing broken is cached and the next call tries
  // again.
  return *cache.emplace(std::move(name), std::move(rules)).first->second;
}

PluralForm formOfKeyword(const icu::UnicodeString& keyword) {
  if (keyword == u"zero") return PluralForm::zero;
  if (keyword == u"one") return PluralForm::one;
  if (keyword == u"two") return PluralForm::two;
  if (keyword == u"few") return PluralForm::few;
  if (keyword == u"many") return PluralForm::many;
  return PluralForm::other;
}

bool has(PluralFormSet available, PluralForm form) { return (available & formBit(form)) != 0; }

}  // namespace

PluralForm pluralCategory(std::string_view localeName, std::int64_t count) {
  return formOfKeyword(rulesFor(languageOf(localeName)).select(static_cast<double>(count)));
}

PluralForm selectPluralForm(std::string_view localeName, std::int64_t count, PluralFormSet available) {
  struct Exact {
    std::int64_t count;
    PluralForm exact;
    PluralForm category;
  };
  static constexpr Exact kExact[] = {{0, PluralForm::exactZero, PluralForm::zero},
                                     {1, PluralForm::exactOne, PluralForm::one},
                                     {2, PluralForm::exactTwo, PluralForm::two}};
  for (const Exact& e : kExact) {
    if (count != e.count) continue;
    if (has(available, e.exact)) return e.exact;
    // Applies even where the language's rules say otherwise: Japanese puts 1 in `other`, yet a
    // message with a `one` form shows it for 1.
    if (has(available, e.category)) return e.category;
  }
  // Also reached by 0, 1 and 2 when the message has neither of their forms. In Russian, a message
  // with `few` and `other` gives `few` for 22, while 5 is `many`, which is missing, and ends at
  // `other`.
  const PluralForm category = pluralCategory(localeName, count);
  if (has(available, category)) return category;
  if (category == PluralForm::two && has(available, PluralForm::few)) return PluralForm::few;
  return PluralForm::other;
}

}  // namespace tovrin::l10n
