// Plural forms, choice cases, number formats and substitution of catalogue messages.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "l10n/lookup.h"
#include "l10n/message_text.h"

namespace tovrin {
namespace {

using l10n::formBit;
using l10n::PluralForm;
using l10n::selectPluralForm;

// A form set holds one bit for each text a message offers, joined with |. selectPluralForm takes
// the set beside the locale and the count, so one count can give different answers: Russian 21 is
// `one` with this set but `other` when the set offers only exactOne and other.
constexpr l10n::PluralFormSet kOneOther = formBit(PluralForm::one) | formBit(PluralForm::other);
constexpr l10n::PluralFormSet kRussian =
    formBit(PluralForm::one) | formBit(PluralForm::few) | formBit(PluralForm::many) | formBit(PluralForm::other);
constexpr l10n::PluralFormSet kExactOneOther = formBit(PluralForm::exactOne) | formBit(PluralForm::other);
// Russian with an extra text for exactly 1. The count 1 takes exactOne, while 21 and 31, which
// share its language category, must still reach `one`; without that bit they would fall to other.
constexpr l10n::PluralFormSet kMended = formBit(PluralForm::exactOne) | kRussian;
// Used to show that the exact form is tried before the category: English 0 would be `other` by the
// language's rule, but gives exactZero because the set offers it.
constexpr l10n::PluralFormSet kExactZeroOneOther =
    formBit(PluralForm::exactZero) | formBit(PluralForm::one) | formBit(PluralForm::other);
constexpr l10n::PluralFormSet kOtherOnly = formBit(PluralForm::other);

// The rows pin an order of three steps: an exact form if the set has it, then the category the
// language gives the count, then other. A row changes either the count or the set, so a wrong step
// shows up as one failing row instead of a vague mismatch.
TEST(PluralSelection, ExactFormsThenTheLanguagesCategoriesThenOther) {
  struct Case {
    const char* locale;
    std::int64_t count;
    l10n::PluralFormSet forms;
    PluralForm expected;
  };
  const Case cases[] = {
      // French and Portuguese put 0 in the one category.
      {"fr", 0, kOneOther, PluralForm::one},
      {"fr", 1, kOneOther, PluralForm::one},
      {"fr", 2, kOneOther, PluralForm::other},
      {"pt", 0, kOneOther, PluralForm::one},
      {"pt_BR", 0, kOneOther, PluralForm::one},
      {"en", 0, kOneOther, PluralForm::other},
      {"de", 1, kOneOther, PluralForm::one},
      // Russian: 1 and 21 one, 2-4 and 22 few, 5-20 and 25 many.
      {"ru", 1, kRussian, PluralForm::one},
      {"ru", 2, kRussian, PluralForm::few},
      {"ru", 5, kRussian, PluralForm::many},
      {"ru", 11, kRussian, PluralForm::many},
      {"ru", 21, kRussian, PluralForm::one},
      {"ru", 22, kRussian, PluralForm::few},
      {"ru", 25, kRussian, PluralForm::many},
      {"ru", 0, kRussian, PluralForm::many},
      // A missing category falls back to other.
      {"ru", 21, kOneOther, PluralForm::one},
      {"ru", 22, kOneOther, PluralForm::other},
      // "=1" is for exactly one only; a counted "one" still serves the rest of the category.
      {"fr", 1, kExactOneOther, PluralForm::exactOne},
      {"fr", 0, kExactOneOther, PluralForm::other},
      {"ru", 21, kExactOneOther, PluralForm::other},
      {"ru", 1, kMended, PluralForm::exactOne},
      {"ru", 21, kMended, PluralForm::one},
      {"ru", 31, kMended, PluralForm::one},
      // "=0" wins over the language's rule.
      {"ru", 0, kExactZeroOneOther, PluralForm::exactZero},
      {"en", 0, kExactZeroOneOther, PluralForm::exactZero},
      {"en", 1, kExactZeroOneOther, PluralForm::one},
      // Languages without a one category still take a one form for exactly 1.
      {"ja", 1, kOneOther, PluralForm::one},
      {"ja", 21, kOneOther, PluralForm::other},
      {"zh_Hans", 1, kOtherOnly, PluralForm::other},
      {"ko", 0, kOtherOnly, PluralForm::other},
      // CLDR puts a million in French's many category; the message has none, so other.
      {"fr", 1000000, kOneOther, PluralForm::other},
  };
  // The locale and count are added to the failure text because the rows share one EXPECT line. The
  // form set is not printed, so for a pair that occurs with several sets, such as ru 21, the
  // expected form helps to find the row.
  for (const Case& c : cases) {
    EXPECT_EQ(selectPluralForm(c.locale, c.count, c.forms), c.expected) << c.locale << " " << c.count;
  }
}

// Checks the same selection through whole English texts, so a right form with a wrong wording
// fails too. The zero rows show both outcomes: 0 pending deletes has a text of its own, while 0
// photos uses the general plural with the digit.
TEST(PluralSelection, CatalogueMessagesTakeTheirForms) {
  const auto en = lookupAppLocalizations({"en", "", ""});
  const std::pair<std::string, std::string> cases[] = {
      {en->reviewScreenPendingDeleteSummary(0), "No pending deletes"},
      {en->reviewScreenPendingDeleteSummary(1), "1 pending delete"},
      {en->reviewScreenPendingDeleteSummary(2), "2 pending deletes"},
      {en->scopePhotoCount(1), "1 photo"},
      {en->scopePhotoCount(0), "0 photos"},
      {en->scopePhotoCount(1234), "1,234 photos"},
      {en->scanScreenScanLibraryButton(1), "Scan Library"},
      {en->scanScreenScanLibraryButton(3), "Scan 3 Libraries"},
      {en->reviewScreenGroupKeeperMarked(1), "Marked group keeper."},
      {en->reviewScreenGroupKeeperMarked(4), "Marked 4 group keepers."},
      {en->reviewScreenExactIdenticalBadge(1), "1 identical"},
      {en->reviewScreenAcceptSuggestedKeeper(1), "Accept suggested keeper"},
      {en->reviewScreenAcceptSuggestedKeeper(0), "Accept suggested keepers"},
      {en->reviewScreenGroupHeader(3, 1), "Group 3 · 1 photo"},
      {en->reviewScreenGroupingButton("Strict", 12), "Grouping: Strict · 12 groups"},
      {en->trashScreenItemCountSummary(1, "2 MB"), "1 item · 2 MB"},
      {en->offDriveNoRoomBody(2, "Card", "Tovrin", "3 GB", "1 GB", "0 B"),
       "2 photos from Card are copied into Tovrin’s Trash on this computer, so they can be restored. That needs "
       "3 GB, plus 1 GB to spare, and this computer has 0 B free. Nothing has been deleted."},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

// Grouping depends on the message, not on the size of the count: 1234 stays 1234 in the scan
// progress but becomes 1,234 in the finished notification. A change to one shared formatter must
// keep both results.
TEST(Numbers, CountsArePlainDigitsUnlessTheMessageFormatsThem) {
  EXPECT_EQ(l10n::formatDecimal("en", 1234), "1,234");
  EXPECT_EQ(l10n::formatDecimal("de", 1234), "1.234");
  EXPECT_EQ(l10n::formatDecimal("pt_BR", 1234567), "1.234.567");
  EXPECT_EQ(l10n::formatDecimal("zh_Hans", 20000), "20,000");
  EXPECT_EQ(l10n::formatDecimal("ru", 12345), "12\u00a0345");
  EXPECT_EQ(l10n::plainDigits(20000), "20000");
  const auto en = lookupAppLocalizations({"en", "", ""});
  EXPECT_EQ(en->scanScreenAnalyzingProgress(1234, 20000), "Analyzing photos: 1234 / 20000");
  EXPECT_EQ(en->scanSummaryScreenPhotosCount(12345), "12345 photos");
  EXPECT_EQ(en->notificationScanFinishedBody(1234), "1,234 photos scanned. Your results are ready to review.");
  // The year is passed as a string, so it never meets the number formatter and cannot turn into
  // 2,023.
  EXPECT_EQ(en->coverageYear("2023"), "Showing 2023 only");
  // The formatted count follows the entry's own locale.
  EXPECT_EQ(lookupAppLocalizations({"de", "", ""})->scopePhotoCount(1234).rfind("1.234", 0), 0u);
}

// selectChoice returns the index of the matching case, or -1 when none matches and the caller has
// to use the message's other text.
TEST(Choices, ExactValueThenThePartAfterTheLastDotThenOther) {
  // The expected numbers below are positions in this array, so a new case belongs at the end or
  // the numbers must change with it.
  static constexpr std::string_view kCases[] = {"iphone", "ipad", "mac", "phone"};
  EXPECT_EQ(l10n::selectChoice("mac", kCases), 2);
  // The whole value matches nothing, so the part after the last dot, ipad, is tried and found at
  // index 1.
  EXPECT_EQ(l10n::selectChoice("com.example.device.ipad", kCases), 1);
  EXPECT_EQ(l10n::selectChoice("DeviceKind.phone", kCases), 3);
  EXPECT_EQ(l10n::selectChoice("watch", kCases), -1);
  // Only the last part counts: watch is not a case, and the ipad before the dot must not be picked
  // up.
  EXPECT_EQ(l10n::selectChoice("ipad.watch", kCases), -1);
  EXPECT_EQ(l10n::selectChoice("", kCases), -1);
  EXPECT_EQ(l10n::selectChoice("phone.", kCases), -1);

  const auto en = lookupAppLocalizations({"en", "", ""});
  EXPECT_EQ(en->scopeOnDevice("mac", "120"), "120 on this computer");
  EXPECT_EQ(en->scopeOnDevice("com.example.ipad", "3"), "3 on this iPad");
  // No case fits tv, so the message's general wording, "this device", appears.
  EXPECT_EQ(en->scopeOnDevice("tv", "3"), "3 on this device");
  EXPECT_EQ(en->scopeCloudNote("mac"),
            "Photos stored online download to this computer to be checked. Nothing is uploaded.");
}

// The arguments look like placeholders on purpose. If inserted text were scanned again, the {2}
// given as the first argument would be replaced by the second one.
TEST(Substitution, ArgumentsAreInsertedAsTheyStand) {
  const auto en = lookupAppLocalizations({"en", "", ""});
  EXPECT_EQ(en->commonUpdateDialogMessage("{2}", "%1"), "{2} %1 is available.");
  EXPECT_EQ(en->commonCouldNotOpenLink("https://x/{1}"), "Couldn’t open https://x/{1}");
  EXPECT_EQ(en->scopeSelectedDetail("1,234 photos", "2 GB"), "1,234 photos, 2 GB to download");
  EXPECT_EQ(en->reviewScreenTitle(""), "Review · ");
}

}  // namespace
}  // namespace tovrin
