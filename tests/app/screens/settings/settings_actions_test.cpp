// The settings screen's maintenance actions through clicks on its real widgets over fake
// services: the recent libraries, saving, sharing, e-mailing and clearing the diagnostics,
// the resets with their confirmations, the tour replay, share and rate; and the failures the
// user is told about (a save, the kept-photo calls, the forgotten folder, a clear that left the
// log behind).
#include <QLabel>

#include "app/screens/settings/settings_fixture.h"
#include "packages/ui_kit/snackbar.h"
#include "shell/snackbar_queue.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {
namespace {

using usage::UsageCounter;

// Drives the settings page's maintenance actions by clicking its widgets and then checks what
// reached the fakes, the stored settings and the snackbar. Each test first sets up the stored
// settings and the fakes, opens the page with its message queue, expands the section it needs and
// clicks. Confirmations are answered through the dialog's own buttons. The fakes outlive a page,
// so table-driven tests drop the page at the end of each pass and set again, or clear, the fake
// state that the next pass reads. Tests that hold a fake's answer check what happens while it is
// outstanding and after the page has gone.
class SettingsActionsTest : public SettingsScreenTest {
 protected:
  void openWithMessages() {
    // The page has to be open first, because the queue is installed on that page's navigator. Each
    // newly opened page therefore needs its own install before message() can read from it. The
    // queue runs on the fixture's fake clock.
    open();
    SnackbarQueue::install(&page().navigator(), fakes_.clockFake);
  }
  // The snackbar on screen, "<none>" without one.
  QString message() {
    Snackbar* shown = SnackbarQueue::of(&page().navigator()).current();
    return shown ? shown->text() : QStringLiteral("<none>");
  }
  // Every text of the dialog `name` (title, body, buttons' labels apart), joined by newlines.
  QString dialogText(const QString& name) {
    QWidget* dialog = page().find(name);
    if (dialog == nullptr) return QStringLiteral("<none>");
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) texts.append(label->text());
    return texts.join(QLatin1Char('\n'));
  }
  // Clicks one of the two buttons, whose names are built from the dialog's:
  // "settings.resetAllDialog" with confirm true clicks "settings.resetAllDialog.confirm". The
  // dialog must already be open.
  void answer(const QString& dialog, bool confirm) {
    page().click(dialog + (confirm ? QStringLiteral(".confirm") : QStringLiteral(".cancel")));
  }
};

// Wraps a runtime_error without throwing it, so a fake can hold it until it is called. The text
// comes back after the action's own prefix in the recorded failures, as in
// "settings_forget_recent: host gone". A null pointer in the tables means no failure.
std::exception_ptr failure(const char* what) { return std::make_exception_ptr(std::runtime_error(what)); }

// ---- Recent libraries -------------------------------------------------------------------------

TEST_F(SettingsActionsTest, RemovingARecentLibraryDropsEveryCopyAndReleasesItsFolder) {
  // The same folder stands first and third, so there are three rows. Removing the first one has to
  // take both copies, leaving one row, yet release the folder just once.
  stored().recentLibraries = {QStringLiteral("/photos/a"), QStringLiteral("/photos/b"), QStringLiteral("/photos/a")};
  openWithMessages();
  EXPECT_EQ(page().all("settings.recent.row").size(), 3);
  page().click(page().all("settings.recent.remove").front());
  EXPECT_EQ(stored().recentLibraries, QStringList{QStringLiteral("/photos/b")});
  EXPECT_EQ(fakes_.photoSourcesFake.forgotten, QStringList{QStringLiteral("/photos/a")});
  EXPECT_EQ(page().all("settings.recent.row").size(), 1);
  EXPECT_TRUE(settingCounters().empty()) << "the recent list has no setting counter";

  // Only "/photos/b" is left, so the name alone now identifies its button, and removing it brings
  // up the text for an empty list.
  page().click("settings.recent.remove");
  EXPECT_TRUE(stored().recentLibraries.isEmpty());
  EXPECT_EQ(page().text("settings.recent.none"), QStringLiteral("No libraries scanned yet."));
}

