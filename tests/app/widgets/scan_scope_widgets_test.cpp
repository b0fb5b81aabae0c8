// The scope step, the year list and the dates dialog driven by clicks on their objectNames,
// over small listings taken at a fixed time: what each pops, which buttons are enabled, the
// labels, counts and download sizes shown.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include "l10n/lookup.h"
#include "packages/ui_kit/progress_bar.h"
#include "packages/ui_kit/text_label.h"
#include "support/page_driver.h"
#include "utils/app_locale.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/format_bytes.h"
#include "widgets/scan_scope_widgets/scan_dates_picker.h"
#include "widgets/scan_scope_widgets/scan_dates_texts.h"
#include "widgets/scan_scope_widgets/scan_scope_screen.h"
#include "widgets/scan_scope_widgets/scope_parts.h"

namespace tovrin::app {
namespace {

using testing::PageDriver;

// The listings take this as the present, so which photos fall in a range does not shift with the
// real date. Seen from 15 June 2026, 1 and 2 June lie within the last 30 days and 1 February does
// not.
const QDateTime kNow(QDate(2026, 6, 15), QTime(12, 0));

// Without a day, `created` keeps its default and the photo counts as undated. A day gets the time
// 10:00, well away from midnight, so the date stays clear of a day boundary.
ListedPhoto photo(std::optional<QDate> day, bool local, qint64 size) {
  ListedPhoto listed;
  if (day) listed.created = QDateTime(*day, QTime(10, 0));
  listed.local = local;
  listed.size = size;
  return listed;
}

// 7 photos, 2 of them only in the cloud: 2 in the last 30 days (one cloud, 3,000 bytes), one
// more this year, 2 last year, 1 from 2019 in the cloud (2,000,000 bytes), 1 without a date.
LibraryListing mixed() {
  // Sizes of local photos must stay out of the download figures: Everything comes to 3,000 +
  // 2,000,000 = 2,003,000 bytes, although the local photos have sizes as well. The local sizes
  // differ from each other, so one added by mistake shows up in the sum.
  return LibraryListing(
      {photo(QDate(2026, 6, 1), true, 1000), photo(QDate(2026, 6, 2), false, 3000), photo(QDate(2026, 2, 1), true, 500),
       photo(QDate(2025, 5, 1), true, 700), photo(QDate(2025, 5, 2), true, 800),
       photo(QDate(2019, 7, 1), false, 2'000'000), photo(std::nullopt, true, 100)},
      kNow);
}
// Leaves nothing on the device, which puts the cloud bar at 0 and takes away the on-device scan.
LibraryListing allCloud() {
  return LibraryListing({photo(QDate(2026, 6, 1), false, 10), photo(QDate(2024, 1, 1), false, 20)}, kNow);
}
// No cloud, and nothing from last year.
LibraryListing noCloud() {
  // 2025 is left empty on purpose: it gives a preset range with a count of 0 and a gap between the
  // two years of the year list.
  return LibraryListing(
      {photo(QDate(2026, 6, 1), true, 10), photo(QDate(2024, 1, 1), true, 20), photo(std::nullopt, true, 30)}, kNow);
}

// Expected texts are built from the catalogue, so rewording a message needs no change in the
// tests.
QString tr(std::string_view text) { return catalogueText(text); }
// Looked up at each call, so it follows the locale the fixture has set. Call it from test bodies,
// not from namespace-scope initialisers, which run before the fixture.
const AppLocalizations& t() { return *currentLocalizations().catalogue(); }
QString photos(qint64 count) { return tr(t().scopePhotoCount(count)); }
QString download(qint64 bytes) { return tr(t().scopeToDownload(formatBytes(bytes).toStdString())); }

// The texts of the count lines at the right of a row, joined by "|".
QString metaOf(QWidget* row) {
  // A missing row gives a text that no expectation holds, so the comparison fails with a readable
  // message instead of a crash on null. A row without a meta part gives an empty string.
  if (!row) return QStringLiteral("<no row>");
  auto* meta = row->findChild<QWidget*>(QStringLiteral("scope.meta"));
  if (!meta) return QString();
  QStringList lines;
  // findChildren follows the order of the child list, so a count line made before a size line is
  // also joined before it, as in "count|download".
  for (auto* line : meta->findChildren<TextLabel*>()) lines.append(line->text());
  return lines.join(QLatin1Char('|'));
}

// A true result also proves that the row exists and is a ScopeChoiceRow: qobject_cast gives null
// for null or for another type, and the result is then false.
bool marked(QWidget* row) {
  auto* choice = qobject_cast<ScopeChoiceRow*>(row);
  return choice && choice->isMarked();
}

// Three outcomes are told apart: {} means still open, {true, nullopt} means closed without a
// choice, and {true, choice} means closed with that choice.
struct Answer {
  bool answered = false;                  // the page or dialog has answered
  std::optional<ScanScopeChoice> choice;  // its answer (the dialog's dates with allowNetwork false)
};

class ScanScopeWidgetsTest : public ::testing::Test {
 protected:
  // The app locale is global state, so it is pinned to English before the test body builds its
  // expected texts.
  ScanScopeWidgetsTest() { appLocale().setValue(l10n::parseLocale("en")); }
  // Drops the override again, so later tests in the same process do not inherit English.
  ~ScanScopeWidgetsTest() override { appLocale().setValue(std::nullopt); }
};

enum class Opener { scopeStep, datesDialog };

// One row of the table: what is opened, with which photos and saved dates, what is clicked and
// what must come of it. `listing` is used by the scope step alone, as the dialog is given just the
// saved dates. `check` runs after the last click and before the answer is compared.
struct Case {
  const char* name;
  Opener opener;
  LibraryListing listing;
  ScanDates saved;
  QStringList clicks;  // objectNames in order; "<escape>" presses Escape, "<scrim>" clicks beside the dialog
  Answer expected;
  std::function<void(const PageDriver&)> check;  // what shows after the clicks
};

// Each row of the table runs in a window of its own, so marks and open pages do not carry over.
// Several rows come in pairs, one looking at the page before a tap and one at the answer after it,
// because the tap closes the page being looked at.
TEST_F(ScanScopeWidgetsTest, ChoicesCountsAndButtonsOfTheScopeScreensAndTheDatesDialog) {
  // The dialog gets no listing and so no fixed time; its years count back from the real date, and
  // the expected ones have to be worked out from today too.
  const int thisYear = QDate::currentDate().year();
  const Case cases[] = {
      {"saved everything: nothing marked until Everything is tapped",
       Opener::scopeStep,
       mixed(),
       ScanDates(),
       {"scope.everything", "scope.scanSelected"},
       {true, ScanScopeChoice{ScanDates(), true}},
       [](const PageDriver&) {}},
      {"saved everything, before any tap",
       Opener::scopeStep,
       mixed(),
       ScanDates(),
       {},
       {},
       [](const PageDriver& page) {
         // Saved dates of everything are not shown as a choice already made. With no mark there is
         // no selection to scan, so that button is absent rather than disabled.
         EXPECT_EQ(page.find("scope.markOn"), nullptr);
         EXPECT_EQ(page.find("scope.scanSelected"), nullptr);
         EXPECT_EQ(page.text("scope.total"), photos(7));
         // 1 and 2 June make two photos. The one in the cloud brings the 3,000 bytes; the 1,000 of
         // the local one are not downloaded.
         EXPECT_EQ(metaOf(page.find("scope.last30Days")), photos(2) + "|" + download(3000));
         // Adds the local photo of 1 February: the count goes from 2 to 3 and the download stays
         // at 3,000.
         EXPECT_EQ(metaOf(page.find("scope.thisYear")), photos(3) + "|" + download(3000));
         // Both photos of 2025 are on the device, so the row has no download line.
         EXPECT_EQ(metaOf(page.find("scope.lastYear")), photos(2));
         EXPECT_EQ(metaOf(page.find("scope.everything")), photos(7) + "|" + download(2'003'000));
         auto* bar = page.find<ProgressBar>("scope.cloudBar");
         // A failed ASSERT returns from this lambda alone; the loop still goes on to compare the
         // answer.
         ASSERT_NE(bar, nullptr);
         // The bar shows the share already on the device: 7 photos less 2 in the cloud leaves 5 of
         // 7.
         EXPECT_DOUBLE_EQ(bar->value(), 5.0 / 7.0);
         EXPECT_TRUE(page.find("scope.cloudNote"));
         EXPECT_EQ(page.text("scope.heading"), tr(t().scopeIncludeCloud()));
         auto* onDevice = page.find<TwoLineButton>("scope.scanOnDevice");
         ASSERT_NE(onDevice, nullptr);
         EXPECT_TRUE(onDevice->isEnabled());
         EXPECT_EQ(onDevice->detail(), tr(t().scopeNoDownload()));
       }},
      {"saved year: no row marked, the button scans that year",
       Opener::scopeStep,
       mixed(),
       ScanDates::year(2019),
       {},
       {},
       [](const PageDriver& page) {
         // 2019 matches none of the preset rows, so no row can carry the mark, yet the saved year
         // still counts as a selection and brings up the scan button.
         EXPECT_EQ(page.find("scope.markOn"), nullptr);
         auto* scan = page.find<TwoLineButton>("scope.scanSelected");
         ASSERT_NE(scan, nullptr);
         EXPECT_TRUE(scan->isEnabled());
         // The single photo of 2019 is in the cloud, so its whole size is the download.
         EXPECT_EQ(scan->detail(),
                   tr(t().scopeSelectedDetail(photos(1).toStdString(), formatBytes(2'000'000).toStdString())));
       }},
      {"saved year pops that year",
       Opener::scopeStep,
       mixed(),
       ScanDates::year(2019),
       {"scope.scanSelected"},
       {true, ScanScopeChoice{ScanDates::year(2019), true}},
       [](const PageDriver&) {}},
      {"every photo only in the cloud: no on-device scan, the bar at 0",
       Opener::scopeStep,
       allCloud(),
       ScanDates(),
       {"scope.scanOnDevice"},
       {},
       [](const PageDriver& page) {
         // The case also clicks this button. Being disabled it ignores the click, which is why no
         // answer is expected.
         EXPECT_FALSE(page.find("scope.scanOnDevice")->isEnabled());
         EXPECT_DOUBLE_EQ(page.find<ProgressBar>("scope.cloudBar")->value(), 0.0);
       }},
      {"no cloud: no bar, line or note; the plain heading; the on-device scan pops everything",
       Opener::scopeStep,
       noCloud(),
       ScanDates(),
       {"scope.scanOnDevice"},
       {true, ScanScopeChoice{ScanDates(), false}},
       [](const PageDriver&) {}},
      {"no cloud, before the tap",
       Opener::scopeStep,
       noCloud(),
       ScanDates(),
       {},
       {},
       [](const PageDriver& page) {
         // All three parts speak of cloud photos, so a listing without any leaves them out
         // altogether instead of showing zeros.
         EXPECT_EQ(page.find("scope.cloudBar"), nullptr);
         EXPECT_EQ(page.find("scope.onDeviceLine"), nullptr);
         EXPECT_EQ(page.find("scope.cloudNote"), nullptr);
         EXPECT_EQ(page.text("scope.heading"), tr(t().scopeChooseDates()));
         // No detail line either: "no download" would tell nothing where there is nothing to
         // download.
         EXPECT_EQ(page.find<TwoLineButton>("scope.scanOnDevice")->detail(), std::nullopt);
       }},
      {"a range without photos shows 0 and cannot be scanned",
       Opener::scopeStep,
       noCloud(),
       ScanDates(),
       {"scope.lastYear"},
       {},
       [](const PageDriver& page) {
         EXPECT_EQ(metaOf(page.find("scope.lastYear")), photos(0));
         EXPECT_TRUE(marked(page.find("scope.lastYear")));
         // Marking the empty range does bring up the button, unlike having no mark at all, but in
         // a disabled state.
         EXPECT_FALSE(page.find("scope.scanSelected")->isEnabled());
       }},
      {"undated photos count under Everything only, in no year",
       Opener::scopeStep,
       noCloud(),
       ScanDates(),
       {"scope.pickYear"},
       {},
       [](const PageDriver& page) {
         EXPECT_TRUE(page.find("scope.year.2026"));
         EXPECT_TRUE(page.find("scope.year.2024"));
         // The count also shows that the gap is not filled: 2025 lies between the two years but
         // has no photos, so it adds no counted row.
         EXPECT_EQ(page.all("scope.meta").size(), 2) << "two years, no row for the undated photo";
         // Without cloud photos in the listing the second line is the plain size, here the 10
         // bytes of the June photo, not a download.
         EXPECT_EQ(metaOf(page.find("scope.year.2026")), photos(1) + "|" + formatBytes(10));
       }},
      {"a year tapped in the year list is only marked",
       Opener::scopeStep,
       mixed(),
       ScanDates(),
       {"scope.pickYear", "scope.year.2025"},
       {},
       [](const PageDriver& page) {
         EXPECT_TRUE(marked(page.find("scope.year.2025")));
         EXPECT_EQ(metaOf(page.find("scope.year.2019")), photos(1) + "|" + download(2'000'000));
         // In a listing that has cloud photos the second line is for downloads, so a year held
         // wholly on the device shows its count alone.
         EXPECT_EQ(metaOf(page.find("scope.year.2025")), photos(2)) << "no cloud bytes: no second line";
         EXPECT_EQ(page.find<TwoLineButton>("scope.scanYear")->detail(), photos(2));
         // Home, scope step and year list. The tap has marked the year without closing anything.
         EXPECT_EQ(page.navigator().depth(), 3);
       }},
      {"the year list's scan closes both pages with that year",
       Opener::scopeStep,
       mixed(),
       ScanDates(),
       {"scope.pickYear", "scope.year.2025", "scope.scanYear"},
       {true, ScanScopeChoice{ScanDates::year(2025), true}},
       [](const PageDriver& page) { EXPECT_EQ(page.navigator().depth(), 1); }},
      {"backing out of the year list leaves the scope step open",
       Opener::scopeStep,
       mixed(),
       ScanDates(),
       {"scope.pickYear", "nav.back"},
       {},
       [](const PageDriver& page) {
         // Home and the scope step. Going back gives up the year list alone and is not an answer
         // of the scope step.
         EXPECT_EQ(page.navigator().depth(), 2);
         EXPECT_TRUE(page.find("scope.screen"));
       }},
      {"Escape leaves the scope step with none",
       Opener::scopeStep,
       mixed(),
       ScanDates(),
       {"<escape>"},
       {true, std::nullopt},
       [](const PageDriver&) {}},
      {"the dialog's year list: no counts, no button, one tap answers",
       Opener::datesDialog,
       mixed(),
       ScanDates(),
       {"dates.pickYear", QStringLiteral("scope.year.%1").arg(thisYear - 3)},
       {true, ScanScopeChoice{ScanDates::year(thisYear - 3), false}},
       [](const PageDriver&) {}},
      {"the dialog's year list before the tap",
       Opener::datesDialog,
       mixed(),
       ScanDates(),
       {"dates.pickYear"},
       {},
       [thisYear](const PageDriver& page) {
         // With no listing there is nothing to count and no separate scan button, so in the dialog
         // a tap on a year is itself the answer.
         EXPECT_EQ(page.all("scope.meta").size(), 0);
         EXPECT_EQ(page.find("scope.scanYear"), nullptr);
         EXPECT_TRUE(page.find(QStringLiteral("scope.year.%1").arg(thisYear)));
         EXPECT_TRUE(page.find(QStringLiteral("scope.year.%1").arg(thisYear - 19)));
         // The list holds 20 years, this one included. If this year is 2026, it runs from 2026
         // down to 2007 and 2006 is absent.
         EXPECT_EQ(page.find(QStringLiteral("scope.year.%1").arg(thisYear - 20)), nullptr);
       }},
      {"the dialog dismissed beside it changes nothing",
       Opener::datesDialog,
       mixed(),
       ScanDates(),
       {"<scrim>"},
       {true, std::nullopt},
       [](const PageDriver&) {}},
      {"the dialog picks a preset",
       Opener::datesDialog,
       mixed(),
       ScanDates(),
       {"dates.lastYear"},
       {true, ScanScopeChoice{ScanDates::preset(ScanDatePreset::lastYear), false}},
       [](const PageDriver&) {}},
      {"saved 2019: the dialog marks Pick a year and names the year",
       Opener::datesDialog,
       mixed(),
       ScanDates::year(2019),
       {},
       {},
       [](const PageDriver& page) {
         auto* pickYear = page.find<ScopeChoiceRow>("dates.pickYear");
         ASSERT_NE(pickYear, nullptr);
         EXPECT_TRUE(pickYear->isMarked());
         // A saved year has no row of its own, so the row that leads to the year list carries both
         // the mark and the year.
         EXPECT_EQ(pickYear->text(), tr(t().scanDatesPickYear()) + " (2019)");
         EXPECT_FALSE(marked(page.find("dates.everything")));
         EXPECT_LE(page.find("dates.dialog")->width(), 380);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* home = new QWidget;
    PageDriver page(home, {1024, 1000});
    // Exactly one of the two is filled, and the later steps tell from that which was opened. Both
    // are declared after `page`, so an unanswered task is destroyed before the driver.
    std::optional<QCoro::Task<std::optional<ScanScopeChoice>>> scope;
    std::optional<QCoro::Task<std::optional<ScanDates>>> dialog;
    if (c.opener == Opener::scopeStep) {
      scope.emplace(page.navigator().push<ScanScopeChoice>(new ScanScopeScreen(c.listing, c.saved)));
    } else {
      dialog.emplace(showScanDatesPicker(home, c.saved));
    }
    // Let the page or dialog finish opening before its parts are looked up by name.
    page.settle();
    for (const QString& name : c.clicks) {
      if (name == "<escape>") {
        // The key goes to the topmost entry, the one Escape should close. QTest sends only the
        // key, so the work that follows from it is settled here.
        QTest::keyClick(page.navigator().topEntry(), Qt::Key_Escape);
        page.settle();
      } else if (name == "<scrim>") {
        // The scrim lies around the dialog; a point 5 px from its corner is clear of the dialog,
        // which is far narrower than the 1024 px window.
        page.click(page.find("overlayScrim"), QPoint(5, 5));
      } else {
        page.click(name);
      }
    }
    c.check(page);
    const bool answered = scope ? scope->isReady() : dialog->isReady();
    EXPECT_EQ(answered, c.expected.answered);
    // Awaiting an unanswered task would wait for a click that is not coming. A mismatch between
    // the two flags has been reported just above, so skipping the rest hides nothing.
    if (!answered || !c.expected.answered) continue;
    std::optional<ScanScopeChoice> choice;
    if (scope) {
      choice = testing::awaitTask(std::move(*scope));
    } else if (const std::optional<ScanDates> dates = testing::awaitTask(std::move(*dialog))) {
      // The dialog answers with dates alone, so the network flag is filled with false to compare
      // both openers by one type. A dismissed dialog gives no dates and leaves `choice` empty.
      choice = ScanScopeChoice{*dates, false};
    }
    EXPECT_EQ(choice, c.expected.choice);
  }
}

// A year is labelled by its bare number, everything else by a catalogue text. Of the access
// states, limited counts as enough, like authorized, and gives no error; the other three each have
// their own text.
TEST_F(ScanScopeWidgetsTest, DatesLabelsAndAccessErrors) {
  EXPECT_EQ(scanDatesLabel(t(), ScanDates::year(2019)), "2019");
  EXPECT_EQ(scanDatesLabel(t(), ScanDates()), tr(t().scanDatesEverything()));
  EXPECT_EQ(scanDatesLabel(t(), ScanDates::preset(ScanDatePreset::last30Days)), tr(t().scanDatesLast30Days()));
  const std::pair<PhotoAccessStatus, std::optional<QString>> statuses[] = {
      {PhotoAccessStatus::authorized, std::nullopt},
      {PhotoAccessStatus::limited, std::nullopt},
      {PhotoAccessStatus::denied, tr(t().scanScreenApplePhotosAccessDenied())},
      {PhotoAccessStatus::restricted, tr(t().scanScreenApplePhotosAccessRestricted())},
      {PhotoAccessStatus::notDetermined, tr(t().scanScreenApplePhotosAccessNotGranted())}};
  for (const auto& [status, text] : statuses) EXPECT_EQ(photosAccessError(t(), status), text);
}

}  // namespace
}  // namespace tovrin::app
