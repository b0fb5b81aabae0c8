// The texts a desktop user reads speak of clicking and of this computer: no locale entry asks
// to tap, names a share sheet or a battery, outside the messages only a phone's paths show.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

}  // namespace
}  // namespace tovrin