TEST_F(SettingsActionsTest, AFolderThatCannotBeReleasedStaysListedAndTheUserIsTold) {
  stored().recentLibraries = {QStringLiteral("/photos/a")};
  // A folder whose release fails must not be dropped from the list: the entry stays, and saves()
  // at zero shows that the store was not written at all.
  fakes_.photoSourcesFake.forgetFailure = failure("host gone");
  openWithMessages();
  page().click("settings.recent.remove");
  EXPECT_EQ(stored().recentLibraries, QStringList{QStringLiteral("/photos/a")});
  EXPECT_EQ(saves(), 0);
  EXPECT_EQ(message(), QStringLiteral("Something went wrong. Please try again."));
  EXPECT_EQ(fakes_.diagnosticsFake.failures, QStringList{QStringLiteral("settings_forget_recent: host gone")});
}

TEST_F(SettingsActionsTest, AFailedSaveIsShownAfterTheChangeWasApplied) {
  fakes_.settingsFake.saveFailure = failure("preferences file is read-only");
  openWithMessages();
  // The choice lives in three places: the app's theme, the settings the screen shows, and the
  // store. With the save failing, the first two move to dark and are not rolled back, while the
  // store still says system.
  chooseSegment("settings.appearance", 1);
  EXPECT_EQ(appThemeMode().value(), ThemeMode::dark) << "applied before the store";
  EXPECT_EQ(screen().shownSettings().appearanceMode, AppearanceMode::dark);
  EXPECT_EQ(stored().appearanceMode, AppearanceMode::system);
  EXPECT_EQ(message(), QStringLiteral("Something went wrong. Please try again."));
  EXPECT_EQ(fakes_.diagnosticsFake.failures,
            QStringList{QStringLiteral("settings_save: preferences file is read-only")});
}

TEST_F(SettingsActionsTest, AFailedResetAllLeavesTheReminderArmed) {
  stored().tidyReminder = TidyReminderCadence::weekly;
  // Cancelling the reminder has to wait for a successful save. If it came first, this failure
  // would leave a weekly cadence stored with nothing scheduled to honour it.
  fakes_.settingsFake.saveFailure = failure("preferences file is read-only");
  openWithMessages();
  expand("settings.section.reset.header");
  page().click("settings.reset.all");
  answer(QStringLiteral("settings.resetAllDialog"), true);
  EXPECT_TRUE(fakes_.noticesFake.scheduled.empty()) << "the stored cadence is still weekly";
  // The defaults' language is the system's, which the message then speaks.
  EXPECT_EQ(message(), QString::fromUtf8(currentLocalizations().catalogue()->commonErrorGeneric()));
}

TEST_F(SettingsActionsTest, NotificationSettingsThatDoNotOpenAreDescribed) {
  for (const bool opens : {true, false}) {
    SCOPED_TRACE(opens ? "they open" : "none opens");
    // Both passes share one store and one set of fakes, so each starts again from the defaults;
    // otherwise the cadence picked in the first pass could carry over into the second.
    stored() = englishDefaults();
    fakes_.noticesFake = {};
    // Without the permission, choosing a cadence brings up the row whose button opens the system's
    // notification settings.
    fakes_.noticesFake.permitted = false;
    notificationSettingsOpen_ = opens;
    openWithMessages();
    chooseSegment("settings.tidyReminder", 1);  // Weekly: the denied row
    page().click("settings.tidyReminder.openSettings");
    EXPECT_EQ(message(),
              opens ? QStringLiteral("<none>")
                    : catalogueText(currentLocalizations().catalogue()->settingsNotificationSettingsUnavailable()));
    // Closes the page before the next pass replaces the fakes it was opened over.
    page_.reset();
  }
}

// ---- Diagnostics ------------------------------------------------------------------------------

