// Facts the German, French and Italian catalogue entries must keep beyond "every key is
// there": argument order, texts that equal other keys or fixed wordings, the ellipsis of the
// progress texts, number-formatted against plain counts, and forms that drop the count.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "l10n/lookup.h"
#include "l10n/number_format.h"

namespace tovrin {
// Named, not anonymous: the three locale-notes files are compiled in one batch.
namespace de_fr_it_notes {

using L = AppLocalizations;
using Text = std::function<std::string(const L&)>;

// Used around the entries that take no arguments. A std::string is not made implicitly from a
// string_view, so a lambda returning a view would not fit Text; the copy also makes the result
// independent of the catalogue.
std::string S(std::string_view text) { return std::string(text); }

// Wraps a fixed string as a Text that ignores the catalogue, so a row's expected side can be a
// constant or another entry without two kinds of field. The string is moved into the lambda, which
// owns it for as long as the table lives.
Text literal(std::string text) {
  return [text = std::move(text)](const L&) { return text; };
}

// Replaces from left to right in its own copy of the text. The search goes on behind the inserted
// part, so a replacement that contains `from` is not replaced again. `from` must not be empty,
// because an empty search matches at each position and the loop would not end. Rows use it to
// compare wordings across counts: the text for 1 with " 1 " turned into " 7 " must equal the text
// for 7.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A setting's name as a scan tip quotes it, in the language's quotation marks: German „…“
// with ‚…‘ for quotes inside the name, otherwise straight double quotes with straight single
// quotes inside.
Text quoted(Text name) {
  // Returns a function instead of a string because the name is known only once a catalogue is
  // given; the same row then quotes the German, French or Italian name in turn.
  return [name = std::move(name)](const L& l) {
    // Compares the whole locale name, so a name with a region added would take the straight
    // quotes.
    const bool german = l.localeName == "de";
    // The inner marks are changed before the outer ones are added; the other way round, the outer
    // pair would be turned into single quotes as well. A name such as Hide "X" becomes "Hide 'X'".
    // This matters for the title of the everything-else setting, which itself quotes a label and
    // is then quoted by a scan tip.
    std::string text = german ? replaced(replaced(name(l), "„", "‚"), "“", "‘") : replaced(name(l), "\"", "'");
    return german ? "„" + text + "“" : "\"" + text + "\"";
  };
}

// Moves on by one byte after each hit, so overlapping hits count too: "aa" occurs twice in "aaa".
// The occursOnce rows rely on it to tell a missing product name (0) from a repeated one (2).
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Says how a row's text is held against its expected side. The direction matters for `contains`:
// the expected part must lie within the text. `matches` searches for the pattern anywhere, so a
// pattern that must cover the start or the end has to carry its own ^ or $.
enum class Relation { equals, differs, contains, occursOnce, matches };

// One row of the table. Both sides are functions run on the same catalogue, so a row can demand
// that two entries agree, or differ, within a language without spelling out either wording; a
// translator may then change both together.
struct Fact {
  // A view into a string literal, which outlives the table. A string built at run time would have
  // to be kept alive elsewhere.
  std::string_view locales;  // the entries the fact holds for, separated by blanks
  Text text;
  Relation relation;
  Text expected;  // the other text, the part, or for `matches` a regular expression
};

// The anchors make the pattern cover the whole text, so a single digit anywhere fails. Rows use it
// with a count of 1 to show that the singular text leaves the number out.
const std::string kNoDigit = "^[^0-9]*$";
// Needs some other character before the last three dots, so four dots fail, and so does the single
// ellipsis character. The backslashes are doubled because the string literal takes one of each
// pair before the regular expression sees it.
const std::string kThreeDots = "[^.]\\.\\.\\.$";

// Arguments are passed as marks such as <app> or <url>, which stand out from the wording. In the
// patterns, [^<]+ then means "some wording, but no other mark", so <app>[^<]+<url>$ holds only if
// the product comes first, some words follow and the address ends the text. New rows should keep <
// out of the surrounding wording for this to work.
std::vector<Fact> facts() {
  using R = Relation;
  // The position of a row, counted from 0, is the number a failure reports. Where a count is
  // checked, the relation decides how strict the row is: equals fixes the whole wording, contains
  // only the number. Comparing the text for 1 with the text for 2 after changing its digit tells
  // whether the wording itself differs: German expects the same identical badge, French and
  // Italian a different one. Patterns work on bytes, so [^ ]+ passes over an accented word
  // although its letters take several bytes.
  return {
      // Link failures: German names the address first, French and Italian end with it.
      {"de", [](const L& l) { return l.commonCouldNotOpenLink("<url>"); }, R::matches, literal("^<url> [^<]+$")},
      {"fr it", [](const L& l) { return l.commonCouldNotOpenLink("<url>"); }, R::matches, literal("^[^<]+ <url>$")},
      // Fixed wordings of the reminder offer's dismiss button.
      {"de", [](const L& l) { return S(l.tidyReminderOfferNotNow()); }, R::equals, literal("Jetzt nicht")},
      {"fr", [](const L& l) { return S(l.tidyReminderOfferNotNow()); }, R::equals, literal("Pas maintenant")},
      {"it", [](const L& l) { return S(l.tidyReminderOfferNotNow()); }, R::equals, literal("Non ora")},
      // Diagnostics, about and update texts.
      {"de fr it", [](const L& l) { return l.settingsDiagnosticsSavedSnackbar("<path>"); }, R::matches,
       literal("[^<]+ <path>$")},
      {"de fr it", [](const L& l) { return l.commonUpdateDialogMessage("<app>", "<version>"); }, R::matches,
       literal("^<app> <version> ")},
      {"de fr", [](const L& l) { return l.aboutScreenVersionLabel("<version>"); }, R::equals,
       literal("Version <version>")},
      {"it", [](const L& l) { return l.aboutScreenVersionLabel("<version>"); }, R::equals,
       literal("Versione <version>")},
      // Sharing: product before the address, the address last; the share prompt's count as plain digits.
      {"de fr it", [](const L& l) { return l.shareAppMessage("<app>", "<url>"); }, R::matches,
       literal("<app>[^<]+<url>$")},
      {"de fr it", [](const L& l) { return l.sharePromptTitle(1234); }, R::contains, literal(" 1234 ")},
      {"it", [](const L& l) { return replaced(l.sharePromptTitle(1), " 1 ", " 7 "); }, R::equals,
       [](const L& l) { return l.sharePromptTitle(7); }},
      // The five number-formatted counts use the entry's grouping; every other count is plain digits.
      {"de", [](const L& l) { return l.notificationScanFinishedBody(1234); }, R::matches, literal("^1\\.234 Fotos ")},
      {"fr", [](const L& l) { return l.notificationScanFinishedBody(1234); }, R::matches,
       literal("^1\u202f234 photos ")},
      {"it", [](const L& l) { return l.notificationScanFinishedBody(1234); }, R::matches, literal("^1\\.234 foto ")},
      {"de", [](const L& l) { return l.scopePhotoCount(1234); }, R::equals, literal("1.234 Fotos")},
      {"fr", [](const L& l) { return l.scopePhotoCount(1234); }, R::equals, literal("1\u202f234 photos")},
      {"it", [](const L& l) { return l.scopePhotoCount(1234); }, R::equals, literal("1.234 foto")},
      {"de fr it", [](const L& l) { return l.coverageEarlierMatches(20000); }, R::contains,
       [](const L& l) { return l10n::formatDecimal(l.localeName, 20000); }},
      {"de fr it", [](const L& l) { return l.summaryFromEarlierScans(20000); }, R::contains,
       [](const L& l) { return l10n::formatDecimal(l.localeName, 20000); }},
      {"de fr it", [](const L& l) { return l.scanScreenAnalyzingProgress(1234, 20000); }, R::matches,
       literal(" 1234 / 20000$")},
      {"de fr it", [](const L& l) { return l.scanSummaryScreenPhotosCount(12345); }, R::matches, literal("^12345 ")},
      {"de fr it", [](const L& l) { return l.trashScreenEmptyTrashDialogBody(1234); }, R::contains, literal(" 1234 ")},
      // "=1" texts are for exactly one; French 0 takes the other form, and Italian spells "one".
      {"de", [](const L& l) { return l.scopePhotoCount(1); }, R::equals, literal("1 Foto")},
      {"fr", [](const L& l) { return l.scopePhotoCount(0); }, R::equals, literal("0 photos")},
      {"it", [](const L& l) { return l.coverageCloudNotScanned(1); }, R::matches, literal(kNoDigit)},
      {"de fr it", [](const L& l) { return l.scanScreenScanLibraryButton(1); }, R::matches, literal(kNoDigit)},
      {"de fr it", [](const L& l) { return l.scanScreenScanLibraryButton(3); }, R::contains, literal("3")},
      {"de fr it", [](const L& l) { return l.reviewScreenGroupKeeperMarked(1); }, R::matches, literal(kNoDigit)},
      {"de fr it", [](const L& l) { return l.reviewScreenGroupKeeperMarked(21); }, R::contains, literal("21")},
      {"de fr it", [](const L& l) { return l.reviewScreenAcceptSuggestedKeeper(1); }, R::differs,
       [](const L& l) { return l.reviewScreenAcceptSuggestedKeeper(2); }},
      {"de fr it", [](const L& l) { return l.offDriveDeleteStep2Checkbox(1); }, R::differs,
       [](const L& l) { return l.offDriveDeleteStep2Checkbox(2); }},
      // German and French name the days before the product in the two texts about keeping days.
      {"de fr", [](const L& l) { return l.spaceFreedDialogBodyDesktopDays("<app>", 30); }, R::matches,
       literal(" 30 [^<]+<app>")},
      {"de fr", [](const L& l) { return l.commitReviewScreenSyncedRestoreDays("<app>", 30); }, R::matches,
       literal(" 30 [^<]+<app>")},
      {"it", [](const L& l) { return l.commitReviewScreenSyncedRestoreDays("<app>", 30); }, R::contains,
       literal(" 30 ")},
      // Settings: the snackbar begins with the count; shared wordings; language names.
      {"de fr it", [](const L& l) { return l.settingsResetKeptPhotosSnackbar(3); }, R::matches, literal("^3 ")},
      {"de fr", [](const L& l) { return S(l.settingsStrictLabel()); }, R::equals,
       [](const L& l) { return S(l.settingsConservativeLabel()); }},
      {"it", [](const L& l) { return S(l.settingsStrictLabel()); }, R::differs,
       [](const L& l) { return S(l.settingsConservativeLabel()); }},
      {"de fr it", [](const L& l) { return S(l.settingsAppearanceSystem()); }, R::equals,
       [](const L& l) { return S(l.settingsLanguageSystem()); }},
      {"de fr it", [](const L& l) { return S(l.settingsSectionReset()); }, R::equals,
       [](const L& l) { return S(l.commonReset()); }},
      {"de fr it", [](const L& l) { return S(l.settingsShowPreviouslyKeptTitle()); }, R::equals,
       [](const L& l) { return S(l.scanSummaryScreenReviewKeptButton()); }},
      {"de fr it", [](const L& l) { return S(l.settingsLanguageChineseSimplified()); }, R::equals, literal("简体中文")},
      {"de fr it", [](const L& l) { return S(l.settingsLanguagePortugueseBrazilian()); }, R::equals,
       literal("Português (Brasil)")},
      // The product's name once, where the texts name it.
      {"de fr it", [](const L& l) { return l.coachMarkTrashBadgeMessage("<app>"); }, R::occursOnce, literal("<app>")},
      {"de fr it", [](const L& l) { return l.scanScreenMacBody("<app>"); }, R::occursOnce, literal("<app>")},
      {"de fr it", [](const L& l) { return l.scanScreenApplePhotosLimited("<app>"); }, R::occursOnce, literal("<app>")},
      {"de fr it", [](const L& l) { return l.scanScreenMultiFolderDuplicateHint("<app>"); }, R::occursOnce,
       literal("<app>")},
      {"de fr it", [](const L& l) { return l.scanScreenLowerPriorityChipTooltip("<app>"); }, R::occursOnce,
       literal("<app>")},
      {"de fr it", [](const L& l) { return l.scanScreenReplayWelcomeTooltip("<app>"); }, R::occursOnce,
       literal("<app>")},
      {"de fr it", [](const L& l) { return l.scanScreenWelcomeAnimationLabel("<app>"); }, R::occursOnce,
       literal("<app>")},
      {"de fr it", [](const L& l) { return l.photoPrivacyBody("<app>"); }, R::occursOnce, literal("<app>")},
      {"de fr it", [](const L& l) { return l.photoPrivacyNextMac("<app>"); }, R::occursOnce, literal("<app>")},
      {"de fr it", [](const L& l) { return l.permissionCardTitle("<app>"); }, R::occursOnce, literal("<app>")},
      {"de fr it", [](const L& l) { return l.permissionCardStepMacFind("<app>"); }, R::occursOnce, literal("<app>")},
      {"de fr it", [](const L& l) { return l.scopeTitle("<app>"); }, R::occursOnce, literal("<app>")},
      {"de fr it", [](const L& l) { return l.trashRestoreDriveDifferentBody("<drive>", "<app>"); }, R::matches,
       literal("<drive>[^<]+<app>[^<]+$")},
      // Progress and button texts end with three full stops, never the ellipsis character.
      {"de fr it", [](const L& l) { return S(l.scanScreenAddFolderButton()); }, R::matches, literal(kThreeDots)},
      {"de fr it", [](const L& l) { return S(l.scanScreenAddAnotherFolderButton()); }, R::matches, literal(kThreeDots)},
      {"de fr it", [](const L& l) { return l.scanScreenPreparingSource("<source>"); }, R::matches, literal(kThreeDots)},
      {"de fr it", [](const L& l) { return S(l.scanScreenScanningFolders()); }, R::matches, literal(kThreeDots)},
      {"de fr it", [](const L& l) { return S(l.scanScreenAnalyzingPhotos()); }, R::matches, literal(kThreeDots)},
      {"de fr it", [](const L& l) { return S(l.scanScreenGrouping()); }, R::matches, literal(kThreeDots)},
      {"de fr it", [](const L& l) { return S(l.scanScreenWorking()); }, R::matches, literal(kThreeDots)},
      // Failed reads: ja/ko/zh reverse the counts; these entries keep 3 before 120.
      {"de fr it", [](const L& l) { return l.scanScreenSomePhotosCouldNotBeRead(3, 120); }, R::matches,
       literal("(^|[^0-9])3 [^0-9]+ 120([^0-9]|$)")},
      // Scan tips quote the names of the settings and buttons exactly as those show them.
      {"de fr it", [](const L& l) { return S(l.scanTipRawJpgPairs()); }, R::contains,
       quoted([](const L& l) { return S(l.settingsRawJpgPairsLabel()); })},
      {"de fr it", [](const L& l) { return S(l.scanTipKeepCountPerSize()); }, R::contains,
       quoted([](const L& l) { return S(l.settingsKeepCountTitle()); })},
      {"de fr it", [](const L& l) { return S(l.scanTipBurstsTab()); }, R::contains,
       quoted([](const L& l) { return S(l.settingsBurstsTabTitle()); })},
      {"de fr it", [](const L& l) { return S(l.scanTipHideEverythingElseTab()); }, R::contains,
       quoted([](const L& l) { return S(l.settingsHideEverythingElseTabTitle()); })},
      {"de fr it", [](const L& l) { return S(l.settingsHideEverythingElseTabTitle()); }, R::contains,
       quoted([](const L& l) { return S(l.scanSummaryScreenEverythingElseLabel()); })},
      {"de fr it", [](const L& l) { return S(l.scanTipShowPreviouslyKept()); }, R::contains,
       quoted([](const L& l) { return S(l.settingsShowPreviouslyKeptTitle()); })},
      {"de fr it", [](const L& l) { return S(l.scanTipIncludeSubfolders()); }, R::contains,
       quoted([](const L& l) { return S(l.settingsIncludeSubfoldersTitle()); })},
      {"de fr it", [](const L& l) { return S(l.scanTipCompareAcrossFolders()); }, R::contains,
       quoted([](const L& l) { return S(l.settingsCompareAcrossFoldersTitle()); })},
      {"de fr it", [](const L& l) { return S(l.scanTipAutoEmptyTrash()); }, R::contains,
       quoted([](const L& l) { return S(l.settingsAutoEmptyTrashLabel()); })},
      {"de fr it", [](const L& l) { return S(l.scanTipReplayTour()); }, R::contains,
       quoted([](const L& l) { return S(l.settingsReplayTourTitle()); })},
      {"de fr it", [](const L& l) { return S(l.scanTipResetKeptPhotos()); }, R::contains,
       quoted([](const L& l) { return S(l.settingsResetKeptPhotosTitle()); })},
      {"de fr it", [](const L& l) { return S(l.scanTipKeepOnlyThis()); }, R::contains,
       quoted([](const L& l) { return S(l.swipeReviewKeepOnlyThis()); })},
      {"de fr it", [](const L& l) { return S(l.scanTipFileTypes()); }, R::contains,
       [](const L& l) { return S(l.commonSettings()) + " > " + S(l.settingsFileTypesLabel()); }},
      {"de fr it", [](const L& l) { return S(l.scanTipAppearance()); }, R::contains,
       [](const L& l) { return S(l.commonSettings()) + " > " + S(l.settingsSectionAppearance()); }},
      {"de fr it", [](const L& l) { return S(l.scanTipReplayTour()); }, R::contains,
       [](const L& l) { return S(l.commonSettings()) + " > " + S(l.settingsSectionReset()); }},
      {"de fr it", [](const L& l) { return S(l.scanTipDeleteNotInstant()); }, R::contains,
       [](const L& l) { return S(l.reviewScreenReviewAndCommitButton()); }},
      {"de fr it", [](const L& l) { return S(l.scanTipRawFormats()); }, R::matches,
       literal("NEF, CR2, CR3, ARW, DNG, RW2, ORF, PEF,? (und|et|e) RAF")},
      // Dates and scope: German puts the year before the verb; years and counts stay unformatted.
      {"de", [](const L& l) { return l.scopeScanYear("2023"); }, R::matches, literal("^2023 ")},
      {"fr it", [](const L& l) { return l.scopeScanYear("2023"); }, R::matches, literal(" 2023$")},
      {"de fr it", [](const L& l) { return l.coverageYear("2023"); }, R::contains, literal("2023")},
      {"de fr it", [](const L& l) { return l.scopeOnDevice("watch", "5"); }, R::equals,
       [](const L& l) { return l.scopeOnDevice("other", "5"); }},
      {"de fr it", [](const L& l) { return l.scopeCloudNote("mac"); }, R::matches,
       literal("(Computer|ordinateur|computer)")},
      // Scan summary: Italian keeps one HEIC text for both forms, with the count inside its first sentence.
      {"it", [](const L& l) { return replaced(l.scanSummaryScreenHeicCodecExplanation(1), " 1 ", " 7 "); }, R::equals,
       [](const L& l) { return l.scanSummaryScreenHeicCodecExplanation(7); }},
      {"it", [](const L& l) { return l.scanSummaryScreenHeicCodecExplanation(7); }, R::matches,
       literal("^[^0-9.]+ 7 [^.]+\\.")},
      // Grid review: the =0 text, the identical badge's forms, the order of the undo parts.
      {"de", [](const L& l) { return l.reviewScreenPendingDeleteSummary(0); }, R::equals,
       literal("Keine ausstehenden Löschungen")},
      {"fr", [](const L& l) { return l.reviewScreenPendingDeleteSummary(0); }, R::equals,
       literal("Aucune suppression en attente")},
      {"it", [](const L& l) { return l.reviewScreenPendingDeleteSummary(0); }, R::equals,
       literal("Nessuna eliminazione in sospeso")},
      {"de", [](const L& l) { return l.reviewScreenExactIdenticalBadge(1); }, R::equals,
       [](const L& l) { return replaced(l.reviewScreenExactIdenticalBadge(2), "2", "1"); }},
      {"fr it", [](const L& l) { return l.reviewScreenExactIdenticalBadge(1); }, R::differs,
       [](const L& l) { return replaced(l.reviewScreenExactIdenticalBadge(2), "2", "1"); }},
      {"de fr it", [](const L& l) { return l.reviewScreenAcceptAllUndoMessage("<keeps>", "<deletes>"); }, R::matches,
       literal("<keeps>[^<]+<deletes>")},
      {"de fr it", [](const L& l) { return l.reviewScreenGroupHeader(3, 12); }, R::matches, literal(" 3 · 12 ")},
      // Swipe review, viewer and sensitivity tile.
      {"fr", [](const L& l) { return l.swipeReviewDoneKeptCount(0); }, R::equals, literal("0 conservée")},
      {"de fr it", [](const L& l) { return S(l.photoViewerIso()); }, R::equals, literal("ISO")},
      {"de fr it", [](const L& l) { return l.sensitivityTileOutsideRecommendedRange("<low>", "<high>"); }, R::contains,
       literal("(<low>-<high>)")},
      {"de fr it", [](const L& l) { return l.swipeReviewGroupPosition(2, 9); }, R::matches, literal(" 2 [^0-9]+ 9$")},
      // Trash screen: the size after the count and " · "; the folder path ends the sentence.
      {"de fr it", [](const L& l) { return l.trashScreenItemCountSummary(1, "<size>"); }, R::matches,
       literal("^1 [^ ]+ · <size>$")},
      {"de fr it", [](const L& l) { return l.trashScreenItemCountSummary(2, "<size>"); }, R::matches,
       literal("^2 [^ ]+ · <size>$")},
      {"de fr it", [](const L& l) { return l.trashRestoredToFolder("<path>"); }, R::matches, literal("<path>\\.$")},
  };
}

std::vector<std::string> localesOf(std::string_view list) {
  // The outer braces make this an object; with parentheses in both places the line would declare a
  // function. The stream needs a std::string, hence the copy of the view.
  std::istringstream words{std::string(list)};
  std::vector<std::string> out;
  // Extraction skips blanks of any length and the loop ends when no word is left, so "fr it" gives
  // two entries. A blank list gives none, and its row would then pass without checking anything.
  for (std::string word; words >> word;) out.push_back(word);
  return out;
}

// Each row is run once for each locale it names, with a fresh lookup. The checks are EXPECTs, so a
// failing row does not stop the later ones and one run shows the full list of broken facts.
TEST(LocaleNotesDeFrIt, EveryEntryKeepsTheFactsItsTextsMustKeep) {
  const std::vector<Fact> table = facts();
  // Counts by index because the row number goes into the failure trace.
  for (std::size_t row = 0; row < table.size(); ++row) {
    const Fact& fact = table[row];
    for (const std::string& locale : localesOf(fact.locales)) {
      // Kept in a local for the whole pass, since both functions of the row read from it by
      // reference.
      const auto catalogue = lookupAppLocalizations({locale, "", ""});
      const std::string text = fact.text(*catalogue);
      // Taken from the same catalogue as the text. With another language's catalogue, the rows
      // that compare two entries would compare translations instead.
      const std::string expected = fact.expected(*catalogue);
      // The checks below sit on the same few source lines for the whole table, so without this
      // trace a failure would not show its row or language. It stands inside the inner loop and
      // ends with each pass, so traces do not pile up from one locale to the next.
      SCOPED_TRACE("row " + std::to_string(row) + ", " + locale + ": " + text);
      switch (fact.relation) {
        case Relation::equals:
          EXPECT_EQ(text, expected);
          break;
        case Relation::differs:
          EXPECT_NE(text, expected);
          break;
        case Relation::contains:
          // The comparison alone would print only positions, so the part that was looked for is
          // added.
          EXPECT_NE(text.find(expected), std::string::npos) << "missing: " << expected;
          break;
        case Relation::occursOnce:
          // Fails both when the part is absent and when it appears twice, which `contains` would
          // let through.
          EXPECT_EQ(occurrences(text, expected), 1u) << expected;
          break;
        case Relation::matches:
          // regex_search accepts a hit anywhere in the text, unlike regex_match, which would need
          // the pattern to cover all of it. The pattern is compiled here for each locale, so a
          // malformed one throws std::regex_error while the test runs, not while the table is
          // built.
          EXPECT_TRUE(std::regex_search(text, std::regex(expected))) << "pattern: " << expected;
          break;
      }
    }
  }
}

}  // namespace de_fr_it_notes
}  // namespace tovrin
