// German texts quote names the German way, „so“ (and ‚so‘ inside), never with typewriter
// quotes beside them, so that one screen does not mix two styles.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace tovrin {
namespace {

using nlohmann::json;

// A message only the Windows build shows, which names a store listing as the store writes it.
const std::set<std::string> kOtherPlatformMessages = {"scanSummaryScreenHeicExtensionsNote"};

json germanMessages() {
  std::ifstream in(std::string(TOVRIN_L10N_DIR) + "/locales/de.json");
  return json::parse(in)["messages"];
}

// Counts of the UTF-8 piece `piece` in `text`.
std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
  return count;
}

TEST(GermanQuotationMarksTest, EveryQuoteIsGermanAndClosed) {
  const json messages = germanMessages();
  ASSERT_FALSE(messages.empty());
  for (const auto& [key, message] : messages.items()) {
    if (kOtherPlatformMessages.contains(key)) continue;
    const std::string text = message.dump(-1, ' ', false);  // every form of a plural or choice
    EXPECT_EQ(occurrences(text, "\\\""), 0u) << key << " has a typewriter double quote: " << text;
    EXPECT_EQ(occurrences(text, "'"), 0u) << key << " has a typewriter single quote: " << text;
    EXPECT_EQ(occurrences(text, "„"), occurrences(text, "“")) << key << " leaves a quote open: " << text;
    EXPECT_EQ(occurrences(text, "‚"), occurrences(text, "‘")) << key << " leaves an inner quote open: " << text;
  }
}

}  // namespace
}  // namespace tovrin