TEST_F(SettingsActionsTest, SavingTheDiagnostics) {
  const struct {
    const char* what;
    // No value means the user cancelled the file dialog, which must end silently: no message and
    // no recorded failure.
    std::optional<QString> chosen;
    std::exception_ptr failure;
    QString message;
  } cases[] = {
      {"cancelled", std::nullopt, nullptr, QStringLiteral("<none>")},
      {"saved", QStringLiteral("/home/alex/report.txt"), nullptr,
       QStringLiteral("Diagnostics saved to /home/alex/report.txt")},
      {"failed", QStringLiteral("/read-only/report.txt"), failure("permission denied"),
       QStringLiteral("Something went wrong. Please try again.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fakes_.desktopFake.chosenSaveFile = c.chosen;
    fakes_.diagnosticsFake.saveFailure = c.failure;
    // Recorded failures pile up across passes, so they are cleared for the count below to be this
    // case's alone.
    fakes_.diagnosticsFake.failures.clear();
    openWithMessages();
    expand("settings.section.diagnostics.header");
    page().click("settings.diagnostics.save");
    // The name is proposed before the user answers, so it is expected in the cancelled case too.
    EXPECT_EQ(fakes_.desktopFake.proposedNames.last(), QStringLiteral("tovrin-diagnostics-20260615-1000.txt"));
    EXPECT_EQ(message(), c.message);
    EXPECT_EQ(fakes_.diagnosticsFake.failures.size(), c.failure ? 1 : 0);
    if (c.failure) {
      EXPECT_TRUE(fakes_.diagnosticsFake.failures.front().startsWith(QStringLiteral("diagnostics_save")));
    }
    page_.reset();
  }
}

TEST_F(SettingsActionsTest, EmailOpensTheMailLinkOrCopiesTheAddress) {
  const struct {
    const char* name;
    bool opens;
    std::exception_ptr thrown;
    // Whether the address ends up on the clipboard. Both ways of not opening count: the desktop
    // answering no, and the opener throwing, which wins over linksOpen being true in the last
    // case.
    bool copied;
  } cases[] = {
      {"a mail program took it", true, nullptr, false},
      {"no mail program", false, nullptr, true},
      {"the opener failed", true, failure("no desktop"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes_.desktopFake.linksOpen = c.opens;
    fakes_.desktopFake.linkFailure = c.thrown;
    fakes_.desktopFake.openedUrls.clear();
    fakes_.desktopFake.clipboard.clear();
    openWithMessages();
    expand("settings.section.diagnostics.header");
    page().click("settings.diagnostics.email");
    // Stops here when nothing was opened, since front() needs an element. The link is tried in all
    // three cases, also when the address is copied afterwards.
    ASSERT_EQ(fakes_.desktopFake.openedUrls.size(), 1);
    EXPECT_EQ(fakes_.desktopFake.openedUrls.front().toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:support@quorvelworks.com?subject=Tovrin%20problem%20report"));
    EXPECT_EQ(fakes_.desktopFake.clipboard, c.copied ? QStringLiteral("support@quorvelworks.com") : QString());
    // Compares two booleans, so it also checks that the address is absent from the message when a
    // mail program took the link.
    EXPECT_EQ(message().contains(QStringLiteral("support@quorvelworks.com")), c.copied) << message().toStdString();
    EXPECT_TRUE(fakes_.diagnosticsFake.failures.isEmpty()) << "no error message besides the copied address";
    page_.reset();
  }
}

TEST_F(SettingsActionsTest, EmailAwaitsTheDesktopsAnswerAndCopiesNothingOnceThePageIsGone) {
  fakes_.desktopFake.linksOpen = false;
  // Holds back the desktop's answer until release(), which makes the time between the click and
  // the answer observable.
  fakes_.desktopFake.linkHold.hold();
  openWithMessages();
  expand("settings.section.diagnostics.header");
  page().click("settings.diagnostics.email");
  EXPECT_EQ(fakes_.desktopFake.clipboard, QString()) << "nothing before the desktop answers";
  EXPECT_EQ(message(), QStringLiteral("<none>"));
  fakes_.desktopFake.linkHold.release();
  EXPECT_EQ(fakes_.desktopFake.clipboard, QStringLiteral("support@quorvelworks.com"));

  fakes_.desktopFake.clipboard.clear();
  fakes_.desktopFake.linkHold.hold();
  SnackbarQueue::of(&page().navigator()).clearAll();
  page().click("settings.diagnostics.email");
  // The page is destroyed with the answer still outstanding. When the answer arrives, it must
  // neither reach for the page nor touch the clipboard.
  page_.reset();
  fakes_.desktopFake.linkHold.release();
  EXPECT_EQ(fakes_.desktopFake.clipboard, QString());
}

TEST_F(SettingsActionsTest, ClearSaysClearedOnlyWhenTheOldLogIsGone) {
  for (const bool deletes : {true, false}) {
    SCOPED_TRACE(deletes);
    fakes_.diagnosticsFake.clearDeletes = deletes;
    // 48 * 1024 is 49152 bytes, shown as "48.0 KB"; the fresh log's 212 bytes stay below one KB
    // and are shown as "212 B".
    fakes_.diagnosticsFake.logBytes = 48 * 1024;
    fakes_.diagnosticsFake.freshLogBytes = 212;
    openWithMessages();
    expand("settings.section.diagnostics.header");
    EXPECT_EQ(page().text("settings.diagnostics.size"), QStringLiteral("Current size: 48.0 KB"));
    page().click("settings.diagnostics.clear");
    EXPECT_EQ(message(), deletes ? QStringLiteral("Diagnostics cleared.")
                                 : QStringLiteral("Something went wrong. Please try again."));
    // The label has to be read again after the clear: it drops to the fresh log's size on success
    // and keeps the old one when the log was not deleted.
    EXPECT_EQ(page().text("settings.diagnostics.size"),
              deletes ? QStringLiteral("Current size: 212 B") : QStringLiteral("Current size: 48.0 KB"))
        << "the size of the fresh log, with its new header";
    page_.reset();
  }
}

TEST_F(SettingsActionsTest, ShareHandsTheStagedReportToTheShareSheetAtTheButton) {
  openWithMessages();
  expand("settings.section.diagnostics.header");
  page().click("settings.diagnostics.share");
  ASSERT_EQ(fakes_.desktopFake.shared.size(), 1);
  const ShareRequest& shared = fakes_.desktopFake.shared.front();
  EXPECT_EQ(shared.filePath, QStringLiteral("/tmp/share/tovrin-diagnostics-20260615-1000.txt"));
  EXPECT_EQ(shared.fileType, QStringLiteral("text/plain"));
  EXPECT_EQ(shared.subject, QStringLiteral("Tovrin diagnostics"));
  EXPECT_TRUE(shared.text.contains(QStringLiteral("support@quorvelworks.com")));
  QWidget* button = page().find("settings.diagnostics.share");
  EXPECT_TRUE(shared.anchored);
  // The button's own rectangle (the list may have scrolled a little since, to show it whole).
  EXPECT_EQ(shared.origin.size(), button->size());
  // Only x is compared, because scrolling the list moves the button vertically.
  EXPECT_EQ(shared.origin.x(), button->mapToGlobal(QPoint(0, 0)).x());

  // The second click fails while the report is being staged. The count of shares stays at the one
  // from the first click, so nothing was handed to the share sheet.
  fakes_.diagnosticsFake.stageFailure = failure("disk full");
  page().click("settings.diagnostics.share");
  EXPECT_EQ(fakes_.desktopFake.shared.size(), 1);
  EXPECT_EQ(message(), QStringLiteral("Something went wrong. Please try again."));
  EXPECT_EQ(fakes_.diagnosticsFake.failures, QStringList{QStringLiteral("diagnostics_share: disk full")});
}

// ---- Resets -----------------------------------------------------------------------------------

TEST_F(SettingsActionsTest, ResetKeptPhotos) {
  const struct {
    const char* what;
    int64_t kept;
    std::optional<bool> confirm;  // none: no dialog expected
    std::exception_ptr failure;
    // Read only when a dialog is expected. The cases with one and three photos cover the singular
    // and plural wording.
    QString dialogContains;
    QString message;
    int64_t keptAfter;
  } cases[] = {
      {"none kept", 0, std::nullopt, nullptr, {}, QStringLiteral("No photos are currently marked kept."), 0},
      {"one, confirmed", 1, true, nullptr, QStringLiteral("This un-marks 1 photo currently marked Keep."),
       QStringLiteral("Reset 1 photo marked kept."), 0},
      {"three, cancelled", 3, false, nullptr, QStringLiteral("This un-marks 3 photos currently marked Keep."),
       QStringLiteral("<none>"), 3},
      {"count failed",
       3,
       std::nullopt,
       failure("failed to open index database"),
       {},
       QStringLiteral("Something went wrong. Please try again."),
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fakes_.libraryFake.keptPhotos = c.kept;
    // The failure strikes while the kept photos are being counted, before there is a number to ask
    // about, so no dialog opens and the count stays at 3.
    fakes_.libraryFake.failWith = c.failure;
    openWithMessages();
    expand("settings.section.reset.header");
    page().click("settings.reset.keptPhotos");
    EXPECT_EQ(page().find("settings.resetKeptDialog") != nullptr, c.confirm.has_value());
    if (c.confirm) {
      EXPECT_TRUE(dialogText("settings.resetKeptDialog").contains(c.dialogContains))
          << dialogText("settings.resetKeptDialog").toStdString();
      answer(QStringLiteral("settings.resetKeptDialog"), *c.confirm);
    }
    EXPECT_EQ(message(), c.message);
    EXPECT_EQ(fakes_.libraryFake.keptPhotos, c.keptAfter);
    page_.reset();
  }
}

TEST_F(SettingsActionsTest, ResetAllKeepsTheRecentLibrariesAndCancelsTheReminder) {
  stored().recentLibraries = {QStringLiteral("/photos/a")};
  stored().lastScanRoots = {QStringLiteral("/photos/a")};
  stored().language = QStringLiteral("de");
  stored().appearanceMode = AppearanceMode::dark;
  stored().tidyReminder = TidyReminderCadence::weekly;
  stored().autoEmptyTrashDays = 7;
  stored().keepCountLarge = 5;
  openWithMessages();
  expand("settings.section.reset.header");

  page().click("settings.reset.all");
  answer(QStringLiteral("settings.resetAllDialog"), false);
  EXPECT_EQ(saves(), 0) << "cancel changes nothing";

  page().click("settings.reset.all");
  answer(QStringLiteral("settings.resetAllDialog"), true);
  // Defaults plus the recent libraries are all that may remain, so the last scan's roots must go
  // even though they name the same folder.
  AppSettings expected;
  expected.recentLibraries = {QStringLiteral("/photos/a")};
  EXPECT_EQ(stored(), expected);
  // Pins the default as a number. The comparison above takes its defaults from AppSettings itself,
  // so it would not notice one of them changing.
  EXPECT_EQ(stored().autoEmptyTrashDays, 30);
  EXPECT_EQ(appLocale().value(), std::nullopt);
  EXPECT_EQ(appThemeMode().value(), ThemeMode::system);
  // Exactly one entry: the cancelled dialog scheduled nothing, and the confirmed reset turned the
  // reminder off once.
  EXPECT_EQ(fakes_.noticesFake.scheduled, std::vector<TidyReminderCadence>{TidyReminderCadence::off});
  // The cadence and the last scan's roots changed as well but have no counter in this list. The
  // comparison is of vectors, so the order counts too.
  EXPECT_EQ(settingCounters(),
            (std::vector<UsageCounter>{UsageCounter::settingKeepCountLarge, UsageCounter::settingAutoEmptyTrashDays,
                                       UsageCounter::settingAppearanceMode, UsageCounter::settingLanguage}));
}

TEST_F(SettingsActionsTest, ResetAllCancelsTheReminderAlsoWhenThePageClosedMeanwhile) {
  stored().tidyReminder = TidyReminderCadence::monthly;
  openWithMessages();
  expand("settings.section.reset.header");
  page().click("settings.reset.all");
  // Held only once the dialog is open, so that confirming starts a save which stays unfinished.
  // The reminder is cancelled after that save and must not depend on the page still being there.
  fakes_.settingsFake.hold.hold();
  answer(QStringLiteral("settings.resetAllDialog"), true);
  page_.reset();  // the page goes while the settings are being stored
  fakes_.settingsFake.hold.release();
  testing::PageDriver::settle();
  EXPECT_EQ(stored().tidyReminder, TidyReminderCadence::off);
  EXPECT_EQ(fakes_.noticesFake.scheduled, std::vector<TidyReminderCadence>{TidyReminderCadence::off});
}

TEST_F(SettingsActionsTest, ReplayForgetsTheSeenTipsAndSaysSo) {
  openWithMessages();
  expand("settings.section.reset.header");
  page().click("settings.reset.tour");
  EXPECT_EQ(counted(UsageCounter::helpOpened), 1);
  EXPECT_EQ(toursReplayed_, 1);
  EXPECT_EQ(message(), QStringLiteral("Tour tips will show again as you use the app."));
}

// ---- Share, rate and about --------------------------------------------------------------------

TEST_F(SettingsActionsTest, TheRateRowStandsOnlyInAStoreBuild) {
  for (const std::optional<RateStore> store : {std::optional<RateStore>(), std::optional(RateStore::macAppStore)}) {
    SCOPED_TRACE(store.has_value());
    fakes_.recommendingFake.store = store;
    // Set in both passes but reached only in the one with a store, where the row exists. Its text
    // is shown to the user unchanged.
    fakes_.recommendingFake.rateFailure = QStringLiteral("Couldn’t open macappstore://x");
    openWithMessages();
    EXPECT_EQ(page().find("settings.rateApp") != nullptr, store.has_value());
    page().click("settings.shareApp");
    // The tally runs on over both passes, so it is 1 in the first and may be higher in the second.
    // Ratings can be compared exactly because only the second pass clicks that row.
    EXPECT_GE(fakes_.recommendingFake.shares, 1);
    if (store) {
      EXPECT_EQ(page().text("settings.rateApp.subtitle"), QStringLiteral("Write a review on the App Store."));
      page().click("settings.rateApp");
      EXPECT_EQ(fakes_.recommendingFake.ratings, 1);
      EXPECT_EQ(message(), QStringLiteral("Couldn’t open macappstore://x"));
    }
    page_.reset();
  }
}

TEST_F(SettingsActionsTest, TheAboutRowPushesTheAboutPage) {
  // Makes a new widget on each call, since the page is opened twice. The object name is what
  // find() looks for after the click.
  slots_.aboutPage = [] {
    auto* about = new QWidget;
    about->setObjectName(QStringLiteral("about.page"));
    return about;
  };
  for (const bool onTheChevron : {true, false}) {
    SCOPED_TRACE(onTheChevron ? "the chevron" : "the row's label");
    openWithMessages();
    if (onTheChevron) {
      page().click("settings.about.open");
    } else {
      QWidget* row = page().find("settings.about");
      ASSERT_NE(row, nullptr);
      // A quarter of the way in and halfway down lands on the label, away from the chevron: in a
      // row 400 wide and 60 high, the click is at (100, 30).
      page().click(row, QPoint(row->width() / 4, row->height() / 2));
    }
    EXPECT_NE(page().find("about.page"), nullptr);
  }
}

}  // namespace
}  // namespace tovrin::app
