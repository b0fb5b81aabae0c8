// What the Spanish, Portuguese, Brazilian Portuguese and Russian texts must keep beyond what the
// generator checks: where arguments stand, texts that equal other keys, the ellipsis style,
// which plural form a count takes, number formats, and the exact set of Brazilian overrides.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "l10n/app_localizations.h"
#include "l10n/locale.h"
#include "l10n/lookup.h"
#include "l10n/message_table.h"

namespace tovrin {
// Named, not anonymous: the three locale-notes files are compiled in one batch.
namespace es_pt_ru_notes {

using l10n::MessageArgument;
using Args = std::vector<MessageArgument>;

// One message of one locale entry. Without `args`, every number is 2 and every text "<tN>".
struct Text {
  // Name of the catalogue entry in the form `catalogue()` passes to l10n::parseLocale: the tables
  // here use "es", "pt", "pt_BR" and "ru". Each Text carries its own locale, so one note can set a
  // Brazilian text against the Portuguese one.
  std::string locale;
  // Must equal the key of a message table entry letter for letter. `format()` throws when no entry
  // has it, so a renamed or removed message makes the test fail instead of dropping out of the
  // checks unnoticed.
  std::string key;
  // An absent value and an empty list differ: std::nullopt makes `format()` invent arguments from
  // the message's argument kinds, while an empty list is passed on as it is, with no arguments.
  // Explicit arguments must follow the order of the message's parameters, because they reach it by
  // position and not by name.
  std::optional<Args> args = std::nullopt;
};

// `holds()` has one case per enumerator, so a new relation needs a case there as well. Without
// one, control falls through to the final `return false` and notes using the new relation fail.
enum class Relation { is, isNot, startsWith, endsWith, contains, containsOnce, precedes, quotes };

// `text` stands in `relation` to `other`: a literal, or the text of another message. For
// `precedes`, the literal `other` must occur before `later`; `quotes` wants `other` inside
// straight double quotes.
struct Note {
  Text text;
  Relation relation;
  // A string is compared as written, while a Text is first rendered through `format()` in its own
  // locale. A plain literal in the tables picks the string alternative, because Text is an
  // aggregate and does not convert from a literal. Naming a second message therefore takes an
  // explicit `Text{...}`.
  std::variant<std::string, Text> other;
  // Read for `precedes` alone; the other relations ignore it. Left empty in a `precedes` note, it
  // would be found right behind `other`, and the note would check no more than that `other`
  // occurs.
  std::string later = {};
};

// Loads a catalogue on first use and keeps it for the rest of the process, so the many notes for
// one locale share a single object. The returned reference stays valid when further locales are
// added: the map owns each catalogue through a unique_ptr, and inserting into a std::map does not
// move its other elements.
const AppLocalizations& catalogue(const std::string& locale) {
  static std::map<std::string, std::unique_ptr<AppLocalizations>> loaded;
  // operator[] creates an empty pointer for a locale not seen before, and the next line fills it
  // through this reference. If the lookup throws, the pointer stays empty and the next call tries
  // again.
  auto& entry = loaded[locale];
  if (!entry) entry = lookupAppLocalizations(l10n::parseLocale(locale));
  return *entry;
}

// Renders one message by finding its table entry by key, choosing the arguments and calling the
// entry's own formatter with the locale's catalogue. Going through the message table lets notes
// name messages as strings, and the same path serves both sides of a note that compares two
// messages.
std::string format(const Text& text) {
  const auto table = l10n::messageTable();
  const auto entry = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.key == text.key; });
  // Thrown rather than returned as an empty text, because an empty text could satisfy a relation
  // such as `isNot` and hide a misspelt key. The exception leaves the test body, so the notes
  // after the bad one are not checked in that run.
  if (entry == table.end()) throw std::invalid_argument("no message " + text.key);
  Args args;
  if (text.args) {
    args = *text.args;
  } else {
    // Fills in one argument per declared kind, so the count and the types fit the message. The
    // number in a text placeholder is its position from one, counting numeric arguments too: for a
    // numeric kind followed by a text kind the arguments are 2 and "<t2>". Distinct placeholders
    // make two swapped text arguments show up when two messages are compared.
    for (std::size_t i = 0; i < entry->argumentKinds.size(); ++i) {
      if (entry->argumentKinds[i] == 'i') {
        args.emplace_back(std::int64_t{2});
      } else {
        args.emplace_back("<t" + std::to_string(i + 1) + ">");
      }
    }
  }
  return entry->format(catalogue(text.locale), args);
}

