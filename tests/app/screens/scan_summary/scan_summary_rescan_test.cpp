// The summary's rescans through clicks over fake services: with kept photos (the setting saved
// before the dialog, the bar at 30 of 120, the new summary in place of the old), cancelled by
// the button or Escape, a scan without a done event or with an error, the download question
// with its free-space lines and the forced download of that one scan, the library sources
// that pop their follow-up, and the rescan buttons disabled while a follow-up runs.
#include <QKeyEvent>
#include <QLabel>

#include "app/screens/scan_summary/scan_summary_test_fixture.h"
#include "app/screens/scan_summary/summary_fixtures.h"
#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/progress_bar.h"
#include "shell/dialogs.h"

namespace tovrin::app {
namespace {

using testing::mixedSummary;

// Kept and online-only files together give the page both of its rescan buttons. The 1000 bytes are
// the amount that the free-space cases below sit just under and exactly at.
bridge::ScanSummaryDto withKeptAndCloud() {
  bridge::ScanSummaryDto summary = mixedSummary();
  summary.previouslyKeptExcluded = 2;
  summary.dehydratedSkipped = 3;
  summary.dehydratedSkippedBytes = 1000;
  return summary;
}

// 13 photos against the 11 of the first summary tell the new page from the old one.
bridge::ScanSummaryDto rescanned() {
  bridge::ScanSummaryDto summary = mixedSummary();
  summary.totalPhotos = 13;
  return summary;
}

// The helpers are public because a case table below calls them through a ScanSummaryRescanTest
// reference, and a test class derived from this one could not reach a protected member that way.
class ScanSummaryRescanTest : public testing::ScanSummaryTest {
 public:
  void openFolders() { open(folderRequest(withKeptAndCloud())); }
  QWidget* dialog() const { return find(QStringLiteral("scanProgress.dialog")); }
  // Escape on the control that has the focus (the dialog's first).
  void pressEscape() {
    // The key goes to the focused control and travels up from there as a user's key press would.
    // The cancel button stands in when nothing has the focus.
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : find(QStringLiteral("scanProgress.cancel")), Qt::Key_Escape);
    settle();
  }
  // A click on the scrim beside the dialog's card.
  void clickScrim() {
    QWidget* overlay = dialog()->parentWidget();
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(4, 4));
    settle();
  }
  // Starts the download rescan and confirms it.
  void downloadConfirmed() {
    click("summary.downloadCloudFiles");
    click("summary.downloadDialog.confirm");
  }
};

TEST_F(ScanSummaryRescanTest, KeptPhotosAreSavedThenRescannedAndTheNewSummaryTakesThePlace) {
  openFolders();
  click("summary.showKeptPhotos");
  ASSERT_TRUE(dialog());
  EXPECT_EQ(fakes_->settingsFake.saves, 1) << "saved before the scan";
  EXPECT_TRUE(fakes_->settingsFake.stored.showPreviouslyKeptPhotos);
  EXPECT_TRUE(screen_->settings().showPreviouslyKeptPhotos);
  ASSERT_NE(scan(), nullptr);
  EXPECT_TRUE(scan()->options().showPreviouslyKeptPhotos);
  EXPECT_FALSE(scan()->options().forceHydrateCloudFiles);
  // The flag beside each path marks a lower-priority folder. The rescan has to carry it over, and
  // the new summary's request is checked for the same folder further down.
  EXPECT_EQ(scan()->roots(), (std::vector<bridge::ScanRootDto>{{"/photos/a", false}, {"/photos/b", true}}));
  EXPECT_EQ(find<QLabel>(QStringLiteral("scanProgress.title"))->text(),
            QStringLiteral("Scanning again with your kept photos"));
  // No progress has arrived yet, so there is no total to draw a bar from.
  EXPECT_TRUE(find(QStringLiteral("scanProgress.spinner")));

  scan()->progress(QStringLiteral("analyzing"), 30, 120);
  settle();
  ASSERT_TRUE(find(QStringLiteral("scanProgress.bar")));
  // 30 of 120 is a quarter.
  EXPECT_DOUBLE_EQ(find<ProgressBar>(QStringLiteral("scanProgress.bar"))->value(), 0.25);
  EXPECT_EQ(find<QLabel>(QStringLiteral("scanProgress.status"))->text(), QStringLiteral("Analyzing photos: 30 / 120"));
  // The elapsed time comes from the fake clock, so two seconds pass without any waiting.
  fakes_->clockFake.advance(std::chrono::seconds(2));
  settle();
  EXPECT_EQ(find<QLabel>(QStringLiteral("scanProgress.elapsed"))->text(), QStringLiteral("0:02 elapsed"));
  // A total of zero brings the spinner back after the bar was already shown, so the dialog has to
  // switch in both directions.
  scan()->progress(QStringLiteral("analyzing"), 0, 0);
  settle();
  EXPECT_TRUE(find(QStringLiteral("scanProgress.spinner"))) << "no total, no bar";

  scan()->done(rescanned());
  settle();
  EXPECT_FALSE(dialog());
  ASSERT_NE(topSummary(), nullptr);
  EXPECT_NE(topSummary(), screen_) << "replaced";
  EXPECT_EQ(topSummary()->request().summary.totalPhotos, 13);
  EXPECT_TRUE(topSummary()->settings().showPreviouslyKeptPhotos);
  EXPECT_EQ(topSummary()->request().lowerPriorityRoots, QStringList{"/photos/b"});
  // The page first pushed is gone, so whoever waits for it gets an answer. It carries no follow-up
  // because the rescan already ran here.
  EXPECT_TRUE(answered_);
  EXPECT_EQ(followUp_, std::nullopt) << "the home screen runs nothing";
  // Still the page underneath and one summary; a depth of 3 would mean that the new summary was
  // pushed over the old one.
  EXPECT_EQ(navigator_->depth(), 2);
  EXPECT_TRUE(fakes_->usageFake.counted.empty()) << "nothing counted of its own";
}

