// Facts the Japanese, Korean, Chinese and Simplified Chinese catalogue entries must keep
// beyond "every key is there": where arguments stand, texts that equal other keys or fixed
// wordings, the ellipsis, counter words after counts, number-formatted against plain counts,
// Korean particles after inserted names, and the five messages Simplified Chinese overrides.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "l10n/locale.h"
#include "l10n/lookup.h"
#include "l10n/message_table.h"
#include "support/text_facts.h"

namespace tovrin {
// Named, not anonymous: the three locale-notes files are compiled in one batch.
namespace ja_ko_zh_notes {

using L = AppLocalizations;
using Text = std::function<std::string(const L&)>;

// Wraps the messages that take no arguments. A Text has to return a std::string, and a string_view
// does not turn into one without an explicit conversion like this.
std::string str(std::string_view text) { return std::string(text); }

// Makes a literal usable where a Text is expected, by ignoring the catalogue it is given.
// `Fact::expected` can then be a constant, a regular expression or a text computed from the
// catalogue, and the test evaluates them all the same way.
Text fixed(std::string text) {
  // The string is moved into the lambda, which then owns it, so the result may outlive the
  // caller's argument. Each call returns a copy, and a fact listed for several entries can be
  // evaluated again and again.
  return [text = std::move(text)](const L&) { return text; };
}

// Loads each entry once and returns it from the list afterwards; a linear search is enough for the
// handful of names used here. The references stay valid while the list grows, because the vector
// moves only the unique_ptrs and not the catalogues they own. The test relies on this: it holds
// one catalogue while `inEntry` may load another.
const L& catalogueOf(const std::string& name) {
  static std::vector<std::pair<std::string, std::unique_ptr<L>>> loaded;
  for (const auto& [loadedName, catalogue] : loaded) {
    if (loadedName == name) return *catalogue;
  }
  // Reached only when no loaded entry has the name, so names stay unique. The name is parsed as a
  // locale, and the test compares the result's localeName with it before using the catalogue for a
  // fact.
  loaded.emplace_back(name, lookupAppLocalizations(l10n::parseLocale(name)));
  return *loaded.back().second;
}

// The same message in another entry, for texts that must read alike across entries.
Text inEntry(std::string name, Text text) {
  // Ignores the catalogue it is called with and renders `text` in the entry `name`. The language
  // names use it: the text of "ja", "ko" and "zh" for Japanese must each equal the one in "en".
  return [name = std::move(name), text = std::move(text)](const L&) { return text(catalogueOf(name)); };
}

// `text` for the count `from`, with that count's digits written as `to`: equal to the text
// for `to` exactly when both counts take the same plural form.
Text withCount(std::function<std::string(const L&, std::int64_t)> text, std::int64_t from, std::int64_t to) {
  // Renders the text for `from` and rewrites its digits. If the text for 7 is "7 items", this
  // gives "1 items", which equals the text for 1 only if that has no singular of its own such as
  // "1 item". A text for 1 that leaves the number out fails as well.
  return [text = std::move(text), from, to](const L& l) {
    std::string out = text(l, from);
    // Plain digits without group separators, so `from` must be a count that the message prints
    // this way. The facts use 7 and 3.
    const std::string digits = std::to_string(from);
    // Replaces each occurrence, so the digits of `from` must not stand in the text for another
    // reason, such as a fixed number in the wording. Going on one place after a replacement also
    // relies on `to` not bringing those digits back, which holds for the 7 to 1 and 3 to 1 used
    // here.
    for (std::size_t at = out.find(digits); at != std::string::npos; at = out.find(digits, at + 1)) {
      out.replace(at, digits.size(), std::to_string(to));
    }
    return out;
  };
}

// A setting's name as a scan tip quotes it: Japanese corner brackets (the name's own brackets
// become double ones), Chinese curly quotes (the name's own become single ones), Korean
// straight quotes (the name's own become straight single quotes).
Text quotedAsTip(Text name) {
  // The marks depend on the catalogue the fact is being checked in, so one row can serve "ja ko
  // zh". The name is rendered from that same catalogue, and renaming a setting without changing
  // its tip makes the row fail.
  return [name = std::move(name)](const L& l) {
    std::string text = name(l);
    // Replaces each `from` in the name and resumes behind the inserted text. The marks are UTF-8
    // strings of one or more bytes and the two may differ in length, so the erased and inserted
    // lengths are taken from each separately.
    auto swap = [&text](std::string_view from, std::string_view to) {
      for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
      }
    };
    if (l.localeName == "ja") {
      // The name's own brackets are changed before the outer ones are added; the other way round,
      // the outer ones would be turned into double brackets too. A name A「B」 becomes 「A『B』」.
      swap("「", "『");
      swap("」", "』");
      return "「" + text + "」";
    }
    if (l.localeName == "ko") {
      // A straight quote is the same character at both ends, so one replacement covers opening and
      // closing: A"B" becomes "A'B'".
      swap("\"", "'");
      return "\"" + text + "\"";
    }
    // Taken for each entry other than "ja" and "ko", which in the facts means "zh". An entry with
    // another quoting style would need its own branch above, or its tips would be checked against
    // curly quotes.
    swap("“", "‘");
    swap("”", "’");
    return "“" + text + "”";
  };
}

using Relation = testing::TextRelation;

// One row of the table: for each entry named, `text` must stand in `relation` to `expected`. Both
// sides are functions of the catalogue and are evaluated only in the test, so a row can compare
// two messages of the same entry without naming it.
struct Fact {
  // A view that does not own its characters, so what it points to must outlive the table. The rows
  // here use string literals, which do.
  std::string_view entries;  // entry names the fact holds for, separated by blanks
  Text text;
  Relation relation;
  Text expected;  // the other text, the part, or for `matches` a regular expression
};

// Anchored at both ends, so a single digit anywhere in the text breaks it. Only 0 to 9 count as
// digits; a number written out as a word passes.
const std::string kNoDigit = "^[^0-9]*$";
// The character before the three stops must not be a stop itself, so exactly three are accepted:
// "abc..." matches, while "abc...." does not, because a fourth stop stands where another character
// is required.
const std::string kThreeFullStops = "[^.]\\.\\.\\.$";
// A Korean name followed by a space or by both forms of its particle, so any name reads right.
const std::string kKoreanParticleAfterName = "<app>( |은\\(는\\)|이\\(가\\)|을\\(를\\)|의 )";

// Checks the messages that insert the product's name, with a placeholder in its place. Each
// message gives two facts: the name occurs once in all three languages, and in Korean one of the
// accepted endings follows it. A new message with the name is covered by adding it to `keys`.
std::vector<Fact> appNameFacts() {
  using R = Relation;
  // The wrappers take the name as a parameter, so the placeholder is written in one place, in the
  // loop below, and the pattern kKoreanParticleAfterName has only that one spelling to agree with.
  const std::vector<std::function<std::string(const L&, std::string_view)>> keys = {
      [](const L& l, std::string_view a) { return l.scanScreenMacBody(a); },
      [](const L& l, std::string_view a) { return l.scanScreenApplePhotosLimited(a); },
      [](const L& l, std::string_view a) { return l.scanScreenMultiFolderDuplicateHint(a); },
      [](const L& l, std::string_view a) { return l.scanScreenLowerPriorityChipTooltip(a); },
      [](const L& l, std::string_view a) { return l.scanScreenReplayWelcomeTooltip(a); },
      [](const L& l, std::string_view a) { return l.scanScreenWelcomeAnimationLabel(a); },
      [](const L& l, std::string_view a) { return l.photoPrivacyBody(a); },
      [](const L& l, std::string_view a) { return l.photoPrivacyNextMac(a); },
      [](const L& l, std::string_view a) { return l.permissionCardTitle(a); },
      [](const L& l, std::string_view a) { return l.permissionCardStepMacFind(a); },
      [](const L& l, std::string_view a) { return l.coachMarkTrashBadgeMessage(a); },
      [](const L& l, std::string_view a) { return l.scopeTitle(a); },
      [](const L& l, std::string_view a) { return l.scanDatesSheetNoteCloud(a); },
  };
  std::vector<Fact> out;
  for (const auto& key : keys) {
    // `key` is captured by copy, since the facts are evaluated after this function has returned
    // and its `keys` are gone. A reference would dangle by then.
    const Text text = [key](const L& l) { return key(l, "<app>"); };
    out.push_back({"ja ko zh", text, R::occursOnce, fixed("<app>")});
    // The Korean particles 은/는, 이/가 and 을/를 depend on whether the word before ends in a consonant,
    // which is unknown for an inserted name. A text with only one of the two forms, such as
    // "<app>는", does not match.
    out.push_back({"ko", text, R::matches, fixed(kKoreanParticleAfterName)});
  }
  return out;
}

// Fixes how unfinished actions are written: one ellipsis character in Japanese and Chinese, three
// full stops in Korean. Each of the ten texts gives five facts, because a check of the ending
// alone would let a second or a mixed ellipsis through.
std::vector<Fact> ellipsisFacts() {
  using R = Relation;
  const std::vector<Text> texts = {
      [](const L& l) { return str(l.scanScreenAddFolderButton()); },
      [](const L& l) { return str(l.scanScreenAddAnotherFolderButton()); },
      [](const L& l) { return l.scanScreenPreparingSource("<source>"); },
      [](const L& l) { return str(l.scanScreenScanningFolders()); },
      [](const L& l) { return str(l.scanScreenAnalyzingPhotos()); },
      [](const L& l) { return str(l.scanScreenGrouping()); },
      [](const L& l) { return str(l.scanScreenWorking()); },
      [](const L& l) { return str(l.scanSummaryScreenDownloadingCloudFiles()); },
      [](const L& l) { return str(l.trashRestoreToFolderButton()); },
      [](const L& l) { return str(l.aboutScreenCheckingUpdates()); },
  };
  std::vector<Fact> out;
  for (const Text& text : texts) {
    // Together with the next fact this leaves a single ellipsis, at the very end. A doubled one,
    // "……", would pass here but fail the count.
    out.push_back({"ja zh", text, R::matches, fixed("…$")});
    out.push_back({"ja zh", text, R::occursOnce, fixed("…")});
    // Two stops are enough to find: "..." contains "..", so a text that spells an ellipsis with
    // full stops is caught wherever it stands.
    out.push_back({"ja zh", text, R::lacks, fixed("..")});
    // The pattern fixes the number of stops at the end, and the next fact rules out the single
    // ellipsis character elsewhere in the text, where the pattern does not look.
    out.push_back({"ko", text, R::matches, fixed(kThreeFullStops)});
    out.push_back({"ko", text, R::lacks, fixed("…")});
  }
  return out;
}

// Simplified Chinese overrides five messages; only the two the Chinese entry writes with
// traditional characters read differently, every other message is the Chinese one.
std::vector<Fact> simplifiedChineseFacts() {
  using R = Relation;
  // Keys whose "zh_Hans" text has to differ from the "zh" one. An override that changes the
  // wording of another message fails as `equals` until its key is added here, and a key listed
  // here fails as soon as both entries read alike.
  const std::set<std::string_view> differing = {"reviewScreenGroupingButton", "trashScreenRestored"};
  std::vector<Fact> out;
  // Runs over the whole message table rather than a list of keys, so a message added later is
  // compared without a change here.
  for (const l10n::MessageEntry& entry : l10n::messageTable()) {
    std::vector<l10n::MessageArgument> arguments;
    // Builds one argument per kind, a number for 'i' and a text otherwise. Both entries are
    // rendered with the same list, so a difference between them comes from the entry and not from
    // the arguments.
    for (char kind : entry.argumentKinds) {
      if (kind == 'i')
        arguments.emplace_back(std::int64_t{7});
      else
        arguments.emplace_back(std::string("<text>"));
    }
    // Copies the arguments, which end with this pass of the loop, but refers to the table's entry.
    // That entry must still exist when the test evaluates the fact, after this function has
    // returned.
    const Text text = [&entry, arguments](const L& l) { return entry.format(l, arguments); };
    // `inEntry` renders the same Text again from "zh", so both sides go through one formatter with
    // one set of arguments.
    out.push_back({"zh_Hans", text, differing.count(entry.key) ? R::differs : R::equals, inEntry("zh", text)});
  }
  return out;
}

// Collects the rows written by hand and appends the generated groups. The rows go by subject, and
// a message may have several: one row can fix its wording, another its relation to a second
// message, another its order of arguments. Languages that share a rule share a row, and one that
// departs from it gets its own.
std::vector<Fact> facts() {
  using R = Relation;
  // Placeholders in angle brackets let a pattern say "no other argument in between" as [^<]. In
  // "<drives>[^0-9]*4101[^<]*<size>" the count is the first number after the drives and the size
  // is the next argument. Counts are chosen to show grouping: 1234 has to appear as "1,234" in one
  // set of messages and as "1234" in another, and neither form contains the other. In
  // "120[^0-9]+3([^0-9]|$)" the last group keeps the 3 from being the start of a longer number
  // such as 30.
  std::vector<Fact> table = {
      // Link failures: Japanese and Korean name the address first, Chinese ends with it.
      {"ja ko", [](const L& l) { return l.commonCouldNotOpenLink("<url>"); }, R::matches, fixed("^<url>[^<]+$")},
      {"zh", [](const L& l) { return l.commonCouldNotOpenLink("<url>"); }, R::matches, fixed("^[^<]+<url>$")},
      // The reminder offer's dismiss button: fixed wordings, the "later" text in ja and ko.
      {"ja", [](const L& l) { return str(l.tidyReminderOfferNotNow()); }, R::equals, fixed("後で")},
      {"ko", [](const L& l) { return str(l.tidyReminderOfferNotNow()); }, R::equals, fixed("나중에")},
      {"ja ko", [](const L& l) { return str(l.tidyReminderOfferNotNow()); }, R::equals,
       [](const L& l) { return str(l.commonLater()); }},
      {"zh zh_Hans", [](const L& l) { return str(l.tidyReminderOfferNotNow()); }, R::equals, fixed("暂不")},
      // Diagnostics, about and updates.
      {"ja ko", [](const L& l) { return l.diagnosticsPromptCommitFailedTitle("<app>"); }, R::lacks, fixed("<app>")},
      {"zh", [](const L& l) { return l.diagnosticsPromptCommitFailedTitle("<app>"); }, R::occursOnce, fixed("<app>")},
      {"ja ko", [](const L& l) { return l.settingsDiagnosticsSavedSnackbar("<path>"); }, R::matches,
       fixed("^[^<]+<path>[^<]+$")},
      {"zh", [](const L& l) { return l.settingsDiagnosticsSavedSnackbar("<path>"); }, R::matches,
       fixed("[^<]+<path>$")},
      {"ja ko zh", [](const L& l) { return l.commonUpdateDialogMessage("<app>", "<version>"); }, R::matches,
       fixed("^<app> <version>[^<]+$")},
      {"ja", [](const L& l) { return l.aboutScreenVersionLabel("<version>"); }, R::equals,
       fixed("バージョン <version>")},
      {"ko", [](const L& l) { return l.aboutScreenVersionLabel("<version>"); }, R::equals, fixed("버전 <version>")},
      {"zh", [](const L& l) { return l.aboutScreenVersionLabel("<version>"); }, R::equals, fixed("版本 <version>")},
      // Sharing: the product before the address, the address last.
      {"ja ko zh", [](const L& l) { return l.shareAppMessage("<app>", "<url>"); }, R::matches,
       fixed("<app>[^<]+<url>$")},
      // The number-formatted counts group their digits; every other count stays plain digits.
      {"ja ko zh", [](const L& l) { return l.notificationScanFinishedBody(1234); }, R::contains, fixed("1,234")},
      {"ja ko zh", [](const L& l) { return l.scopePhotoCount(1234); }, R::contains, fixed("1,234")},
      {"ja ko zh", [](const L& l) { return l.coverageCloudNotScanned(1234); }, R::contains, fixed("1,234")},
      {"ja ko zh", [](const L& l) { return l.coverageEarlierMatches(20000); }, R::contains, fixed("20,000")},
      {"ja ko zh", [](const L& l) { return l.summaryFromEarlierScans(20000); }, R::contains, fixed("20,000")},
      {"ja ko zh", [](const L& l) { return l.sharePromptTitle(1234); }, R::contains, fixed("1234")},
      {"ja ko zh", [](const L& l) { return l.scanSummaryScreenPhotosCount(12345); }, R::contains, fixed("12345")},
      {"ja ko zh", [](const L& l) { return l.scanScreenAnalyzingProgress(1234, 20000); }, R::matches,
       fixed("1234 / 20000$")},
      // One plural form: a count of 1 reads as any other count and still shows its number.
      {"ja ko zh", [](const L& l) { return l.notificationScanFinishedBody(1); }, R::equals,
       withCount([](const L& l, std::int64_t n) { return l.notificationScanFinishedBody(n); }, 7, 1)},
      {"ja ko zh", [](const L& l) { return l.commitSnackbarAppTrash(1, "<app>"); }, R::equals,
       withCount([](const L& l, std::int64_t n) { return l.commitSnackbarAppTrash(n, "<app>"); }, 7, 1)},
      {"ja ko zh", [](const L& l) { return l.scanScreenScanLibraryButton(1); }, R::equals,
       withCount([](const L& l, std::int64_t n) { return l.scanScreenScanLibraryButton(n); }, 3, 1)},
      {"ja ko zh", [](const L& l) { return l.scanScreenCouldNotReadAnyPhotos(1); }, R::equals,
       withCount([](const L& l, std::int64_t n) { return l.scanScreenCouldNotReadAnyPhotos(n); }, 7, 1)},
      {"ja ko zh", [](const L& l) { return l.settingsResetKeptPhotosSnackbar(1); }, R::equals,
       withCount([](const L& l, std::int64_t n) { return l.settingsResetKeptPhotosSnackbar(n); }, 7, 1)},
      {"ja ko zh", [](const L& l) { return l.scanSummaryScreenFilesCouldNotBeRead(1); }, R::equals,
       withCount([](const L& l, std::int64_t n) { return l.scanSummaryScreenFilesCouldNotBeRead(n); }, 7, 1)},
      {"ja ko zh", [](const L& l) { return l.reviewScreenExactIdenticalBadge(1); }, R::equals,
       withCount([](const L& l, std::int64_t n) { return l.reviewScreenExactIdenticalBadge(n); }, 7, 1)},
      {"ja ko zh", [](const L& l) { return l.swipeReviewDoneKeptCount(1); }, R::equals,
       withCount([](const L& l, std::int64_t n) { return l.swipeReviewDoneKeptCount(n); }, 7, 1)},
      {"ja ko zh", [](const L& l) { return l.trashScreenEmptyTrashDialogBody(1); }, R::equals,
       withCount([](const L& l, std::int64_t n) { return l.trashScreenEmptyTrashDialogBody(n); }, 7, 1)},
      {"ja ko zh", [](const L& l) { return l.reviewScreenAcceptSuggestedKeeper(1); }, R::equals,
       [](const L& l) { return l.reviewScreenAcceptSuggestedKeeper(2); }},
      {"ja ko zh", [](const L& l) { return l.offDriveDeleteStep2Checkbox(1); }, R::equals,
       [](const L& l) { return l.offDriveDeleteStep2Checkbox(2); }},
      // The exact forms: =1 for the four scope counts, =0 for the pending deletes.
      {"ja ko zh", [](const L& l) { return l.scopePhotoCount(0); }, R::contains, fixed("0")},
      {"ja ko zh", [](const L& l) { return l.reviewScreenPendingDeleteSummary(0); }, R::matches, fixed(kNoDigit)},
      {"ja ko zh", [](const L& l) { return l.reviewScreenPendingDeleteSummary(1); }, R::contains, fixed("1")},
      // Korean marks group keepers without a count; Japanese and Chinese show it.
      {"ko", [](const L& l) { return l.reviewScreenGroupKeeperMarked(5); }, R::matches, fixed(kNoDigit)},
      {"ja zh", [](const L& l) { return l.reviewScreenGroupKeeperMarked(5); }, R::contains, fixed("5")},
      // Drive names come before the count in the five texts about photos on other drives.
      {"ja ko zh", [](const L& l) { return l.commitReviewScreenOffDriveNote(4101, "<drives>", "<size>", "<app>"); },
       R::matches, fixed("<drives>[^0-9]*4101[^<]*<size>[^<]*<app>")},
      {"ja ko zh",
       [](const L& l) { return l.offDriveNoRoomBody(4101, "<drives>", "<app>", "<size>", "<reserve>", "<free>"); },
       R::matches, fixed("<drives>[^0-9]*4101[^<]*<app>[^<]*<size>[^<]*<reserve>[^<]*<free>")},
      {"ja ko zh", [](const L& l) { return l.offDriveDeleteStep1Body(4101, "<size>", "<drives>"); }, R::matches,
       fixed("<drives>[^0-9]*4101[^<]*<size>")},
      {"ja ko zh", [](const L& l) { return l.offDriveSkipCopyBody(4101, "<size>", "<drives>", "<app>"); }, R::matches,
       fixed("<drives>[^0-9]*4101[^<]*<size>[^<]*<app>")},
      {"ja ko zh", [](const L& l) { return l.offDriveDeleteStep2Body(4101, "<size>", "<drives>", "<app>"); },
       R::matches, fixed("<drives>[^0-9]*4101[^<]*<size>[^<]*<app>")},
      // Settings: shared wordings; Korean alone names the strict blur preset differently.
      {"ja zh", [](const L& l) { return str(l.settingsStrictLabel()); }, R::equals,
       [](const L& l) { return str(l.settingsConservativeLabel()); }},
      {"ko", [](const L& l) { return str(l.settingsStrictLabel()); }, R::differs,
       [](const L& l) { return str(l.settingsConservativeLabel()); }},
      {"ja ko zh", [](const L& l) { return str(l.settingsAppearanceSystem()); }, R::equals,
       [](const L& l) { return str(l.settingsLanguageSystem()); }},
      {"ja ko zh", [](const L& l) { return str(l.settingsSectionReset()); }, R::equals,
       [](const L& l) { return str(l.commonReset()); }},
      {"ja ko zh", [](const L& l) { return str(l.settingsShowPreviouslyKeptTitle()); }, R::equals,
       [](const L& l) { return str(l.scanSummaryScreenReviewKeptButton()); }},
      {"ja ko zh", [](const L& l) { return str(l.settingsLanguageJapanese()); }, R::equals,
       inEntry("en", [](const L& l) { return str(l.settingsLanguageJapanese()); })},
      {"ja ko zh", [](const L& l) { return str(l.settingsLanguageKorean()); }, R::equals,
       inEntry("en", [](const L& l) { return str(l.settingsLanguageKorean()); })},
      {"ja ko zh", [](const L& l) { return str(l.settingsLanguageChineseSimplified()); }, R::equals,
       inEntry("en", [](const L& l) { return str(l.settingsLanguageChineseSimplified()); })},
      {"ja ko zh", [](const L& l) { return str(l.settingsLanguageGerman()); }, R::equals,
       inEntry("en", [](const L& l) { return str(l.settingsLanguageGerman()); })},
      // Failed reads: the photos in the scope come before the failed ones.
      {"ja ko zh", [](const L& l) { return l.scanScreenSomePhotosCouldNotBeRead(3, 120); }, R::matches,
       fixed("120[^0-9]+3([^0-9]|$)")},
      // Scan tips quote the settings and buttons exactly as those show them.
      {"ja ko zh", [](const L& l) { return str(l.scanTipRawJpgPairs()); }, R::contains,
       quotedAsTip([](const L& l) { return str(l.settingsRawJpgPairsLabel()); })},
      {"ja ko zh", [](const L& l) { return str(l.scanTipKeepCountPerSize()); }, R::contains,
       quotedAsTip([](const L& l) { return str(l.settingsKeepCountTitle()); })},
      {"ja ko zh", [](const L& l) { return str(l.scanTipBurstsTab()); }, R::contains,
       quotedAsTip([](const L& l) { return str(l.settingsBurstsTabTitle()); })},
      {"ja ko zh", [](const L& l) { return str(l.scanTipHideEverythingElseTab()); }, R::contains,
       quotedAsTip([](const L& l) { return str(l.settingsHideEverythingElseTabTitle()); })},
      {"ja ko zh", [](const L& l) { return str(l.settingsHideEverythingElseTabTitle()); }, R::contains,
       quotedAsTip([](const L& l) { return str(l.scanSummaryScreenEverythingElseLabel()); })},
      {"ja ko zh", [](const L& l) { return str(l.scanTipShowPreviouslyKept()); }, R::contains,
       quotedAsTip([](const L& l) { return str(l.settingsShowPreviouslyKeptTitle()); })},
      {"ja ko zh", [](const L& l) { return str(l.scanTipIncludeSubfolders()); }, R::contains,
       quotedAsTip([](const L& l) { return str(l.settingsIncludeSubfoldersTitle()); })},
      {"ja ko zh", [](const L& l) { return str(l.scanTipCompareAcrossFolders()); }, R::contains,
       quotedAsTip([](const L& l) { return str(l.settingsCompareAcrossFoldersTitle()); })},
      {"ja ko zh", [](const L& l) { return str(l.scanTipAutoEmptyTrash()); }, R::contains,
       quotedAsTip([](const L& l) { return str(l.settingsAutoEmptyTrashLabel()); })},
      {"ja ko zh", [](const L& l) { return str(l.scanTipReplayTour()); }, R::contains,
       quotedAsTip([](const L& l) { return str(l.settingsReplayTourTitle()); })},
      {"ja ko zh", [](const L& l) { return str(l.scanTipResetKeptPhotos()); }, R::contains,
       quotedAsTip([](const L& l) { return str(l.settingsResetKeptPhotosTitle()); })},
      {"ja ko zh", [](const L& l) { return str(l.scanTipKeepOnlyThis()); }, R::contains,
       quotedAsTip([](const L& l) { return str(l.swipeReviewKeepOnlyThis()); })},
      {"ja ko zh", [](const L& l) { return str(l.scanTipFileTypes()); }, R::contains,
       [](const L& l) { return str(l.commonSettings()) + " > " + str(l.settingsFileTypesLabel()); }},
      {"ja ko zh", [](const L& l) { return str(l.scanTipAppearance()); }, R::contains,
       [](const L& l) { return str(l.commonSettings()) + " > " + str(l.settingsSectionAppearance()); }},
      {"ja ko zh", [](const L& l) { return str(l.scanTipReplayTour()); }, R::contains,
       [](const L& l) { return str(l.commonSettings()) + " > " + str(l.settingsSectionReset()); }},
      {"ja ko zh", [](const L& l) { return str(l.scanTipDeleteNotInstant()); }, R::contains,
       [](const L& l) { return str(l.reviewScreenReviewAndCommitButton()); }},
      {"ja ko zh", [](const L& l) { return str(l.scanTipRawFormats()); }, R::matches,
       fixed("NEF(、|, )CR2(、|, )CR3(、|, )ARW(、|, )DNG(、|, )RW2(、|, )ORF(、|, )PEF(、|, | 和 )RAF")},
      // Scope and dates: "online only" first with the count after it; years with the word for year.
      {"ja zh", [](const L& l) { return l.scopeInCloud("<count>", "<size>"); }, R::matches,
       fixed("^(オンラインのみ|仅在线存储)[^<]*<count>[^<]*（<size>）$")},
      {"ko", [](const L& l) { return l.scopeInCloud("<count>", "<size>"); }, R::matches,
       fixed("^온라인에만[^<]*<count>[^<]*<size>")},
      {"zh", [](const L& l) { return l.scopeSelectedDetail("<photos>", "<size>"); }, R::matches,
       fixed("^<photos>，[^<]+<size>$")},
      {"ko", [](const L& l) { return l.scopeTitle("<app>"); }, R::contains, fixed("<app>이(가)")},
      {"ko", [](const L& l) { return l.scanDatesSheetNoteCloud("<app>"); }, R::contains, fixed("<app>이(가)")},
      {"ja ko", [](const L& l) { return l.scopeScanYear("2023"); }, R::matches, fixed("^2023")},
      {"ja ko zh", [](const L& l) { return l.coverageYear("2023"); }, R::matches, fixed("2023 ?(年|년)")},
      {"ja ko zh", [](const L& l) { return l.coverageScannedOnDevice("mac", "<count>"); }, R::matches,
       fixed("<count> ?(枚|장|张)")},
      {"ja ko zh", [](const L& l) { return l.coverageScannedOnDevice("mac", "<count>"); }, R::matches,
       fixed("(コンピュータ|컴퓨터|电脑)")},
      {"ja ko zh", [](const L& l) { return l.scopeOnDevice("watch", "5"); }, R::equals,
       [](const L& l) { return l.scopeOnDevice("other", "5"); }},
      {"ja ko zh", [](const L& l) { return l.scopeCloudNote("com.example.ipad"); }, R::equals,
       [](const L& l) { return l.scopeCloudNote("ipad"); }},
      // Scan summary: the ring's full-width slash, the summary's parentheses and time phrase.
      {"ja", [](const L& l) { return l.scanSummaryScreenOfScanned("<size>"); }, R::matches, fixed("^／[^<]*<size>")},
      {"zh", [](const L& l) { return l.scanSummaryScreenOfScanned("<size>"); }, R::matches, fixed("^／[^<]*<size>$")},
      {"ja", [](const L& l) { return l.scanSummaryScreenScannedSummary(12, "<size>", "<time>"); }, R::matches,
       fixed("^[^<]*12[^<]*（<size>[^<]*<time>）$")},
      {"ja", [](const L& l) { return l.scanSummaryScreenScannedSummary(12, "<size>", "<time>"); }, R::occursOnce,
       fixed("（")},
      {"ko", [](const L& l) { return l.scanSummaryScreenScannedSummary(12, "<size>", "<time>"); }, R::matches,
       fixed("12[^<]*<size>[^<]*소요 시간 <time>$")},
      {"zh", [](const L& l) { return l.scanSummaryScreenScannedSummary(12, "<size>", "<time>"); }, R::matches,
       fixed("12[^<]*<size>[^<]*<time>$")},
      {"ja ko zh", [](const L& l) { return str(l.scanSummaryScreenHeifExtensionLink()); }, R::matches, fixed("^1\\. ")},
      {"ja ko zh", [](const L& l) { return str(l.scanSummaryScreenHevcExtensionLink()); }, R::matches, fixed("^2\\. ")},
      // Grid review: traditional characters in the Chinese grouping button, simplified ones
      // in the Simplified Chinese entry; the tab value label and the undo parts.
      {"zh", [](const L& l) { return l.reviewScreenGroupingButton("<level>", 4); }, R::contains, fixed("分組")},
      {"zh_Hans", [](const L& l) { return l.reviewScreenGroupingButton("<level>", 4); }, R::contains, fixed("分组")},
      {"zh", [](const L& l) { return l.reviewScreenGroupingButton("<level>", 4); }, R::lacks, fixed("组")},
      {"zh_Hans", [](const L& l) { return l.reviewScreenGroupingButton("<level>", 4); }, R::lacks, fixed("組")},
      {"zh", [](const L& l) { return str(l.trashScreenRestored()); }, R::contains, fixed("恢復")},
      {"zh_Hans", [](const L& l) { return str(l.trashScreenRestored()); }, R::contains, fixed("恢复")},
      {"zh", [](const L& l) { return l.reviewScreenSimilarTabValueLabel("<groups>", "<photos>"); }, R::equals,
       fixed("<groups> · <photos>")},
      {"ko", [](const L& l) { return l.reviewScreenSimilarTabValueLabel("<groups>", "<photos>"); }, R::matches,
       fixed("^<groups> · [^<]+<photos>$")},
      {"ja ko zh", [](const L& l) { return l.reviewScreenAcceptAllUndoMessage("<keeps>", "<deletes>"); }, R::matches,
       fixed("<keeps>[^<]+<deletes>")},
      {"ja ko zh", [](const L& l) { return l.reviewScreenGroupHeader(3, 12); }, R::matches, fixed("3[^0-9]+12")},
      {"ja ko zh", [](const L& l) { return l.reviewBurstGroupHeader(3, 12); }, R::matches, fixed("3[^0-9]+12")},
      {"ja ko zh", [](const L& l) { return l.reviewScreenExactGroupHeader(3, 12); }, R::matches, fixed("3[^0-9]+12")},
      // Swipe review, viewer and sensitivity tile.
      {"ja ko zh", [](const L& l) { return str(l.photoViewerIso()); }, R::equals, fixed("ISO")},
      {"ja ko zh", [](const L& l) { return l.swipeReviewProgress(2, 9); }, R::matches, fixed("^2 / 9$")},
      {"ja ko zh", [](const L& l) { return l.swipeReviewGroupPosition(2, 9); }, R::matches, fixed("2[^0-9]+9")},
      {"ja ko zh", [](const L& l) { return l.sensitivityTileOutsideRecommendedRange("<low>", "<high>"); }, R::contains,
       fixed("<low>-<high>")},
      // Trash screen: " · " and the size after the count; the drive named before the product.
      {"ja ko zh", [](const L& l) { return l.trashScreenItemCountSummary(1, "<size>"); }, R::matches,
       fixed("^1[^0-9<]* · <size>$")},
      {"ja ko zh", [](const L& l) { return l.trashRestoreDriveDifferentBody("<drive>", "<app>"); }, R::matches,
       fixed("<drive>[^<]+<app>[^<]+$")},
  };
  // The generated facts come after the hand-written rows, so the row number in a failure counts
  // from zero through the table above first, then the product's name, the ellipsis and the
  // Simplified Chinese facts in that order.
  for (auto more : {appNameFacts(), ellipsisFacts(), simplifiedChineseFacts()}) {
    table.insert(table.end(), more.begin(), more.end());
  }
  return table;
}

// Evaluates each row in each entry it names. The table is built once and its functions are called
// here, with the catalogue of the entry whose turn it is.
TEST(LocaleNotesJaKoZh, EveryEntryKeepsTheFactsItsTextsMustKeep) {
  const std::vector<Fact> table = facts();
  for (std::size_t row = 0; row < table.size(); ++row) {
    const Fact& fact = table[row];
    // Reading words from a stream splits the names at blanks, so "ja ko zh" gives three passes. An
    // empty list would give none, and the row would then check nothing.
    std::istringstream entries{std::string(fact.entries)};
    for (std::string entry; entries >> entry;) {
      const L& catalogue = catalogueOf(entry);
      // Makes sure the lookup returned the entry asked for and not a neighbour it might fall back
      // to: with "zh" in place of "zh_Hans", most of the comparisons between the two would pass
      // without testing anything. `quotedAsTip` also picks its marks by localeName. Being an
      // ASSERT, it ends the test, as facts checked against the wrong entry would mean little.
      ASSERT_EQ(catalogue.localeName, entry);
      const std::string text = fact.text(catalogue);
      // Evaluated with the same catalogue as `text`, so a row that compares two messages stays
      // within one entry unless it uses `inEntry`.
      const std::string expected = fact.expected(catalogue);
      // Adds the row, the entry and the rendered text to failures reported in this pass. The rows
      // carry no name, so the row number is the way back to the table.
      SCOPED_TRACE("row " + std::to_string(row) + ", " + entry + ": " + text);
      // EXPECT and not ASSERT, so one run lists each fact that fails. For `matches` the printed
      // expectation is the pattern itself; for the other relations it is the text or part compared
      // with.
      EXPECT_TRUE(testing::textHolds(text, fact.relation, expected))
          << "expected the text " << testing::relationName(fact.relation) << " " << expected;
    }
  }
}

}  // namespace ja_ko_zh_notes
}  // namespace tovrin