// Counts occurrences that do not overlap, as each search resumes behind the piece just found: "aa"
// occurs twice in "aaaa", not three times. `piece` must not be empty, since an empty piece is
// found again at the same place and the loop would not move on.
std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
  return count;
}

// Decides one note on texts that are already rendered. Comparison is by bytes, so case, kind of
// space and kind of quote all count: a no-break space in the text does not equal an ordinary one
// in the expected wording. The switch has no default, which lets compilers warn about an
// enumerator without a case.
bool holds(const std::string& text, Relation relation, const std::string& other, const std::string& later) {
  switch (relation) {
    case Relation::is:
      return text == other;
    case Relation::isNot:
      return text != other;
    case Relation::startsWith:
      return text.starts_with(other);
    case Relation::endsWith:
      return text.ends_with(other);
    case Relation::contains:
      return text.find(other) != std::string::npos;
    case Relation::containsOnce:
      // Exactly one, so a missing piece fails as much as a repeated one. For the Portuguese trash
      // phrase the piece is "do Tovrin", which fixes the article along with the name; a second
      // "Tovrin" without "do" would not be counted.
      return occurrences(text, other) == 1;
    case Relation::quotes:
      // The quotes must touch the text on both sides. A tip that quotes only part of a control's
      // name, or adds a word inside the quotes, does not pass.
      return text.find('"' + other + '"') != std::string::npos;
    case Relation::precedes: {
      const auto first = text.find(other);
      // The search for `later` starts behind the first occurrence of `other`, so the two cannot
      // overlap. With "3" and "120", a text holding 3 and then 120 passes; in one that holds 120
      // and then 3, the search begins after the 3, finds no 120 and fails.
      return first != std::string::npos && text.find(later, first + other.size()) != std::string::npos;
    }
  }
  // Reached only by a value outside the enumerators above, since each of their cases returns.
  return false;
}

// The messages the Brazilian entry overrides; every other message is the Portuguese one.
const std::vector<std::string> kPtBrOverrides = {"notificationChannelRemindersDescription",
                                                 "notificationScanFinishedBody",
                                                 "notificationTidyBody",
                                                 "tidyReminderOfferBody",
                                                 "trashRestoreCardMissingBodyUnknown",
                                                 "trashRestoreCardMissingBody",
                                                 "trashRestoreCardMissingTitle",
                                                 "sharePromptBody",
                                                 "sharePromptTitle",
                                                 "settingsShareAppSubtitle",
                                                 "settingsSectionShareAndRate",
                                                 "shareAppSubject",
                                                 "shareAppMessage",
                                                 "swipeReviewViewing",
                                                 "reviewScreenExactSummary",
                                                 "diagnosticsPromptUncleanMessage",
                                                 "diagnosticsPromptCommitFailedMessage",
                                                 "diagnosticsPromptCommitFailedTitle",
                                                 "reviewScreenAcceptAllEverywhereLabel",
                                                 "reviewScreenAcceptAllDialogIntro",
                                                 "reviewScreenSortSpaceSavings",
                                                 "settingsDiagnosticsClearSubtitle",
                                                 "settingsDiagnosticsEmailCopiedSnackbar",
                                                 "settingsDiagnosticsEmailSubtitleMobile",
                                                 "settingsDiagnosticsEmailSubtitle",
                                                 "settingsDiagnosticsEmailTitle",
                                                 "settingsDiagnosticsShareBody",
                                                 "settingsDiagnosticsShareSubtitle",
                                                 "settingsDiagnosticsShareTitle",
                                                 "settingsDiagnosticsSavedSnackbar",
                                                 "settingsDiagnosticsSaveButton",
                                                 "settingsDiagnosticsSaveSubtitle",
                                                 "settingsDiagnosticsExplanation",
                                                 "aboutScreenUpdatesManagedByGooglePlay",
                                                 "aboutScreenUpdatesManagedByStore",
                                                 "aboutScreenVersionLabel",
                                                 "commitReviewScreenSyncedNoteGeneric",
                                                 "commitReviewScreenSyncedNote",
                                                 "trashScreenRestored",
                                                 "coachMarkAcceptAllSuggestionsMessage",
                                                 "coachMarkOpenPhotoFullscreenMessage",
                                                 "coachMarkOpenPhotoFullscreenTitle",
                                                 "settingsDiagnosticsSaveTitle",
                                                 "commonUpdateDialogMessage",
                                                 "commonShareApp",
                                                 "commonCouldNotOpenLink"};