TEST_F(ScanSummaryRescanTest, CancelByButtonOrEscapeKeepsTheOldResults) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "Cancel");
    // Each way of cancelling starts with fresh fakes, so the saved setting checked at the end of
    // the round is this round's own.
    fakes_ = std::make_unique<testing::FakeAppServices>();
    openFolders();
    click("summary.showKeptPhotos");
    ASSERT_TRUE(dialog());
    clickScrim();
    ASSERT_TRUE(dialog()) << "the scrim does not close it";
    if (escape) {
      pressEscape();
    } else {
      click("scanProgress.cancel");
    }
    EXPECT_FALSE(dialog());
    EXPECT_TRUE(scan()->cancelled());
    EXPECT_EQ(topSummary(), screen_);
    // 11 is the photo count of the first summary.
    EXPECT_EQ(screen_->request().summary.totalPhotos, 11);
    EXPECT_EQ(snackbarText(), QStringLiteral("Scan stopped. Results are unchanged."));
    // The setting was saved before the scan began, and cancelling stops only the scan.
    EXPECT_TRUE(fakes_->settingsFake.stored.showPreviouslyKeptPhotos) << "stays saved";
    EXPECT_TRUE(isEnabled(QStringLiteral("summary.showKeptPhotos")));
  }
}

TEST_F(ScanSummaryRescanTest, AScanWithoutItsDoneEventOrWithAnErrorShowsWhy) {
  openFolders();
  click("summary.showKeptPhotos");
  scan()->progress(QStringLiteral("grouping"), 0, 0);
  settle();
  EXPECT_EQ(find<QLabel>(QStringLiteral("scanProgress.status"))->text(),
            QStringLiteral("Grouping duplicates and classifying..."));
  // An end without an exception shows the generic message but reports nothing to the diagnostics,
  // as there is no error to describe.
  scan()->fail(nullptr);  // the end without a done event
  settle();
  EXPECT_FALSE(dialog());
  EXPECT_EQ(topSummary(), screen_);
  EXPECT_EQ(snackbarText(), tr(texts()->commonErrorGeneric()));
  EXPECT_TRUE(fakes_->diagnosticsFake.failures.isEmpty());

  // Both failures show the same text. Without clearing the queue, the first message could satisfy
  // the check for the second.
  app::SnackbarQueue::of(navigator_.get()).clearAll();
  // That the download can start on the same page also shows that the first failure left its button
  // usable.
  downloadConfirmed();
  scan()->fail(std::make_exception_ptr(std::runtime_error("disk went away")));
  settle();
  EXPECT_EQ(topSummary(), screen_);
  // The entry joins the name of the failed action to the exception's own text, while the user sees
  // only the generic message.
  EXPECT_EQ(fakes_->diagnosticsFake.failures, QStringList{"scan_summary_cloud_download: disk went away"});
  EXPECT_EQ(snackbarText(), tr(texts()->commonErrorGeneric()));
}

TEST_F(ScanSummaryRescanTest, TheDownloadQuestionTellsTheFreeSpaceAndWarnsWhenItIsShort) {
  // The download needs 1000 bytes. 999 free is short and warns, exactly 1000 is enough, and an
  // unknown amount shows neither the free-space line nor a warning.
  const struct {
    const char* name;
    std::optional<qint64> free;
    bool freeLine;
    bool warning;
  } cases[] = {
      {"free space unknown", std::nullopt, false, false},
      {"one byte short", 999, true, true},
      {"just enough", 1000, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes_ = std::make_unique<testing::FakeAppServices>();
    fakes_->probesFake.freeBytes = c.free;
    openFolders();
    click("summary.downloadCloudFiles");
    // Both folders go to the probe in a single question.
    EXPECT_EQ(fakes_->probesFake.askedPaths, (QList<QStringList>{{"/photos/a", "/photos/b"}}));
    ASSERT_TRUE(find(QStringLiteral("summary.downloadDialog")));
    EXPECT_EQ(static_cast<bool>(find(QStringLiteral("summary.downloadFreeSpace"))), c.freeLine);
    EXPECT_EQ(static_cast<bool>(find(QStringLiteral("summary.downloadWarning"))), c.warning);
    // The warning advises but does not block: Download can still be pressed with too little space.
    EXPECT_TRUE(isEnabled(QStringLiteral("summary.downloadDialog.confirm")));
    // While the space is short, Download is no longer the action the dialog puts forward.
    auto* confirm = qobject_cast<KitButton*>(find(QStringLiteral("summary.downloadDialog.confirm")));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->kind(), c.warning ? ButtonKind::outlined : ButtonKind::filled);
    click("summary.downloadDialog.cancel");
    EXPECT_FALSE(find(QStringLiteral("summary.downloadDialog")));
    EXPECT_EQ(scan(), nullptr) << "no scan after Cancel";
  }
}

