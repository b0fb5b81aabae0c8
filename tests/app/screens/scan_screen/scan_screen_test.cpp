// The home screen driven by clicks on its real widgets over fake services: the folder list and
// its marks, the recent folders and their rows, the idle view changed in place under the
// keyboard focus, the request guard, the scanning view on the fake clock, the ways a scan
// ends as the user sees them, the summary it opens, the cancel dialog, the update prompt, the
// return from the settings page and the permission card.
#include "app/screens/scan_screen/scan_screen_fixture.h"
#include "l10n/lookup.h"
#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/progress_bar.h"
#include "packages/ui_kit/snackbar.h"
#include "screens/scan_summary_follow_up.h"
#include "services/updates/update_checker.h"
#include "support/loopback_http_server.h"
#include "support/newer_release_offer.h"
#include "widgets/elided_text.h"

namespace tovrin::app {
namespace {

using namespace std::chrono_literals;
using testing::processPostedEvents;
using usage::UsageCounter;

// Each case gets fresh fake services and a fresh screen, so folders picked in one cannot show up
// in the next. The rows are compared in list order by their "path" property. The added count
// follows folders taken into the list and does not fall on removal: in the third case /A and /B go
// in, /A goes out, one row is left and the count is still 2.
TEST_F(ScanScreenTest, FolderListRowsChipsAndScanButton) {
  const auto english = lookupAppLocalizations({"en", "", ""});
  const struct {
    const char* name;
    std::function<void(ScanScreenTest&)> act;
    QStringList rows;
    int chips;
    int added;
  } cases[] = {
      {"one folder: no chip", [](ScanScreenTest& t) { t.pick("/A"); }, {"/A"}, 0, 1},
      {"two folders: a chip on each",
       [](ScanScreenTest& t) {
         t.pick("/A");
         t.pick("/B");
       },
       {"/A", "/B"},
       2,
       2},
      {"removing one hides the chips",
       [](ScanScreenTest& t) {
         t.pick("/A");
         t.pick("/B");
         t.click(t.rowOf("home.folderRow", "/A")->findChild<QWidget*>("home.removeFolder"));
       },
       {"/B"},
       0,
       2},
      {"a duplicate pick changes nothing",
       [](ScanScreenTest& t) {
         t.pick("/A");
         t.pick("/A");
       },
       {"/A"},
       0,
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fakes can be swapped here because the end of the turn before has reset the navigator and
    // settled, so no screen is left that still uses the old ones.
    fakes_ = std::make_unique<testing::FakeAppServices>();
    open();
    openFolders();
    c.act(*this);
    QStringList rows;
    for (QWidget* row : all("home.folderRow")) rows << row->property("path").toString();
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(all("home.lowerPriority").size(), c.chips);
    EXPECT_EQ(added(), c.added);
    // The expected label comes from the catalogue in use, with the row count as its number, so the
    // check holds in whatever language the test runs. The fixed English wording is checked once,
    // after the loop.
    EXPECT_EQ(find<QAbstractButton>("home.scanFolders")->text(),
              catalogueText(currentLocalizations().catalogue()->scanScreenScanLibraryButton(c.rows.size())));
    // With folders picked, the photo library button steps back to an outline. On an untouched home
    // screen it is filled, and beside the permission card it is plain text.
    EXPECT_EQ(find<KitButton>("scan.photoLibrary")->kind(), ButtonKind::outlined);
    navigator_.reset();
    settle();
  }
  // The singular drops the number and the plural carries it, so one folder must not read "Scan 1
  // Library".
  EXPECT_EQ(english->scanScreenScanLibraryButton(1), "Scan Library");
  EXPECT_EQ(english->scanScreenScanLibraryButton(2), "Scan 2 Libraries");
}

// The folder list refuses the second /A, so the added count stays at 1, but both picks reach the
// photo source. Remembering a pick must therefore not hang on whether the list took it.
TEST_F(ScanScreenTest, ADuplicatePickIsStillRemembered) {
  open();
  openFolders();
  pick("/A");
  pick("/A");
  EXPECT_EQ(fakes_->photoSourcesFake.remembered, (QStringList{"/A", "/A"}));
  EXPECT_EQ(added(), 1);
}

// The mark belongs to the folder and not to the chip that shows it. Removing /A leaves one row and
// so no chip, yet the scan must still get /B with its lower priority set to true.
TEST_F(ScanScreenTest, AMarkStaysWhileItsChipIsHiddenAndIsSent) {
  open();
  openFolders();
  pick("/A");
  pick("/B");
  click(rowOf("home.folderRow", "/B")->findChild<QWidget*>("home.lowerPriority"));
  click(rowOf("home.folderRow", "/A")->findChild<QWidget*>("home.removeFolder"));
  EXPECT_TRUE(all("home.lowerPriority").isEmpty());
  click("home.scanFolders");
  ASSERT_NE(scan(), nullptr);
  EXPECT_EQ(scan()->roots(), (std::vector<bridge::ScanRootDto>{{"/B", true}}));
}

// Ticking a recent folder adds it to the same list that the folder picker fills, and unticking
// takes it out together with its mark. The ticks leave the recent list itself alone, so both rows
// are there at the end although only /R2 is still chosen.
TEST_F(ScanScreenTest, RecentFoldersTickAndUntick) {
  fakes_->settingsFake.stored.recentLibraries = {"/R1", "/R2"};
  open();
  QStringList headerTexts;
  for (const QLabel* label : find("home.recentToggle")->findChildren<QLabel*>()) headerTexts << label->text();
  EXPECT_TRUE(headerTexts.contains(catalogueText(currentLocalizations().catalogue()->scanScreenRecentTitle(2))));
  click("home.recentToggle");
  EXPECT_FALSE(find("home.foldersCard"));
  {
    // The opened list has only asked for its layout so far. Delivering the posted requests here
    // makes the positions below final; without it they could be read before the rows are placed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const auto* hint = find<QLabel>("home.recentHint");
    const auto* rowTitle = rowOf("home.recentRow", "/R1")->findChild<QLabel*>();
    ASSERT_TRUE(hint && rowTitle);
    // The left edge of the contents is measured, not that of the label, because the hint may be
    // indented by its margins. Mapping both points to the screen makes widgets at different depths
    // comparable.
    EXPECT_EQ(hint->mapTo(screen_, hint->contentsRect().topLeft()).x(), rowTitle->mapTo(screen_, QPoint(0, 0)).x())
        << "the hint stands in line with the rows under it";
  }
  click(rowOf("home.recentRow", "/R1"));
  EXPECT_TRUE(find("home.foldersCard")) << "ticking a recent folder opens the card";
  EXPECT_EQ(screen_->folders().roots(), QStringList{"/R1"});
  EXPECT_EQ(added(), 1);
  click(rowOf("home.recentRow", "/R2"));
  // /R2 has to be ticked first: the priority chip shows from two folders on, so /R1 alone would
  // have nothing to click.
  click(rowOf("home.folderRow", "/R1")->findChild<QWidget*>("home.lowerPriority"));
  EXPECT_TRUE(screen_->folders().isLowerPriority("/R1"));
  click(rowOf("home.recentRow", "/R1"));
  EXPECT_EQ(screen_->folders().roots(), QStringList{"/R2"});
  EXPECT_FALSE(screen_->folders().isLowerPriority("/R1")) << "unticking clears the mark";
  EXPECT_EQ(added(), 2);
  EXPECT_TRUE(find(QStringLiteral("home.recentRow"))) << "the list stays open";
  EXPECT_EQ(all("home.recentRow").size(), 2) << "the title counts the stored entries, not the ticked";
}

// The path is far too long for a window 360 px wide, so it must be cut, while /R2 beside it must
// be shown whole. What the row cuts off stays reachable: the tooltip and the checkbox's accessible
// name both hold the full path.
TEST_F(ScanScreenTest, RecentFolderRowsShowAFolderIconAndOneLineCutShort) {
  const QString longPath = QStringLiteral("/home/someone/Pictures/") + QString(40, u'x') + QStringLiteral("/holidays");
  fakes_->settingsFake.stored.recentLibraries = {longPath, QStringLiteral("/R2")};
  open();
  click("home.recentToggle");
  // The window is narrowed after the list has opened, so the rows have to fit themselves to a new
  // width and not just to the one they were built with.
  navigator_->resize(360, 700);
  settle();
  QWidget* row = rowOf("home.recentRow", longPath);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->toolTip(), longPath);
  const auto* icon = row->findChild<QLabel*>(QStringLiteral("home.recentRowIcon"));
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->pixmap().isNull()) << "a folder icon leads the row";
  auto* text = row->findChild<ElidedText*>(QStringLiteral("home.recentRowPath"));
  ASSERT_NE(text, nullptr);
  // A wrapped path would make the label at least two font heights tall, so equality with one
  // height rules out wrapping.
  EXPECT_EQ(text->height(), text->fontMetrics().height()) << "one line";
  EXPECT_TRUE(text->shownText().endsWith(QChar(0x2026))) << text->shownText().toStdString();
  EXPECT_LE(row->geometry().right(), row->parentWidget()->width()) << "the row fits the window";
  auto* check = row->findChild<QAbstractButton*>();
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->accessibleName(), longPath);
  const ElidedText* shortText = rowOf("home.recentRow", "/R2")->findChild<ElidedText*>("home.recentRowPath");
  EXPECT_EQ(shortText->shownText(), QStringLiteral("/R2"));
}