// Overrides whose Brazilian text is, by design, the Portuguese one.
const std::vector<std::string> kPtBrSameAsPt = {"aboutScreenVersionLabel", "commonUpdateDialogMessage",
                                                "commonCouldNotOpenLink"};

// Turns the list of overrides into one note per key, setting the Brazilian text against the
// Portuguese one. Neither side gives arguments, so `format()` fills in the same ones for both and
// a difference can come only from wording or number format. An override that ends up equal to the
// Portuguese text fails unless its key is also in kPtBrSameAsPt.
std::vector<Note> ptBrOverrideNotes() {
  std::vector<Note> notes;
  for (const std::string& key : kPtBrOverrides) {
    // kPtBrSameAsPt only changes the relation for keys that kPtBrOverrides holds too. A key added
    // to it alone produces no note.
    const bool same = std::find(kPtBrSameAsPt.begin(), kPtBrSameAsPt.end(), key) != kPtBrSameAsPt.end();
    notes.push_back({{"pt_BR", key}, same ? Relation::is : Relation::isNot, Text{"pt", key}});
  }
  return notes;
}

// A tip that names a setting or button quotes that control's own text, so renaming the
// control cannot leave the tip behind.
std::vector<Note> tipQuoteNotes() {
  // Each pair holds the tip first and the control it quotes second. The control's text is looked
  // for unchanged, inner quotes included, so a tip that alters them does not belong here.
  // scanTipHideEverythingElseTab is such a case: `notes()` checks its Portuguese text against a
  // literal with single quotes inside the double ones.
  const std::pair<const char*, const char*> tips[] = {
      {"scanTipRawJpgPairs", "settingsRawJpgPairsLabel"},
      {"scanTipKeepCountPerSize", "settingsKeepCountTitle"},
      {"scanTipBurstsTab", "settingsBurstsTabTitle"},
      {"scanTipShowPreviouslyKept", "settingsShowPreviouslyKeptTitle"},
      {"scanTipIncludeSubfolders", "settingsIncludeSubfoldersTitle"},
      {"scanTipCompareAcrossFolders", "settingsCompareAcrossFoldersTitle"},
      {"scanTipAutoEmptyTrash", "settingsAutoEmptyTrashLabel"},
      {"scanTipReplayTour", "settingsReplayTourTitle"},
      {"scanTipResetKeptPhotos", "settingsResetKeptPhotosTitle"},
      {"scanTipKeepOnlyThis", "swipeReviewKeepOnlyThis"},
  };
  std::vector<Note> notes;
  // The ten pairs are repeated for three entries, which gives thirty notes. The Brazilian entry is
  // not among them, so a Brazilian override of one of these tips or controls would need notes of
  // its own.
  for (const char* locale : {"es", "pt", "ru"}) {
    for (const auto& [tip, control] : tips) notes.push_back({{locale, tip}, Relation::quotes, Text{locale, control}});
  }
  return notes;
}

// Arguments of a message that takes a single count. The braces build a list with that count as its
// one element, not a list of `count` elements, so n(0) passes the number zero and not an empty
// list. The std::int64_t parameter gives a plain literal such as 21 the number type the messages
// are called with.
Args n(std::int64_t count) { return {count}; }