TEST_F(ScanSummaryRescanTest, TheForcedDownloadHoldsForThatScanOnly) {
  openFolders();
  downloadConfirmed();
  ASSERT_NE(scan(), nullptr);
  // The flag travels in this scan's options only. With nothing saved, a later scan built from the
  // stored settings does not download again.
  EXPECT_TRUE(scan()->options().forceHydrateCloudFiles);
  EXPECT_EQ(fakes_->settingsFake.saves, 0) << "not stored";
  EXPECT_EQ(find<QLabel>(QStringLiteral("scanProgress.title"))->text(),
            QStringLiteral("Downloading and analyzing cloud files..."));
  click("scanProgress.cancel");
  // The message differs from that of a cancelled kept-photos rescan, so the page has to remember
  // which of the two was running.
  EXPECT_EQ(snackbarText(), QStringLiteral("Download canceled. Nothing was added to this scan."));
}

TEST_F(ScanSummaryRescanTest, ALibrarySummaryPopsItsFollowUpWithoutADialog) {
  // For these two sources the page does not scan by itself: it pops and leaves the follow-up to
  // its caller. The cases pair each button with a different source.
  const struct {
    const char* name;
    ScanSource source;
    std::function<void(ScanSummaryRescanTest&)> act;
    ScanSummaryFollowUp followUp;
  } cases[] = {
      {"kept photos", ScanSource::applePhotos, [](ScanSummaryRescanTest& t) { t.click("summary.showKeptPhotos"); },
       ScanSummaryFollowUp::rescanIncludingKept},
      {"download from a picked folder", ScanSource::androidFolder,
       [](ScanSummaryRescanTest& t) { t.downloadConfirmed(); }, ScanSummaryFollowUp::downloadCloudOriginals},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes_ = std::make_unique<testing::FakeAppServices>();
    ScanSummaryRequest request = folderRequest(withKeptAndCloud());
    request.scanSource = c.source;
    open(request);
    c.act(*this);
    EXPECT_EQ(scan(), nullptr);
    EXPECT_FALSE(dialog());
    EXPECT_TRUE(answered_);
    EXPECT_EQ(followUp_, c.followUp);
  }
  // The fakes are made anew for each case, so after the loop they belong to the download, the last
  // one.
  EXPECT_TRUE(fakes_->settingsFake.stored.showPreviouslyKeptPhotos == false) << "the download saves nothing";
}

TEST_F(ScanSummaryRescanTest, TheRescanButtonsWaitWhileAFollowUpRuns) {
  // A second click during the settings save, or during the free-space probe, would start a
  // second scan of the same index.
  openFolders();
  // The save stays pending until it is released, which keeps the page between the click and the
  // start of the scan.
  fakes_->settingsFake.hold.hold();
  click("summary.showKeptPhotos");
  EXPECT_FALSE(isEnabled(QStringLiteral("summary.showKeptPhotos")));
  EXPECT_FALSE(isEnabled(QStringLiteral("summary.downloadCloudFiles")));
  // These clicks fall on disabled buttons. If the first got through, it would save and scan twice;
  // if the second did, it would ask the probe.
  click("summary.showKeptPhotos");
  click("summary.downloadCloudFiles");
  EXPECT_TRUE(fakes_->probesFake.askedPaths.isEmpty());
  fakes_->settingsFake.hold.release();
  settle();
  EXPECT_EQ(fakes_->libraryFake.scans.size(), 1u);
  EXPECT_EQ(fakes_->settingsFake.saves, 1);
  click("scanProgress.cancel");
  // Cancelling ends the follow-up and gives the buttons back, which the second half of the test
  // needs.
  EXPECT_TRUE(isEnabled(QStringLiteral("summary.showKeptPhotos")));

  // The same wait, now at the probe that comes before the download question.
  fakes_->probesFake.hold.hold();
  click("summary.downloadCloudFiles");
  EXPECT_FALSE(isEnabled(QStringLiteral("summary.downloadCloudFiles")));
  click("summary.downloadCloudFiles");
  click("summary.showKeptPhotos");
  fakes_->probesFake.hold.release();
  settle();
  EXPECT_EQ(fakes_->probesFake.askedPaths.size(), 1);
  EXPECT_EQ(all(QStringLiteral("summary.downloadDialog")).size(), 1);
  // Still the one save from the first half, so the click on the kept-photos button during the
  // probe did nothing.
  EXPECT_EQ(fakes_->settingsFake.saves, 1);
}

}  // namespace
}  // namespace tovrin::app
