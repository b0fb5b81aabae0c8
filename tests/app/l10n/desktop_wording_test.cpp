// The texts a desktop user reads speak of clicking and of this computer: no locale entry asks
// to tap, names a share sheet or a battery, outside the messages only a phone's paths show; the
// diagnostics offers say the report is kept on this computer, in each language's word for it.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "l10n/lookup.h"

namespace tovrin {
namespace {

using nlohmann::json;

struct PhoneWords {
  std::string locale;
  std::vector<std::string> pieces;  // each a phrase only touch-screen wording uses
};

const std::vector<PhoneWords> kPhoneWords = {
    {"en", {"Tap ", " tap", "share sheet", "battery"}},
    {"de", {"Tippe", "Tippen", "tippst", "Akku", "Teilen-Menü"}},
    {"es", {"Toca ", "tocas ", "un toque", "solo toque", "batería", "menú Compartir"}},
    {"fr", {"Touchez", "touchez", "seul geste", "batterie", "menu de partage"}},
    {"it", {"Tocca", "tocchi", "solo tocco", "batteria", "menu di condivisione"}},
    {"ja", {"タップ", "バッテリー", "共有シート"}},
    {"ko", {"탭하", "번의 탭", "배터리", "공유 시트"}},
    {"pt", {"Toque ", "toca em", "um toque", "só toque", "bateria", "folha de partilha"}},
    {"pt_BR", {"Toque ", "um toque", "bateria", "menu de compartilhamento"}},
    {"ru", {"Коснитесь", "батаре", "«Поделиться» вашего устройства"}},
    {"zh", {"轻点", "电池", "分享面板"}},
    {"zh_Hans", {"轻点", "电池", "分享面板"}},
};

// Messages only the paths of a phone's build show; they may speak of its screen.
const std::set<std::string> kPhoneOnlyMessages = {"spaceFreedDialogBodyAndroidFolder"};

json entry(const std::string& locale) {
  std::ifstream in(std::string(TOVRIN_L10N_DIR) + "/locales/" + locale + ".json");
  return json::parse(in)["messages"];
}

TEST(DesktopWordingTest, NoLocaleUsesTouchScreenWording) {
  for (const PhoneWords& words : kPhoneWords) {
    const json messages = entry(words.locale);
    ASSERT_FALSE(messages.empty()) << words.locale;
    for (const auto& [key, message] : messages.items()) {
      if (kPhoneOnlyMessages.contains(key)) continue;
      const std::string text = message.dump(-1, ' ', false);  // every form of a plural or choice
      for (const std::string& piece : words.pieces) {
        EXPECT_EQ(text.find(piece), std::string::npos) << words.locale << " " << key << " says \"" << piece << "\"";
      }
    }
  }
}

// Each language's word for this computer, as its deleting-the-log subtitle says it, and its
// word for a phone's "this device".
struct ComputerWords {
  std::string locale;
  std::string computer;
  std::string device;
};

const std::vector<ComputerWords> kComputerWords = {
    {"en", "this computer", "this device"},
    {"de", "diesem Computer", "diesem Gerät"},
    {"es", "este ordenador", "este dispositivo"},
    {"fr", "cet ordinateur", "cet appareil"},
    {"it", "questo computer", "questo dispositivo"},
    {"ja", "このコンピュータ", "このデバイス"},
    {"ko", "이 컴퓨터", "이 기기"},
    {"pt", "computador", "dispositivo"},
    {"pt_BR", "computador", "dispositivo"},
    {"ru", "компьютер", "устройств"},
    {"zh", "此电脑", "此设备"},
    {"zh_Hans", "此电脑", "此设备"},
};

TEST(DesktopWordingTest, DiagnosticsOffersKeepTheReportOnThisComputer) {
  ASSERT_EQ(kComputerWords.size(), supportedLocales().size());
  for (const ComputerWords& words : kComputerWords) {
    SCOPED_TRACE(words.locale);
    const auto texts = lookupAppLocalizations(l10n::parseLocale(words.locale));
    // The subtitle is the catalogue's own wording for the computer this table names.
    ASSERT_NE(std::string(texts->settingsDiagnosticsClearSubtitle()).find(words.computer), std::string::npos);
    for (const std::string_view message :
         {texts->diagnosticsPromptUncleanMessage(), texts->diagnosticsPromptCommitFailedMessage()}) {
      EXPECT_NE(message.find(words.computer), std::string_view::npos) << message;
      EXPECT_EQ(message.find(words.device), std::string_view::npos) << message;
    }
  }
}

}  // namespace
}  // namespace tovrin
