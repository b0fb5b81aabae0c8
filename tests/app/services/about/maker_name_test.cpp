// The maker is spelled one way wherever the application names it: in every locale's
// attribution sentence of the about screen and in the legal line of the licence page.
#include <gtest/gtest.h>

#include <string>

#include "l10n/locale.h"
#include "l10n/lookup.h"
#include "services/about/maker_info.h"

namespace tovrin::app {
namespace {

TEST(MakerNameTest, AttributionAndLegalLineSpellTheMakerAlike) {
  const std::string maker = MakerInfo::makerName().toStdString();
  ASSERT_FALSE(maker.empty());
  EXPECT_TRUE(MakerInfo::legalLine().endsWith(MakerInfo::makerName())) << MakerInfo::legalLine().toStdString();
  for (const char* locale : {"de", "en", "es", "fr", "it", "ja", "ko", "pt", "pt_BR", "ru", "zh", "zh_Hans"}) {
    const auto texts = lookupAppLocalizations(l10n::parseLocale(locale));
    const std::string attribution = texts->aboutScreenCompanyAttribution("Tovrin™");
    EXPECT_NE(attribution.find(maker), std::string::npos) << locale << ": " << attribution;
  }
}

}  // namespace
}  // namespace tovrin::app
