// The texts of the coach marks, per catalogue.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <vector>

#include "l10n/lookup.h"
#include "l10n/message_table.h"
#include "services/onboarding/coach_mark_copy.h"

namespace tovrin::app {
namespace {

// The message `key` of `catalogue`, with "Tovrin" for a text argument.
QString message(const AppLocalizations& catalogue, std::string_view key) {
  // The table lists the messages of all keys, and the chosen entry formats itself for the
  // catalogue passed in, so one lookup serves German and English alike.
  const auto table = l10n::messageTable();
  const auto entry = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.key == key; });
  // A misspelled key in a row ends the test with an exception instead of comparing against an
  // empty text.
  if (entry == table.end()) throw std::invalid_argument(std::string(key));
  std::vector<l10n::MessageArgument> arguments;
  for (const char kind : entry->argumentKinds) {
    // One argument per kind, in the order of argumentKinds: 't' takes the text, and every other
    // kind takes the number 1.
    arguments.emplace_back(kind == 't' ? l10n::MessageArgument(std::string("Tovrin")) : l10n::MessageArgument(1));
  }
  return QString::fromStdString(entry->format(catalogue, arguments));
}

TEST(CoachMarkCopyTest, EveryMarkInTourOrderWithItsOwnTextsInTheCataloguesLanguage) {
  // The order of the rows is the expected tour order. A title may come from a shared key, as in
  // the last row.
  const struct {
    CoachMarkId mark;
    const char* titleKey;
    const char* messageKey;
  } rows[] = {
      {CoachMarkId::openPhotoFullscreen, "coachMarkOpenPhotoFullscreenTitle", "coachMarkOpenPhotoFullscreenMessage"},
      {CoachMarkId::swipeToDecide, "coachMarkSwipeToDecideTitle", "coachMarkSwipeToDecideMessage"},
      {CoachMarkId::deleteAfterKeep, "coachMarkDeleteAfterKeepTitle", "coachMarkDeleteAfterKeepMessage"},
      {CoachMarkId::acceptSuggestedKeeper, "coachMarkAcceptSuggestedKeeperTitle",
       "coachMarkAcceptSuggestedKeeperMessage"},
      {CoachMarkId::keepOnlyThis, "coachMarkKeepOnlyThisTitle", "coachMarkKeepOnlyThisMessage"},
      {CoachMarkId::acceptAllSuggestions, "coachMarkAcceptAllSuggestionsTitle", "coachMarkAcceptAllSuggestionsMessage"},
      {CoachMarkId::sensitivitySlider, "coachMarkSensitivitySliderTitle", "coachMarkSensitivitySliderMessage"},
      {CoachMarkId::trashBadge, "coachMarkTrashBadgeTitle", "coachMarkTrashBadgeMessage"},
      {CoachMarkId::photoDetails, "commonPhotoDetails", "coachMarkPhotoDetailsMessage"},
  };
  const auto german = lookupAppLocalizations({"de", "", ""});
  const auto english = lookupAppLocalizations({"en", "", ""});
  const std::map<CoachMarkId, CoachMarkCopy> copy = coachMarkCopyFor(*german);
  const std::map<CoachMarkId, CoachMarkCopy> englishCopy = coachMarkCopyFor(*english);

  // The sizes must match before the loop, which advances `next` once per row and never compares it
  // with end().
  ASSERT_EQ(copy.size(), std::size(rows));
  // A std::map iterates in ascending key order, so walking it beside the rows checks that the
  // marks themselves compare in tour order.
  auto next = copy.begin();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.titleKey);
    EXPECT_EQ(next->first, row.mark) << "tour order";
    EXPECT_EQ(next->second.title, message(*german, row.titleKey));
    EXPECT_EQ(next->second.message, message(*german, row.messageKey));
    // German, not the English fallback.
    EXPECT_NE(next->second.message, englishCopy.at(row.mark).message);
    ++next;
  }
  // The loop takes its expectations from the same catalogue as the code under test, so these
  // literals pin real words. Finding "Tovrin" also shows that the message's text argument was
  // filled in.
  const QString trashBadge = copy.at(CoachMarkId::trashBadge).message;
  EXPECT_TRUE(trashBadge.contains(QStringLiteral("Tovrin"))) << trashBadge.toStdString();
  EXPECT_TRUE(trashBadge.startsWith(QStringLiteral("Fotos, die du löschst"))) << trashBadge.toStdString();
  EXPECT_EQ(copy.at(CoachMarkId::photoDetails).title, QStringLiteral("Fotodetails"));
}

}  // namespace
}  // namespace tovrin::app