// Puts the hand-written notes first and appends the two generated groups. The order does not
// affect the result, because each note is checked by itself and a failure names its locale and
// key.
std::vector<Note> notes() {
  using R = Relation;
  // The Russian entry separates groups of digits with a no-break space, which looks like an
  // ordinary space in an editor. Naming it keeps the difference visible: 1234 must come out as
  // "1", this character and "234", and a text with an ordinary space there fails.
  const std::string nbsp = "\u00a0";
  // Counts are picked to land on different plural forms. Russian goes by the last digits: 21 takes
  // the form for one, 22 the form for few, 25 and also 11 the form for many. A form for exactly 1
  // is something else: the library button drops the number at 1 but shows it at 21. Portuguese
  // puts 0 with the singular, hence "0 foto mantida", unless a message has a form for exactly 1
  // instead, as the scope count does with "0 fotos".
  std::vector<Note> all = {
      // The link's address ends the text; a version follows the product's name and the word
      // for "version".
      {{"es", "commonCouldNotOpenLink", Args{"https://x"}}, R::is, "No se pudo abrir https://x"},
      {{"pt", "commonCouldNotOpenLink", Args{"https://x"}}, R::is, "Não foi possível abrir https://x"},
      {{"ru", "commonCouldNotOpenLink", Args{"https://x"}}, R::is, "Не удалось открыть https://x"},
      {{"es", "commonUpdateDialogMessage", Args{"Tovrin", "2.1"}}, R::is, "Tovrin 2.1 ya está disponible."},
      {{"pt", "commonUpdateDialogMessage", Args{"Tovrin", "2.1"}}, R::is, "O Tovrin 2.1 está disponível."},
      {{"ru", "commonUpdateDialogMessage", Args{"Tovrin", "2.1"}}, R::precedes, "Tovrin", "2.1"},
      {{"es", "aboutScreenVersionLabel", Args{"2.1 (7)"}}, R::is, "Versión 2.1 (7)"},
      {{"pt", "aboutScreenVersionLabel", Args{"2.1 (7)"}}, R::is, "Versão 2.1 (7)"},
      {{"ru", "aboutScreenVersionLabel", Args{"2.1 (7)"}}, R::is, "Версия 2.1 (7)"},
      // The saved report's path ends the snackbar; the product is named in the commit failure.
      {{"es", "settingsDiagnosticsSavedSnackbar", Args{"/tmp/r.txt"}}, R::endsWith, " /tmp/r.txt"},
      {{"pt", "settingsDiagnosticsSavedSnackbar", Args{"/tmp/r.txt"}}, R::endsWith, " /tmp/r.txt"},
      {{"pt_BR", "settingsDiagnosticsSavedSnackbar", Args{"/tmp/r.txt"}}, R::endsWith, " /tmp/r.txt"},
      {{"ru", "settingsDiagnosticsSavedSnackbar", Args{"/tmp/r.txt"}}, R::endsWith, " /tmp/r.txt"},
      {{"es", "diagnosticsPromptCommitFailedTitle", Args{"Tovrin"}}, R::contains, "Tovrin"},
      {{"ru", "diagnosticsPromptCommitFailedTitle", Args{"Tovrin"}}, R::contains, "Tovrin"},
      // The shared message names the product before the address, which ends it.
      {{"es", "shareAppMessage", Args{"Tovrin", "https://t"}}, R::precedes, "Tovrin", "https://t"},
      {{"pt_BR", "shareAppMessage", Args{"Tovrin", "https://t"}}, R::endsWith, ": https://t"},
      {{"ru", "shareAppMessage", Args{"Tovrin", "https://t"}}, R::endsWith, ": https://t"},
      // Texts given for every locale, and texts that read as another key's.
      {{"es", "tidyReminderOfferNotNow"}, R::is, "Ahora no"},
      {{"pt", "tidyReminderOfferNotNow"}, R::is, "Agora não"},
      {{"pt_BR", "tidyReminderOfferNotNow"}, R::is, "Agora não"},
      {{"ru", "tidyReminderOfferNotNow"}, R::is, "Не сейчас"},
      {{"es", "settingsStrictLabel"}, R::is, Text{"es", "settingsConservativeLabel"}},
      {{"pt", "settingsStrictLabel"}, R::is, Text{"pt", "settingsConservativeLabel"}},
      {{"ru", "settingsStrictLabel"}, R::is, Text{"ru", "settingsConservativeLabel"}},
      {{"es", "settingsAppearanceSystem"}, R::is, Text{"es", "settingsLanguageSystem"}},
      {{"pt", "settingsAppearanceSystem"}, R::is, Text{"pt", "settingsLanguageSystem"}},
      {{"es", "settingsSectionReset"}, R::is, Text{"es", "commonReset"}},
      {{"pt", "settingsSectionReset"}, R::is, Text{"pt", "commonReset"}},
      {{"es", "settingsShowPreviouslyKeptTitle"}, R::is, Text{"es", "scanSummaryScreenReviewKeptButton"}},
      {{"pt", "settingsShowPreviouslyKeptTitle"}, R::is, Text{"pt", "scanSummaryScreenReviewKeptButton"}},
      // Russian words these as a noun or a statement where the other key is a verb or a command.
      {{"ru", "settingsAppearanceSystem"}, R::isNot, Text{"ru", "settingsLanguageSystem"}},
      {{"ru", "settingsSectionReset"}, R::isNot, Text{"ru", "commonReset"}},
      {{"ru", "settingsShowPreviouslyKeptTitle"}, R::isNot, Text{"ru", "scanSummaryScreenReviewKeptButton"}},
      {{"es", "settingsLanguageRussian"}, R::is, "Русский"},
      {{"ru", "settingsLanguageSpanish"}, R::is, "Español"},
      {{"pt", "settingsLanguagePortugueseBrazilian"}, R::is, "Português (Brasil)"},
      {{"ru", "settingsLanguageChineseSimplified"}, R::is, "简体中文"},
      // The home screen's progress and button texts end with three full stops.
      {{"es", "scanScreenAddFolderButton"}, R::endsWith, "..."},
      {{"pt", "scanScreenAnalyzingPhotos"}, R::endsWith, "..."},
      {{"ru", "scanScreenScanningFolders"}, R::endsWith, "..."},
      {{"ru", "scanScreenPreparingSource", Args{"медиатека"}}, R::endsWith, "медиатека..."},
      {{"es", "scanScreenGrouping"}, R::endsWith, "..."},
      // Counts formatted with the entry's number format, and the exactly-one forms.
      {{"es", "scopePhotoCount", n(12345)}, R::is, "12.345 fotos"},
      {{"pt", "scopePhotoCount", n(1234)}, R::is, "1.234 fotos"},
      {{"pt", "scopePhotoCount", n(0)}, R::is, "0 fotos"},
      {{"ru", "scopePhotoCount", n(1234)}, R::is, "1" + nbsp + "234 фото"},
      {{"ru", "scopePhotoCount", n(21)}, R::is, "21 фото"},
      {{"ru", "notificationScanFinishedBody", n(21)}, R::is, "Отсканировано фото: 21. Результаты готовы к просмотру."},
      {{"ru", "notificationScanFinishedBody", n(12345)}, R::startsWith, "Отсканировано фото: 12" + nbsp + "345."},
      {{"es", "summaryFromEarlierScans", n(1)}, R::is, "1 de escaneos anteriores"},
      {{"pt", "coverageEarlierMatches", n(0)}, R::contains, " 0 cópias "},
      {{"ru", "coverageCloudNotScanned", n(21)}, R::endsWith, ": 21."},
      // Counts of the other messages are plain digits.
      {{"ru", "sharePromptTitle", n(1234)}, R::is, "Вы только что удалили фото: 1234."},
      {{"pt", "scanScreenAnalyzingProgress", Args{std::int64_t{1234}, std::int64_t{20000}}},
       R::is,
       "A analisar fotos: 1234 / 20000"},
      {{"es", "scanSummaryScreenPhotosCount", n(12345)}, R::is, "12345 fotos"},
      // Which plural form a count takes.
      {{"es", "scanScreenScanLibraryButton", n(1)}, R::is, "Escanear biblioteca"},
      {{"pt", "scanScreenScanLibraryButton", n(3)}, R::is, "Analisar 3 bibliotecas"},
      {{"ru", "scanScreenScanLibraryButton", n(1)}, R::is, "Сканировать библиотеку"},
      {{"ru", "scanScreenScanLibraryButton", n(21)}, R::is, "Сканировать 21 библиотеку"},
      {{"ru", "scanScreenScanLibraryButton", n(3)}, R::is, "Сканировать 3 библиотеки"},
      {{"ru", "scanScreenScanLibraryButton", n(5)}, R::is, "Сканировать 5 библиотек"},
      {{"ru", "scanSummaryScreenFilesCouldNotBeRead", n(21)}, R::is, "Не прочитан файл: 21"},
      {{"ru", "scanSummaryScreenFilesCouldNotBeRead", n(22)}, R::is, "Не прочитаны файлы: 22"},
      {{"ru", "scanSummaryScreenFilesCouldNotBeRead", n(25)}, R::is, "Не прочитано файлов: 25"},
      {{"ru", "settingsDaysCount", n(1)}, R::is, "1 день"},
      {{"ru", "settingsDaysCount", n(2)}, R::is, "2 дня"},
      {{"ru", "settingsDaysCount", n(11)}, R::is, "11 дней"},
      {{"ru", "scanSummaryScreenGroupsCount", n(22)}, R::is, "22 группы"},
      {{"ru", "scanSummaryScreenScannedSummary", Args{std::int64_t{5}, "3 MB", "0:07"}},
       R::is,
       "Отсканировано фото: 5 (3 MB) за 0:07"},
      {{"pt", "settingsResetKeptPhotosSnackbar", n(0)}, R::is, "0 foto mantida foi reposta."},
      {{"pt", "settingsResetKeptPhotosSnackbar", n(4)}, R::startsWith, "4 "},
      {{"ru", "settingsResetKeptPhotosSnackbar", n(22)}, R::endsWith, " 22."},
      {{"es", "reviewScreenPendingDeleteSummary", n(0)}, R::is, "Nada pendiente de eliminar"},
      {{"pt", "reviewScreenPendingDeleteSummary", n(0)}, R::is, "Nenhuma eliminação pendente"},
      {{"pt", "reviewScreenPendingDeleteSummary", n(1)}, R::is, "1 eliminação pendente"},
      {{"ru", "reviewScreenPendingDeleteSummary", n(0)}, R::is, "Нет фото к удалению"},
      {{"ru", "reviewScreenPendingDeleteSummary", n(5)}, R::is, "5 фото к удалению"},
      {{"es", "reviewScreenGroupKeeperMarked", n(1)}, R::is, "Foto del grupo marcada para conservar."},
      {{"ru", "reviewScreenGroupKeeperMarked", n(21)}, R::startsWith, "21 "},
      {{"pt", "reviewScreenAcceptSuggestedKeeper", n(0)}, R::is, "Aceitar as fotos sugeridas"},
      {{"ru", "swipeReviewDoneKeptCount", n(21)}, R::is, "Оставлено: 21"},
      {{"ru", "trashScreenItemCountSummary", Args{std::int64_t{25}, "2 MB"}}, R::is, "25 объектов · 2 MB"},
      {{"es", "trashScreenItemCountSummary", Args{std::int64_t{1}, "2 MB"}}, R::is, "1 elemento · 2 MB"},
      {{"pt", "trashScreenEmptyTrashDialogBody", n(0)}, R::contains, " 0 ficheiro "},
      // Russian writes days with an abbreviated unit; the count of scanned photos comes last.
      {{"ru", "spaceFreedDialogBodyDesktopDays", Args{"Tovrin", std::int64_t{30}}}, R::contains, " 30 дн."},
      {{"ru", "commitReviewScreenSyncedRestoreDays", Args{"Tovrin", std::int64_t{7}}}, R::contains, " 7 дн."},
      {{"ru", "coverageScannedOnDevice", Args{"mac", "1 234"}}, R::is, "Отсканировано фото на этом компьютере: 1 234"},
      {{"es", "scopeOnDevice", Args{"com.example.watch", "3"}}, R::is, "3 en este dispositivo"},
      {{"pt", "scopeCloudNote", Args{"mac"}}, R::contains, " computador "},
      // Argument order: counts, drive names, sizes and the product stay where English has them.
      {{"es", "scanScreenSomePhotosCouldNotBeRead", Args{std::int64_t{3}, std::int64_t{120}}}, R::precedes, "3", "120"},
      {{"ru", "scanScreenSomePhotosCouldNotBeRead", Args{std::int64_t{3}, std::int64_t{120}}}, R::precedes, "3", "120"},
      {{"pt", "commitReviewScreenOffDriveNote", Args{std::int64_t{7}, "Card", "4 GB", "Tovrin"}},
       R::precedes,
       "7 ",
       "Card"},
      {{"ru", "offDriveNoRoomBody", Args{std::int64_t{7}, "Card", "Tovrin", "4 GB", "1 GB", "0 B"}},
       R::precedes,
       "4 GB",
       "0 B"},
      {{"ru", "reviewScreenAcceptAllUndoMessage", Args{"<keep>", "<delete>"}}, R::precedes, "<keep>", "<delete>"},
      {{"es", "sensitivityTileOutsideRecommendedRange", Args{"Estricta", "Amplia"}}, R::contains, "(Estricta-Amplia)"},
      {{"ru", "trashRestoredToFolder", Args{"/home/a"}}, R::endsWith, " /home/a."},
      {{"pt", "trashRestoreDriveDifferentBody", Args{"Disk", "Tovrin"}}, R::precedes, "Disk", "Tovrin"},
      // The product's name: once in the trash phrase, with the article in Portuguese.
      {{"es", "coachMarkTrashBadgeMessage", Args{"Tovrin"}}, R::containsOnce, "Tovrin"},
      {{"pt", "coachMarkTrashBadgeMessage", Args{"Tovrin"}}, R::containsOnce, "do Tovrin"},
      {{"ru", "coachMarkTrashBadgeMessage", Args{"Tovrin"}}, R::containsOnce, "корзине Tovrin"},
      {{"pt", "scopeTitle", Args{"Tovrin"}}, R::is, "O que deve o Tovrin analisar?"},
      {{"pt", "scanDatesSheetNoteCloud", Args{"Tovrin"}}, R::startsWith, "O Tovrin "},
      // Tips keep the formats' order, the straight quotes and the numbering of the store links.
      {{"es", "scanTipRawFormats"}, R::contains, "NEF, CR2, CR3, ARW, DNG, RW2, ORF, PEF y RAF"},
      {{"pt", "scanTipRawFormats"}, R::contains, "NEF, CR2, CR3, ARW, DNG, RW2, ORF, PEF e RAF"},
      {{"ru", "scanTipRawFormats"}, R::contains, "NEF, CR2, CR3, ARW, DNG, RW2, ORF, PEF и RAF"},
      {{"es", "scanTipRawJpgPairs"}, R::contains, "\"Pares RAW + JPG\""},
      {{"pt", "scanTipHideEverythingElseTab"}, R::contains, "\"Ocultar o separador 'Tudo o resto'\""},
      {{"ru", "settingsHideEverythingElseTabTitle"}, R::is, "Скрыть вкладку \"Всё остальное\""},
      {{"ru", "scanSummaryScreenHeifExtensionLink"}, R::startsWith, "1. "},
      {{"pt", "scanSummaryScreenHevcExtensionLink"}, R::startsWith, "2. "},
      {{"ru", "photoViewerIso"}, R::is, "ISO"},
      // The Brazilian sort label has the Portuguese wording of the potential savings; keys the
      // Brazilian entry does not override come from Portuguese.
      {{"pt_BR", "reviewScreenSortSpaceSavings"}, R::is, Text{"pt", "scanSummaryScreenPotentialSavings"}},
      {{"pt", "reviewScreenSortSpaceSavings"}, R::isNot, Text{"pt", "scanSummaryScreenPotentialSavings"}},
      {{"pt_BR", "commonSettings"}, R::is, Text{"pt", "commonSettings"}},
      {{"pt_BR", "scopePhotoCount", n(1234)}, R::is, Text{"pt", "scopePhotoCount", n(1234)}},
      {{"pt_BR", "notificationScanFinishedBody", n(1234)}, R::startsWith, "1.234 fotos "},
  };
  // The loop works on the temporary vector, which lives until the loop ends, so its notes can be
  // moved out instead of copied.
  for (Note& note : ptBrOverrideNotes()) all.push_back(std::move(note));
  for (Note& note : tipQuoteNotes()) all.push_back(std::move(note));
  return all;
}

// One test walks through the whole list. EXPECT_TRUE lets it go on after a note that fails, so a
// single run shows each text that breaks its note, apart from an unknown key, whose exception ends
// the run.
TEST(LocaleNotesEsPtRu, TextsKeepTheFactsTheirLocaleNotesFix) {
  for (const Note& note : notes()) {
    const std::string text = format(note.text);
    // The second message is rendered with its own locale and arguments, not those of the first.
    // That is how a "pt_BR" text can be held against the "pt" text of another key.
    const std::string other = std::holds_alternative<Text>(note.other) ? format(std::get<Text>(note.other))
                                                                       : std::get<std::string>(note.other);
    // The message prints both rendered texts, as the note itself may hold only keys and the
    // wording at fault would otherwise have to be looked up. `later` is empty except in `precedes`
    // notes.
    EXPECT_TRUE(holds(text, note.relation, other, note.later))
        << note.text.locale << " " << note.text.key << ": \"" << text << "\" against \"" << other << "\" "
        << note.later;
  }
}

}  // namespace es_pt_ru_notes
}  // namespace tovrin
