// Which locale the user interface shows and which catalogue entry a locale gets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "l10n/lookup.h"

namespace tovrin {
namespace {

using l10n::Locale;
using l10n::parseLocale;

// Runs each tag through parseLocale, so the cases below depend on parsing as well as on
// resolution. An empty list of tags gives an empty list of locales.
std::vector<Locale> locales(std::initializer_list<const char*> tags) {
  std::vector<Locale> out;
  for (const char* tag : tags) out.push_back(parseLocale(tag));
  return out;
}

TEST(LocaleResolution, FollowsTheSystemLanguagesInOrderWithEnglishAsLastResort) {
  struct Case {
    std::vector<Locale> preferred;
    const char* expected;
  };
  // The first preferred language with an entry wins, even if English comes later: "fr-CA" before
  // "en" gives "fr". Languages without an entry are skipped, so "sv", "da", "ru_RU.UTF-8" gives
  // "ru". English is the answer when none is left, which covers an empty list and the POSIX names
  // "C" and "POSIX".
  const Case cases[] = {
      {locales({"nl-NL", "en-US"}), "en"},
      {locales({"nl-NL"}), "en"},
      {locales({}), "en"},
      {locales({"C"}), "en"},
      {locales({"C.UTF-8"}), "en"},
      {locales({"POSIX"}), "en"},
      {locales({"nl-NL", "sv"}), "en"},
      {locales({"fr-CA", "en"}), "fr"},
      {locales({"zh-Hans-CN"}), "zh_Hans"},
      {locales({"zh-Hant-TW"}), "zh"},
      {locales({"zh-TW"}), "zh"},
      {locales({"pt-PT"}), "pt"},
      {locales({"pt-BR"}), "pt_BR"},
      {locales({"pt"}), "pt"},
      {locales({"iw-IL", "ja_JP.UTF-8"}), "ja"},
      {locales({"sv", "da", "ru_RU.UTF-8"}), "ru"},
  };
  for (const Case& c : cases) {
    // nullopt stands for no choice in the settings, which leaves the decision to the preferred
    // list.
    EXPECT_EQ(l10n::localeName(resolveLocale(std::nullopt, c.preferred)), c.expected)
        << "first preferred: " << (c.preferred.empty() ? "none" : l10n::localeName(c.preferred[0]));
  }
}

// A Linux system names its language in POSIX form, Chinese by region alone:
// the region decides between the Simplified and the Traditional entry.
TEST(LocaleResolution, SystemLocalesOfChineseAndPortugueseRegionsGetTheirEntry) {
  struct Case {
    const char* system;
    const char* entry;
  };
  const Case cases[] = {
      {"zh_CN.UTF-8", "zh_Hans"}, {"zh_SG", "zh_Hans"},  {"zh_TW.UTF-8", "zh"}, {"zh_HK", "zh"}, {"zh", "zh"},
      {"pt_BR.UTF-8", "pt_BR"},   {"pt_PT.UTF-8", "pt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(l10n::localeName(resolveLocale(std::nullopt, locales({c.system}))), c.entry) << c.system;
    // The lookup gets the raw system locale here, without resolveLocale before it, and must arrive
    // at the same entry. If the two disagreed, the entry would depend on the path taken.
    EXPECT_EQ(lookupAppLocalizations(parseLocale(c.system))->localeName, c.entry) << c.system;
  }
}

TEST(LocaleResolution, TheSettingsChoiceWinsOverTheSystem) {
  const Locale chosen = parseLocale("ko");
  EXPECT_EQ(resolveLocale(chosen, locales({"en-US"})), chosen);
  // The region of the choice counts too: the system's "pt-PT" must not turn a chosen "pt-BR" into
  // plain Portuguese.
  EXPECT_EQ(resolveLocale(parseLocale("pt-BR"), locales({"pt-PT"})), parseLocale("pt-BR"));
}

// A choice without an entry is passed over as if none had been made: the system's languages are
// tried next, and English comes last.
TEST(LocaleResolution, AChosenLanguageTheCatalogueLacksFallsBackToTheSystem) {
  EXPECT_EQ(l10n::localeName(resolveLocale(parseLocale("nl"), locales({"fr-FR"}))), "fr");
  EXPECT_EQ(l10n::localeName(resolveLocale(parseLocale("nl"), locales({}))), "en");
}

TEST(LocaleResolution, SupportedLocalesKeepTheirOrder) {
  std::vector<std::string> names;
  for (const Locale& locale : supportedLocales()) names.push_back(l10n::localeName(locale));
  // The comparison is on the whole list, so adding a locale means adding its name here at the
  // right place. Each base entry stands before its variant.
  EXPECT_EQ(names,
            (std::vector<std::string>{"de", "en", "es", "fr", "it", "ja", "ko", "pt", "pt_BR", "ru", "zh", "zh_Hans"}));
}

TEST(LookupAppLocalizations, PicksTheEntryByScriptCountryAndLanguage) {
  struct Case {
    // The fields are language, script and country, in that order, and an empty string means the
    // part is not given.
    Locale locale;
    const char* localeName;
  };
  // For Chinese the script decides if there is one, otherwise the country: "CN" alone gives
  // "zh_Hans", "TW" alone gives "zh". Upper and lower case make no difference, so "PT" with "br"
  // gives "pt_BR", and a script such as "Latn" does not keep the country from matching. A country
  // without an entry of its own, like "AT", falls back to the language.
  const Case cases[] = {
      {{"de", "", "AT"}, "de"},
      {{"en", "", ""}, "en"},
      {{"es", "", "MX"}, "es"},
      {{"fr", "", ""}, "fr"},
      {{"it", "", ""}, "it"},
      {{"ja", "", ""}, "ja"},
      {{"ko", "", "KR"}, "ko"},
      {{"pt", "", "PT"}, "pt"},
      {{"pt", "", "BR"}, "pt_BR"},
      {{"ru", "", ""}, "ru"},
      {{"zh", "", ""}, "zh"},
      {{"zh", "Hans", ""}, "zh_Hans"},
      {{"zh", "Hans", "CN"}, "zh_Hans"},
      {{"zh", "Hant", ""}, "zh"},
      {{"zh", "", "TW"}, "zh"},
      {{"zh", "", "CN"}, "zh_Hans"},
      {{"PT", "", "br"}, "pt_BR"},
      {{"pt", "Latn", "BR"}, "pt_BR"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lookupAppLocalizations(c.locale)->localeName, c.localeName) << l10n::localeName(c.locale);
  }
}

TEST(LookupAppLocalizations, ReplacesDeprecatedCodesBeforeMatching) {
  // Language and country are replaced independently in one call: "iw" becomes "he" and "YD"
  // becomes "YE". The cases below with a current language change the country alone.
  EXPECT_EQ(l10n::canonicalLocale({"iw", "", "YD"}), (Locale{"he", "", "YE"}));
  EXPECT_EQ(l10n::canonicalLocale({"in", "", "BU"}), (Locale{"id", "", "MM"}));
  EXPECT_EQ(l10n::canonicalLocale({"de", "", "DD"}), (Locale{"de", "", "DE"}));
  EXPECT_EQ(l10n::canonicalLocale({"fr", "", "FX"}), (Locale{"fr", "", "FR"}));
  EXPECT_EQ(l10n::canonicalLocale({"pt", "", "TP"}), (Locale{"pt", "", "TL"}));
  EXPECT_EQ(l10n::canonicalLocale({"fr", "", "ZR"}), (Locale{"fr", "", "CD"}));
}

TEST(LookupAppLocalizations, AnUnsupportedLocaleFailsNamingIt) {
  // Caught by hand because the message is checked too, not only the type. FAIL covers the case
  // that nothing is thrown.
  try {
    lookupAppLocalizations({"nl", "", "NL"});
    FAIL() << "expected UnsupportedLocaleError";
  } catch (const UnsupportedLocaleError& e) {
    EXPECT_EQ(std::string(e.what()), "AppLocalizations.delegate failed to load unsupported locale \"nl_NL\".");
  }
  // A deprecated code is named by its current one.
  EXPECT_THROW(lookupAppLocalizations({"iw", "", ""}), UnsupportedLocaleError);
}

TEST(AppLocalizationsDelegate, SupportsTheTenLanguagesWhateverTheScriptOrCountry) {
  const AppLocalizationsDelegate delegate;
  // Only the language counts for support, so "pt-AO" and "zh-Hant-HK" pass without an entry of
  // their own, and "ZH" passes in capitals.
  for (const char* tag : {"de", "en-GB", "es", "fr", "it", "ja", "ko", "pt-AO", "ru", "zh-Hant-HK", "ZH"}) {
    EXPECT_TRUE(delegate.isSupported(parseLocale(tag))) << tag;
  }
  // "iw" is the old code of "he", and neither has an entry. The empty tag has no language at all
  // and is refused as well.
  for (const char* tag : {"nl", "sv-SE", "he", "iw", ""}) {
    EXPECT_FALSE(delegate.isSupported(parseLocale(tag))) << tag;
  }
  EXPECT_EQ(delegate.load(parseLocale("pt-BR"))->localeName, "pt_BR");
  EXPECT_FALSE(delegate.shouldReload(AppLocalizationsDelegate()));
}

TEST(LocaleText, ParsesBcp47AndPosixFormsAndGivesTheCanonicalName) {
  struct Case {
    const char* text;
    Locale locale;
    const char* name;
  };
  // Hyphens and underscores both separate the parts, and letter case is normalised. The encoding
  // after the dot, the modifier after "@" and the "-u-" extension are dropped, so "sr_RS@latin"
  // yields no script. A region may be three digits, as in "es-419". The name joins the parts that
  // are present with underscores, and empty text gives an empty name.
  const Case cases[] = {
      {"de", {"de", "", ""}, "de"},
      {"pt-BR", {"pt", "", "BR"}, "pt_BR"},
      {"pt_br", {"pt", "", "BR"}, "pt_BR"},
      {"zh-hans", {"zh", "Hans", ""}, "zh_Hans"},
      {"zh-Hans-CN", {"zh", "Hans", "CN"}, "zh_Hans_CN"},
      {"de_DE.UTF-8", {"de", "", "DE"}, "de_DE"},
      {"sr_RS@latin", {"sr", "", "RS"}, "sr_RS"},
      {"es-419", {"es", "", "419"}, "es_419"},
      {"en-US-u-ca-gregory", {"en", "", "US"}, "en_US"},
      {"", {"", "", ""}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseLocale(c.text), c.locale) << c.text;
    EXPECT_EQ(l10n::localeName(parseLocale(c.text)), c.name) << c.text;
  }
}

TEST(LocaleText, TheCatalogueStoresTheCanonicalFormOfItsLocale) {
  EXPECT_EQ(lookupAppLocalizations(parseLocale("zh-Hans"))->localeName, "zh_Hans");
  EXPECT_EQ(lookupAppLocalizations(parseLocale("pt-BR"))->localeName, "pt_BR");
  // localeName is the name of the entry found, not of the locale asked for, so the country "CH"
  // does not appear in it.
  EXPECT_EQ(lookupAppLocalizations(parseLocale("de-CH"))->localeName, "de");
}

}  // namespace
}  // namespace tovrin