// The cases run in order on one screen and their effects add up. Ticking /R1 opens the folders
// card, the link closes it, the tips toggle leaves the folders alone, and ticking /R2 opens the
// card again. The two checks after the loop rest on that order.
TEST_F(ScanScreenTest, TheIdleViewChangesInPlaceAndTheKeyboardFocusStays) {
  fakes_->settingsFake.stored.recentLibraries = {"/R1", "/R2"};
  open();
  click("home.recentToggle");
  const QPointer<QWidget> view = find("home.idleView");
  ASSERT_TRUE(view);
  const struct {
    const char* name;
    std::function<QWidget*()> control;
  } cases[] = {
      {"a recent folder's checkbox", [&] { return rowOf("home.recentRow", "/R1")->findChild<QAbstractButton*>(); }},
      {"the folders link", [&] { return find("home.scanFoldersLink"); }},
      {"the tips toggle", [&] { return find("home.tipsToggle"); }},
      {"the other recent folder's checkbox",
       [&] { return rowOf("home.recentRow", "/R2")->findChild<QAbstractButton*>(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A QPointer turns null when its widget is destroyed. A rebuilt view with a lookalike control
    // would thus fail the check, which a lookup by name alone would miss.
    const QPointer<QWidget> control = c.control();
    ASSERT_TRUE(control);
    control->setFocus(Qt::TabFocusReason);
    // Space presses the focused control as a keyboard user would. If the view were rebuilt on the
    // change, the focus would be lost and the next Tab would start from somewhere else.
    QTest::keyClick(control, Qt::Key_Space);
    settle();
    EXPECT_EQ(find("home.idleView"), view.data()) << "not built again";
    EXPECT_TRUE(control) << "the control stays";
    EXPECT_EQ(navigator_->focusWidget(), control.data());
  }
  EXPECT_EQ(screen_->folders().roots(), (QStringList{"/R1", "/R2"}));
  EXPECT_TRUE(find("home.foldersCard")) << "ticking a recent folder opened the card after the link closed it";
}

// The guard is tried on both ways to start: first the photo library with its access request held,
// then the folders with their settings held. In each, the second click lands while the first
// request is still waiting, the moment when a second run could slip in.
TEST_F(ScanScreenTest, ADoublePressStartsOneRequest) {
  int flows = 0;
  // The hold keeps the first flow suspended in libraryAccess(). Without it the flow could finish
  // before the second click, and a second start would then be legitimate.
  fakes_->photoSourcesFake.hold.hold();
  slots_.photosFlow = [&](ScanScreen&, PhotosScanOptions) -> QCoro::Task<> {
    ++flows;
    co_await fakes_->photoSourcesFake.libraryAccess();
  };
  open();
  click("scan.photoLibrary");
  click("scan.photoLibrary");
  EXPECT_EQ(flows, 1);
  // The settings are held before the first flow is let go, so the folder scan started further down
  // is sure to wait on them for both of its clicks.
  fakes_->settingsFake.hold.hold();
  fakes_->photoSourcesFake.hold.release();
  settle();
  openFolders();
  pick("/A");
  click("home.scanFolders");
  click("home.scanFolders");
  fakes_->settingsFake.hold.release();
  settle();
  EXPECT_EQ(fakes_->libraryFake.scans.size(), 1u);
  // The count is still 1 after the folder scan, so that scan did not pass through the photo
  // library's flow.
  EXPECT_EQ(flows, 1);
}

// The view is followed through one run: a spinner while no total is known, a bar while photos are
// analyzed, and a spinner again for grouping. The fake clock moves only when told, so the elapsed
// times can be compared exactly.
TEST_F(ScanScreenTest, ScanningViewByPhaseAndTotal) {
  open();
  startScan({"/A"});
  ASSERT_TRUE(screen_->isBusy());
  EXPECT_TRUE(find("scan.spinner"));
  EXPECT_FALSE(find("scan.progressBar"));
  EXPECT_EQ(text("scan.header"), tr(t()->scanScreenAnalyzingInFolder("/A")));
  EXPECT_EQ(text("scan.status"), tr(t()->scanScreenScanningFolders()));
  EXPECT_EQ(text("scan.elapsed"), tr(t()->scanScreenElapsedTime("0:00")));
  EXPECT_TRUE(find("scan.tipsCarousel"));
  const auto headerTop = [this] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return find("scan.header")->mapTo(screen_, QPoint(0, 0)).y();
  };
  // The header's height on the screen is noted with the spinner up, to be compared once the bar
  // has replaced it. A bar taking less room than the spinner would otherwise make the texts jump.
  const int headerTopWithSpinner = headerTop();
  scan()->progress("analyzing", 30, 120);
  EXPECT_EQ(text("scan.status"), tr(t()->scanScreenScanningFolders())) << "repaints wait for the next frame";
  frame();
  EXPECT_EQ(headerTop(), headerTopWithSpinner) << "the texts stay put when the bar takes the spinner's place";
  ASSERT_TRUE(find<ProgressBar>("scan.progressBar"));
  // 30 of 120 photos is a quarter, so the bar stands at 0.25.
  EXPECT_DOUBLE_EQ(find<ProgressBar>("scan.progressBar")->value(), 0.25);
  EXPECT_EQ(find("scan.progressBar")->size(), QSize(240, 8));
  EXPECT_FALSE(find("scan.spinner"));
  EXPECT_EQ(text("scan.status"), tr(t()->scanScreenAnalyzingProgress(30, 120)));
  // The counts are complete here, 120 of 120, but the phase decides: grouping gets the spinner and
  // its own text, not a full bar.
  scan()->progress("grouping", 120, 120);
  frame();
  EXPECT_TRUE(find("scan.spinner"));
  EXPECT_EQ(text("scan.status"), tr(t()->scanScreenGrouping()));
  // The two frames above have used up 32 ms, so this step brings the clock to 5 s and the frame
  // after it goes just past, shown as 0:05. The next step takes off that one frame's 16 ms in the
  // same way and reaches 3600 s, where the text gains an hours part.
  fakes_->clockFake.advance(5s - 32ms);
  frame();
  EXPECT_EQ(text("scan.elapsed"), tr(t()->scanScreenElapsedTime("0:05")));
  fakes_->clockFake.advance(3595s - 16ms);
  frame();
  EXPECT_EQ(text("scan.elapsed"), tr(t()->scanScreenElapsedTime("1:00:00")));
  EXPECT_FALSE(find("nav.settings") == nullptr) << "settings stay reachable while scanning";
}

// A scan counts as completed when its done event has come and the stream has then ended without an
// error. The first case has the event but ends in an error, the second ends with neither an error
// nor the event, and both show the general error text and open no summary. The exception's own
// words, "disk gone", do not reach the user.
TEST_F(ScanScreenTest, EndsAsTheUserSeesThem) {
  const struct {
    const char* name;
    std::function<void(testing::HandDrivenScan&)> end;
    bool errorShown;
    bool summaryPushed;
  } cases[] = {
      {"error after the done event",
       [](testing::HandDrivenScan& s) {
         s.sendDone(summaryOf(3));
         s.fail(std::make_exception_ptr(std::runtime_error("disk gone")));
       },
       true, false},
      {"closed after grouping",
       [](testing::HandDrivenScan& s) {
         s.progress("grouping", 3, 3);
         // A null exception stands for a stream that simply closes. Without a done event there are
         // no totals to show, so this too is an error.
         s.fail(nullptr);
       },
       true, false},
      {"completed", [](testing::HandDrivenScan& s) { s.done(summaryOf(3)); }, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes_ = std::make_unique<testing::FakeAppServices>();
    // The recorded summary requests live in the fixture and would carry over from the turn before,
    // so they are emptied along with the fakes.
    summaries_ = {};
    open();
    startScan({"/A"});
    c.end(*scan());
    waitUntil([&] { return !screen_->isBusy(); });
    EXPECT_EQ(find("home.error") != nullptr, c.errorShown);
    if (c.errorShown) {
      EXPECT_EQ(text("home.error"), generic());
    }
    EXPECT_EQ(summaries_.requests.size(), c.summaryPushed ? 1u : 0u);
    navigator_.reset();
    settle();
  }
}

// Both answers are tried one after the other on the same running scan, so the second dialog also
// shows that the first left the run intact and that it can be asked again.
TEST_F(ScanScreenTest, KeepScanningAndEscapeLeaveTheScanRunning) {
  open();
  startScan({"/A"});
  for (const bool byEscape : {false, true}) {
    SCOPED_TRACE(byEscape ? "Escape" : "Keep Scanning");
    click("scan.cancel");
    ASSERT_TRUE(find("scan.cancelDialog"));
    if (byEscape) {
      QTest::keyClick(find("scan.cancelDialog"), Qt::Key_Escape);
      settle();
    } else {
      click("scan.keepScanning");
    }
    EXPECT_FALSE(find("scan.cancelDialog"));
    EXPECT_TRUE(screen_->isBusy());
    EXPECT_FALSE(scan()->cancelled());
  }
  // The time is counted from the start of the scan, so neither dialog may pause or restart it.
  // Seven seconds plus a few frames are cut to whole seconds, hence 0:07.
  fakes_->clockFake.advance(7s);
  frame();
  EXPECT_EQ(text("scan.elapsed"), tr(t()->scanScreenElapsedTime("0:07"))) << "the clock kept counting";
}

// The scan's done event arrives while the cancel dialog is still open, and the user then confirms.
// The user's answer wins: the result is dropped, no error is shown, and the cancellation is
// counted once.
TEST_F(ScanScreenTest, ACancelAfterTheDoneEventReturnsToIdleWithoutASummary) {
  open();
  startScan({"/A"});
  scan()->progress("analyzing", 4, 9);
  frame();
  click("scan.cancel");
  scan()->sendDone(summaryOf(9));
  click("scan.cancelConfirm");
  EXPECT_FALSE(screen_->isBusy()) << "the idle view returns at once";
  EXPECT_TRUE(find("scan.photoLibrary"));
  EXPECT_TRUE(scan()->cancelled());
  // This gives the done event already sent its chance to be handled. A summary opened late by it
  // would show up in the checks that follow.
  settle();
  EXPECT_TRUE(summaries_.requests.empty());
  EXPECT_FALSE(find("home.error"));
  const auto& counted = fakes_->usageFake.counted;
  EXPECT_EQ(std::count(counted.begin(), counted.end(), UsageCounter::scanCancelled), 1);
}

// The user has the cancel dialog open when the run ends by itself, once with an error and once
// with a result. The question is then pointless, so the run takes its dialog away before it shows
// what came of it, and nothing is counted as a cancellation.
TEST_F(ScanScreenTest, TheRunClosesItsOwnCancelDialogWhenItEnds) {
  const struct {
    const char* name;
    bool completes;
  } cases[] = {{"before the error shows", false}, {"before the summary", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes_ = std::make_unique<testing::FakeAppServices>();
    summaries_ = {};
    open();
    startScan({"/A"});
    click("scan.cancel");
    // The button may be destroyed together with its dialog, and a plain pointer would then dangle.
    // The QPointer lets the late click further down happen only if the button still exists.
    QPointer<QWidget> confirm = find("scan.cancelConfirm");
    ASSERT_TRUE(confirm);
    if (c.completes) {
      scan()->done(summaryOf(2));
    } else {
      scan()->fail(std::make_exception_ptr(std::runtime_error("broken")));
    }
    waitUntil([&] { return !screen_->isBusy(); });
    EXPECT_FALSE(find("scan.cancelDialog"));
    EXPECT_EQ(summaries_.requests.size(), c.completes ? 1u : 0u);
    EXPECT_EQ(find("home.error") != nullptr, !c.completes);
    EXPECT_EQ(navigator_->topEntry() == summaries_.open.data(), c.completes) << "the summary stands alone on top";
    if (confirm) click(confirm);  // a late answer changes nothing
    EXPECT_EQ(summaries_.requests.size(), c.completes ? 1u : 0u);
    const auto& counted = fakes_->usageFake.counted;
    EXPECT_EQ(std::count(counted.begin(), counted.end(), UsageCounter::scanCancelled), 0);
    navigator_.reset();
    settle();
  }
}

// The run takes its own copy of the folders at the click. Later changes to the list on the screen
// must not reach the scan, its header, the summary request or the stored folders.
TEST_F(ScanScreenTest, TheRunScansTheFoldersAsTheyWereWhenItStarted) {
  fakes_->settingsFake.stored.recentLibraries = {"/C"};
  open();
  openFolders();
  pick("/A");
  pick("/B");
  // Holding the settings stretches the gap between the click and the start of the scan, which
  // makes room for changing the list in between.
  fakes_->settingsFake.hold.hold();
  click("home.scanFolders");
  // While the run's settings load, B goes and C comes.
  click(rowOf("home.folderRow", "/B")->findChild<QWidget*>("home.removeFolder"));
  click("home.recentToggle");
  click(rowOf("home.recentRow", "/C"));
  fakes_->settingsFake.hold.release();
  settle();
  ASSERT_NE(scan(), nullptr);
  EXPECT_EQ(scan()->roots(), (std::vector<bridge::ScanRootDto>{{"/A", false}, {"/B", false}}));
  EXPECT_EQ(text("scan.header"), tr(t()->scanScreenAnalyzingInFolders(2)));
  scan()->done(summaryOf(5));
  waitUntil([&] { return !summaries_.requests.empty(); });
  EXPECT_EQ(summaries_.requests[0].roots, (QStringList{"/A", "/B"}));
  // Each scanned folder moves to the front in turn: /A gives A, C and then /B gives B, A, C. The
  // last scan's roots keep the order of the list instead. /C stands last as an old entry, since
  // ticking it came too late for this run.
  EXPECT_EQ(fakes_->settingsFake.stored.recentLibraries, (QStringList{"/B", "/A", "/C"}));
  EXPECT_EQ(fakes_->settingsFake.stored.lastScanRoots, (QStringList{"/A", "/B"}));
}

// One folder that cannot be opened stops the whole run, even though /A could be read. Nothing is
// stored either, so /A does not join the recent folders. The message names the folder by the last
// part of its path, "Locked" for /photos/Locked.
TEST_F(ScanScreenTest, AFolderThatCannotBeOpenedIsNamedBeforeAnyScanAndNotRemembered) {
  fakes_->settingsFake.stored.recentLibraries = {"/C"};
  fakes_->photoSourcesFake.unopenable.insert(QStringLiteral("/photos/Locked"), QStringLiteral("Permission denied"));
  open();
  openFolders();
  pick("/A");
  pick("/photos/Locked");
  click("home.scanFolders");
  settle();
  EXPECT_EQ(scan(), nullptr) << "no scan started";
  EXPECT_EQ(text("home.error"), tr(t()->scanScreenFolderCannotBeOpened("Locked")));
  EXPECT_EQ(fakes_->settingsFake.stored.recentLibraries, (QStringList{"/C"}));
  EXPECT_TRUE(summaries_.requests.empty());
}

// One run is followed to its end: the mark on /A arrives as a lower priority root, the desktop
// notice carries the photo total of 12, and the summary page lies on top. A folder scan has no
// date range, so the request leaves the dates empty.
TEST_F(ScanScreenTest, ACompletedScanOpensItsSummaryAndTellsTheDesktop) {
  open();
  openFolders();
  pick("/A");
  pick("/B");
  click(rowOf("home.folderRow", "/A")->findChild<QWidget*>("home.lowerPriority"));
  click("home.scanFolders");
  EXPECT_FALSE(find("home.trashButton")) << "no trash button while scanning";
  scan()->done(summaryOf(12));
  waitUntil([&] { return !summaries_.requests.empty(); });
  const ScanSummaryRequest& request = summaries_.requests[0];
  EXPECT_EQ(request.summary.totalPhotos, 12);
  EXPECT_EQ(request.lowerPriorityRoots, QStringList{"/A"});
  EXPECT_EQ(request.scanSource, ScanSource::folders);
  EXPECT_FALSE(request.dates.has_value());
  EXPECT_EQ(fakes_->noticesFake.scanNotices, std::vector<qint64>{12});
  EXPECT_EQ(navigator_->topPage(), summaries_.open.data());
  // The summary page closes with a wish to rescan. For a folder scan the home screen must not act
  // on it: the count of scans stays at 1 and the screen stays idle.
  navigator_->pop(ScanSummaryFollowUp::rescanIncludingKept);
  settle();
  EXPECT_EQ(fakes_->libraryFake.scans.size(), 1u) << "a folder summary rescans in place";
  EXPECT_FALSE(screen_->isBusy());
}

TEST_F(ScanScreenTest, BackFromSettingsTheRecentsAreReadAgain) {
  fakes_->settingsFake.stored.recentLibraries = {"/R1", "/R2"};
  open();
  navigator_->registerRoute(QStringLiteral("/settings"), [] {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("settings.page"));
    return page;
  });
  click("home.recentToggle");
  EXPECT_EQ(all("home.recentRow").size(), 2);
  click("nav.settings");
  ASSERT_NE(navigator_->topPage(), screen_);
  fakes_->settingsFake.stored.recentLibraries = {"/R2"};  // removed on the settings page
  navigator_->pop();
  settle();
  EXPECT_EQ(all("home.recentRow").size(), 1);
  EXPECT_TRUE(rowOf("home.recentRow", "/R2"));
}

// An update found while another page is on top is not saved up for the way back; it takes a new
// check on the home page to show the dialog. Once shown and put off, it stays away from this
// screen, even though further checks still report the update.
TEST_F(ScanScreenTest, TheUpdatePromptOpensByItselfOnceAndNeverOverAnotherPage) {
  testing::LoopbackHttpServer server;
  UpdateChecker& checker = fakes_->recommendingFake.checker;
  testing::offerNewerRelease(checker, server);
  open();
  navigator_->registerRoute(QStringLiteral("/settings"), [] { return new QWidget; });
  // An ASSERT that fails in here leaves the lambda and not the test, so the checks after the call
  // still run.
  const auto checkAgain = [&] {
    testing::awaitTask(checker.check());
    settle();
    ASSERT_EQ(checker.status(), UpdateCheckStatus::updateAvailable);
  };

  click("nav.settings");
  checkAgain();
  EXPECT_FALSE(find("updateDialog")) << "not over the settings page";
  navigator_->pop();
  settle();
  EXPECT_FALSE(find("updateDialog")) << "nor later, on the way back";

  checkAgain();
  ASSERT_TRUE(find("updateDialog")) << "on the home page";
  click("updateDialogLater");
  EXPECT_FALSE(find("updateDialog"));
  checkAgain();
  EXPECT_FALSE(find("updateDialog")) << "once per screen";
}

// The desktop's answer decides what the user sees, so the link is held to look at the time before
// it. A link that opened needs no word; one that nothing took brings a snackbar. Each turn needs
// its own screen, because the prompt shows once per screen.
TEST_F(ScanScreenTest, UpdateNowWaitsForTheDesktopAndTellsWhenNothingOpenedTheDownload) {
  const QString url = QStringLiteral("https://example.org/tovrin-9.0.0.tar.xz");
  for (const bool opens : {true, false}) {
    SCOPED_TRACE(opens ? "a browser took it" : "nothing handles the link");
    fakes_ = std::make_unique<testing::FakeAppServices>();
    testing::LoopbackHttpServer server;
    UpdateChecker& checker = fakes_->recommendingFake.checker;
    testing::offerNewerRelease(checker, server, url);
    fakes_->desktopFake.linksOpen = opens;
    // The hold has to be in place before the button is clicked, or the answer would come at once
    // and the waiting state could not be seen.
    fakes_->desktopFake.linkHold.hold();
    open();
    testing::awaitTask(checker.check());
    settle();
    ASSERT_TRUE(find("updateDialog"));
    click("updateDialogUpdateNow");
    EXPECT_EQ(fakes_->desktopFake.openedUrls, QList<QUrl>{QUrl(url)});
    EXPECT_FALSE(find("snackbar")) << "the desktop has not answered yet";
    fakes_->desktopFake.linkHold.release();
    settle();
    const auto* snackbar = find<Snackbar>("snackbar");
    if (opens) {
      EXPECT_FALSE(snackbar);
    } else {
      ASSERT_TRUE(snackbar);
      EXPECT_EQ(snackbar->text(), QStringLiteral("Couldn’t open the update download link."));
    }
    navigator_.reset();
    settle();
  }
}

// The second argument of showError() picks the form: true puts up the permission card and takes
// away the dates and the plain error line, false brings the dates back with the text as an
// ordinary error. The last step shows that the card does not stick once another error follows.
TEST_F(ScanScreenTest, AccessDeniedShowsThePermissionCardInsteadOfTheDates) {
  int opened = 0;
  slots_.datesControl = [](const ScanDates&, std::function<void(ScanDates)>) -> QWidget* {
    auto* control = new QWidget;
    control->setObjectName(QStringLiteral("dates.control"));
    // An empty QWidget asks for no room of its own, so the minimum height gives the dates control
    // a place in the layout.
    control->setMinimumHeight(10);
    return control;
  };
  slots_.openPhotoPermissionSettings = [&] { ++opened; };
  open();
  EXPECT_TRUE(find("dates.control"));
  EXPECT_EQ(find<KitButton>("scan.photoLibrary")->kind(), ButtonKind::filled);
  screen_->showError(QStringLiteral("Photos access was denied."), true);
  settle();
  EXPECT_FALSE(find("dates.control"));
  EXPECT_FALSE(find("home.error"));
  EXPECT_TRUE(find("home.permissionCard"));
  EXPECT_EQ(find<KitButton>("scan.photoLibrary")->kind(), ButtonKind::text);
  click("permission.openSettings");
  EXPECT_EQ(opened, 1);
  screen_->showError(QStringLiteral("Something else"), false);
  settle();
  EXPECT_TRUE(find("dates.control"));
  EXPECT_EQ(text("home.error"), "Something else");
}

// Closing the screen in the middle of a scan has to stop the scan and also every timer the
// scanning view has started. One left behind could later call into a screen that no longer exists.
TEST_F(ScanScreenTest, DestroyedMidScanCancelsItAndLeavesNothingWaiting) {
  open();
  startScan({"/A"});
  // The scan is held on to here, so it can still be asked whether it was cancelled after the
  // screen is gone.
  const auto held = scan();
  navigator_.reset();
  settle();
  EXPECT_TRUE(held->cancelled());
  EXPECT_EQ(fakes_->clockFake.pending(), 0) << "a ticker or repaint outlived the screen";
}

}  // namespace
}  // namespace tovrin::app
