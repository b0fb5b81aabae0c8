// Language tags of the settings read as catalogue locales.
#include <gtest/gtest.h>

#include <QString>

#include "l10n/lookup.h"
#include "utils/locale_from_bcp47.h"

namespace tovrin::app {
namespace {

TEST(LocaleFromBcp47Test, SplitsLanguageScriptAndCountry) {
  const struct {
    const char* tag;
    l10n::Locale expected;
  } cases[] = {
      {"zh-Hans", {"zh", "Hans", ""}},      {"pt-BR", {"pt", "", "BR"}},    {"en", {"en", "", ""}},
      {"zh-Hant-TW", {"zh", "Hant", "TW"}}, {"de-AT-CH", {"de", "", "CH"}},  // a later country replaces an earlier one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(localeFromBcp47(QString::fromLatin1(c.tag)), c.expected);
  }
}

// The settings store the tag of a served locale: its subtags joined with "-".
TEST(LocaleFromBcp47Test, AgreesWithTheCatalogueParserOnEveryServedLocale) {
  for (const l10n::Locale& served : supportedLocales()) {
    std::string tag = served.language;
    for (const std::string& part : {served.script, served.country}) {
      if (!part.empty()) tag += "-" + part;
    }
    SCOPED_TRACE(tag);
    EXPECT_EQ(localeFromBcp47(QString::fromStdString(tag)), served);
    EXPECT_EQ(localeFromBcp47(QString::fromStdString(tag)), l10n::parseLocale(tag));
  }
}

}  // namespace
}  // namespace tovrin::app
