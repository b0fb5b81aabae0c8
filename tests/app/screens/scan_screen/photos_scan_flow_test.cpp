// The photo-library flow of the home screen on fake services, driven by clicks: the privacy
// page and the access request by status, the resume after the settings, the pause for the
// scope step, dates without photos, the export's read reports and scope files, cancels while
// listing and exporting, and the folder list after library scans.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>

#include "scan_screen_fixture.h"
#include "screens/scan_screen/photos_scan_flow.h"
#include "screens/scan_summary_follow_up.h"
#include "services/settings/preferences.h"
#include "utils/detached_task.h"
#include "widgets/photo_privacy_screen.h"
#include "widgets/scan_scope_widgets/scan_dates_texts.h"

namespace tovrin::app {
namespace {

using Json = testing::Json;

// Tests fill the fake photo source and settings, open the home screen, click, and then wait for a
// state instead of a delay. The flow runs asynchronously, so a check made before the matching
// waitUntil may see the step before. A request lasts as long as its scan and the summary opened
// after it, so a test has to end the scan and close the summary before isRequesting turns false.
class PhotosScanFlowTest : public ScanScreenTest {
 public:
  // The flow is bound to the fakes of this moment. A test that replaces fakes_ has to assign
  // photosFlow again, as the table tests do, or clicks would still drive a flow built over the
  // former services.
  PhotosScanFlowTest() { slots_.photosFlow = photosScanFlow(*fakes_, log_); }

  // `count` photos on the device taken `daysAgo` before the fake clock's now.
  static QList<MacosPhoto> photos(int count, int daysAgo = 1, bool local = true, const QString& prefix = "P") {
    QList<MacosPhoto> listed;
    // Photos of one call share one second: with daysAgo 1 it is 1'781'510'400 - 86'400 =
    // 1'781'424'000. The constant has to stay equal to the fake clock's now, or the date range
    // cases would shift.
    const qint64 taken = QDateTime::fromSecsSinceEpoch(1'781'510'400, Qt::UTC).toSecsSinceEpoch() - daysAgo * 86'400;
    for (int i = 0; i < count; ++i) {
      MacosPhoto photo;
      // Ids are the prefix and a running number from 0, so lists joined in one library need
      // different prefixes: photos(3) + photos(1, 1, false, "C") gives P0, P1, P2 and C0. File
      // names follow the ids, which lets tests predict the exported paths.
      photo.id = QStringLiteral("%1%2").arg(prefix).arg(i);
      photo.filename = photo.id + QStringLiteral(".jpg");
      // A fixed size makes byte totals easy to derive: three skipped photos count as 3000 bytes.
      photo.size = 1000;
      photo.created = taken;
      photo.local = local;
      listed.append(photo);
    }
    return listed;
  }
  // Sets the status before and after a request to the same value, so asking for access changes
  // nothing. A test that wants the request to change the status overwrites the fields after this
  // call, not before it.
  void library(const QList<MacosPhoto>& listed, PhotoAccessStatus status = PhotoAccessStatus::authorized) {
    fakes_->photoSourcesFake.libraryPhotos = listed;
    fakes_->photoSourcesFake.access = status;
    fakes_->photoSourcesFake.accessAfterRequest = status;
  }
  // Works on a copy of the stored settings, so the other fields keep their values and just the
  // dates change, in the serialized form the settings hold.
  void storeDates(const ScanDates& dates) {
    AppSettings stored = fakes_->settingsFake.stored;
    stored.scanDates = dates.serialize();
    fakes_->settingsFake.stored = stored;
  }
  // Waits until the batch is through, so a press that follows already finds the mark stored.
  void markIntroShown() {
    testing::awaitTask(
        Preferences::batch([](PreferencesStore& store) { store.setValue(PhotoPrivacyIntro::kShownKey, true); }));
  }
  // A key that was not stored reads as an invalid value, which toBool turns into false.
  bool introStored() {
    return testing::awaitTask(
        Preferences::batch([](PreferencesStore& store) { return store.value(PhotoPrivacyIntro::kShownKey).toBool(); }));
  }
  void pressPhotos() { click("scan.photoLibrary"); }
  // The application comes back to the foreground (the signal the platform sends then).
  void activate() {
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    settle();
  }
  void escape() {
    // The key goes to the navigator's top entry, so it reaches the page that covers the home
    // screen when one is open.
    QTest::keyClick(navigator_->topEntry(), Qt::Key_Escape);
    settle();
  }

  // A field of a log line.
  static Json field(const Json& line, const char* key) {
    // A missing "f" object or a missing key gives a null value, so a comparison with the expected
    // value fails as a normal expectation instead of throwing.
    return line.contains("f") ? line["f"].value(key, Json()) : Json();
  }
  // The log lines named `name`, in order.
  QList<Json> logged(const std::string& name) const {
    // Reads the log anew at each call, so a result taken earlier does not grow with later events.
    // A line without "ev" counts as named "" and matches no event asked for here.
    QList<Json> found;
    for (const Json& line : jsonLines(currentLog())) {
      if (line.value("ev", "") == name) found.append(line);
    }
    return found;
  }
  // The scope paths and roots of the last scan the library was asked for.
  QStringList scopePaths() const {
    // Needs a scan, so callers wait for one first. An empty result means that the scan was not
    // narrowed to single files and covers its whole root folder.
    QStringList paths;
    for (const std::string& path : scan()->options().scopePaths) paths.append(QString::fromStdString(path));
    return paths;
  }
  QString errorText() const { return text("home.error"); }
};

// ---- Access ------------------------------------------------------------------------------------

TEST_F(PhotosScanFlowTest, IntroAccessRequestAndWhatTheHomeScreenShowsByStatus) {
  using S = PhotoAccessStatus;
  enum class Intro { notSeen, seen };
  enum class Answer { none, proceed, escape, back };
  enum class View { scan, permissionCard, errorText, idle };
  const struct {
    const char* name;
    // The status when the button is pressed and the one the access request leaves behind. They
    // differ just in rows that start undecided, since a decided status is not asked about again.
    S before, after;
    Intro intro;
    Answer answer;  // what the user does on the privacy page, when it shows
    // A request is expected even for a status that is already decided, such as denied. It is left
    // out just where the user leaves the privacy page without continuing.
    bool introShows, asked;
    const char* level;  // of "photo_permission", nullptr when none is logged
    View view;
    std::optional<QString> error;
    bool limitedNote = false;
  } cases[] = {
      {"first use, continued", S::notDetermined, S::authorized, Intro::notSeen, Answer::proceed, true, true, "info",
       View::scan, std::nullopt},
      {"first use, left with Escape", S::notDetermined, S::authorized, Intro::notSeen, Answer::escape, true, false,
       nullptr, View::idle, std::nullopt},
      {"first use, left by the back arrow", S::notDetermined, S::authorized, Intro::notSeen, Answer::back, true, false,
       nullptr, View::idle, std::nullopt},
      {"undecided, intro seen before", S::notDetermined, S::authorized, Intro::seen, Answer::none, false, true, "info",
       View::scan, std::nullopt},
      {"undecided, answered denied", S::notDetermined, S::denied, Intro::seen, Answer::none, false, true, "warn",
       View::permissionCard, std::nullopt},
      {"undecided, still undecided", S::notDetermined, S::notDetermined, Intro::seen, Answer::none, false, true, "warn",
       View::errorText, tr(t()->scanScreenApplePhotosAccessNotGranted())},
      {"already granted: no intro", S::authorized, S::authorized, Intro::notSeen, Answer::none, false, true, "info",
       View::scan, std::nullopt},
      {"limited: the note and the scan", S::limited, S::limited, Intro::notSeen, Answer::none, false, true, "info",
       View::scan, std::nullopt, true},
      {"denied: the card, no intro", S::denied, S::denied, Intro::notSeen, Answer::none, false, true, "warn",
       View::permissionCard, std::nullopt},
      {"restricted: the text in the error colour", S::restricted, S::restricted, Intro::notSeen, Answer::none, false,
       true, "warn", View::errorText, tr(t()->scanScreenApplePhotosAccessRestricted())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes_ = std::make_unique<testing::FakeAppServices>();
    slots_.photosFlow = photosScanFlow(*fakes_, log_);
    testing::awaitTask(log_.clear());
    // The preferences outlive the replaced fakes. Without this removal the first row, which
    // continues past the privacy page, would keep the page from showing in the second.
    testing::awaitTask(Preferences::batch([](PreferencesStore& store) { store.remove(PhotoPrivacyIntro::kShownKey); }));
    if (c.intro == Intro::seen) markIntroShown();
    library(photos(3));
    // These two lines have to follow library(), which sets both fields to authorized.
    fakes_->photoSourcesFake.access = c.before;
    fakes_->photoSourcesFake.accessAfterRequest = c.after;
    open();
    pressPhotos();
    if (c.introShows) waitUntil([&] { return find("permission.privacyScreen") != nullptr; });
    EXPECT_EQ(find("permission.privacyScreen") != nullptr, c.introShows);
    if (c.answer == Answer::proceed) click("permission.privacyContinue");
    if (c.answer == Answer::escape) escape();
    if (c.answer == Answer::back) click("nav.back");
    // Two ends are possible: the flow gave up and the request is over, or a scan began, during
    // which the request stays open. Waiting for just one of them would hang in the other rows.
    waitUntil([&] { return !screen_->isRequesting() || scan() != nullptr; });
    EXPECT_EQ(fakes_->photoSourcesFake.accessRequests, c.asked ? 1 : 0);
    // Leaving by Escape or the back arrow does not count as having seen the page, so it shows
    // again at the next attempt.
    EXPECT_EQ(introStored(), c.intro == Intro::seen || c.answer == Answer::proceed);

    const QList<Json> permission = logged("photo_permission");
    if (c.level) {
      // Stops here when the line is missing, since the checks below index the list.
      ASSERT_EQ(permission.size(), 1);
      EXPECT_EQ(permission[0].value("lvl", ""), c.level);
      EXPECT_EQ(field(permission[0], "os"), "linux");
      // Indexed by the enumeration's integer value, so the names have to stand in the order of its
      // enumerators.
      const char* names[] = {"authorized", "limited", "denied", "restricted", "notDetermined"};
      EXPECT_EQ(field(permission[0], "before"), names[int(c.before)]);
      EXPECT_EQ(field(permission[0], "after"), names[int(c.after)]);
      // Tells whether the system could ask the user, not whether access was requested: the denied
      // row has one request, yet "prompted" is false.
      EXPECT_EQ(field(permission[0], "prompted"), c.before == S::notDetermined);
    } else {
      EXPECT_TRUE(permission.isEmpty());
    }
    // The three views exclude one another, and a row expecting idle requires all three to be
    // absent.
    EXPECT_EQ(scan() != nullptr, c.view == View::scan);
    EXPECT_EQ(find("home.permissionCard") != nullptr, c.view == View::permissionCard);
    EXPECT_EQ(find("home.error") != nullptr, c.view == View::errorText);
    if (c.error) {
      EXPECT_EQ(errorText(), *c.error);
    }
    if (scan()) {  // back to the idle view, where the note stands
      scan()->fail(std::make_exception_ptr(std::runtime_error("stopped by the test")));
      waitUntil([&] { return !screen_->isRequesting(); });
    }
    EXPECT_EQ(find("home.photosLimitedNote") != nullptr, c.limitedNote);
    // The navigator goes while this row's fakes are still alive, because the next turn replaces
    // them.
    navigator_.reset();
    settle();
  }
}

TEST_F(PhotosScanFlowTest, TheIntroShowsOnceAcrossAttemptsAndNeverWhenUnreadable) {
  library(photos(3), PhotoAccessStatus::notDetermined);
  // The status stays undecided after each request, so the third press meets the same conditions as
  // the first, and just the stored mark can keep the page away.
  fakes_->photoSourcesFake.accessAfterRequest = PhotoAccessStatus::notDetermined;  // the user never decides
  open();
  pressPhotos();
  waitUntil([&] { return find("permission.privacyScreen") != nullptr; });
  escape();
  EXPECT_FALSE(introStored());
  pressPhotos();
  waitUntil([&] { return find("permission.privacyScreen") != nullptr; });
  click("permission.privacyContinue");
  waitUntil([&] { return !screen_->isRequesting(); });
  EXPECT_TRUE(introStored());
  pressPhotos();
  waitUntil([&] { return !screen_->isRequesting(); });
  EXPECT_EQ(find("permission.privacyScreen"), nullptr) << "never a second time";
  // Three presses make two requests: the first was left with Escape before asking, the second
  // continued, and the third went straight to the request.
  EXPECT_EQ(fakes_->photoSourcesFake.accessRequests, 2);

  // A store that cannot be read: the page is skipped, not shown on every attempt.
  QDir().mkpath(preferencesPath() + "/unreadable");
  // The file has to go before a directory can take its path. A directory there cannot be read as a
  // store, and notYetShown then answers false, as if the page had been seen.
  QFile::remove(preferencesPath());
  QDir().mkpath(preferencesPath());
  EXPECT_FALSE(testing::awaitTask(PhotoPrivacyIntro::notYetShown()));
}

TEST_F(PhotosScanFlowTest, DeniedThenGrantedInTheSettingsStartsTheScanOnTheNextActivation) {
  library(photos(3), PhotoAccessStatus::denied);
  open();
  pressPhotos();
  waitUntil([&] { return find("permission.permissionCard") || find("home.permissionCard"); });

  // Busy with another request: the activation waits for the next one.
  fakes_->photoSourcesFake.access = PhotoAccessStatus::authorized;
  fakes_->photoSourcesFake.accessAfterRequest = PhotoAccessStatus::authorized;
  fakes_->photoSourcesFake.listHold.hold();
  // Access is denied again by the time resumeAfterSettings runs, so it must neither log nor list.
  // The listing hold set above stays in place for the activation that follows.
  fakes_->photoSourcesFake.access = PhotoAccessStatus::denied;
  testing::awaitTask(screen_->resumeAfterSettings());
  EXPECT_TRUE(logged("photo_permission_resumed").isEmpty()) << "still denied";

  fakes_->photoSourcesFake.access = PhotoAccessStatus::authorized;
  activate();
  // The held listing is counted but does not finish, which keeps the screen busy for the checks
  // below.
  waitUntil([&] { return fakes_->photoSourcesFake.listings == 1; });
  ASSERT_EQ(logged("photo_permission_resumed").size(), 1);
  EXPECT_EQ(field(logged("photo_permission_resumed")[0], "os"), "linux");
  EXPECT_TRUE(screen_->isBusy());
  EXPECT_EQ(find("home.permissionCard"), nullptr);

  // Nothing while busy or requesting.
  screen_->showError(QStringLiteral("denied"), true);
  // Access is granted now, so just the busy screen holds this activation back. A second resume
  // would show as a second log line or a second listing.
  activate();
  settle();
  EXPECT_EQ(logged("photo_permission_resumed").size(), 1);
  fakes_->photoSourcesFake.listHold.release();
  waitUntil([&] { return scan() != nullptr; });
  EXPECT_EQ(fakes_->photoSourcesFake.listings, 1);
}

// ---- Scope -------------------------------------------------------------------------------------

TEST_F(PhotosScanFlowTest, TheScopeStepPausesAtFiveThousandPhotosOrOneOnlyInTheCloud) {
  const struct {
    const char* name;
    QList<MacosPhoto> listed;
    bool force;
    bool pauses;
  } cases[] = {
      {"4,999 on the device", photos(4999), false, false},
      {"5,000", photos(5000), false, true},
      {"one cloud-only", photos(3) + photos(1, 1, false, "C"), false, true},
      {"forced by the summary", photos(3), true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes_ = std::make_unique<testing::FakeAppServices>();
    slots_.photosFlow = photosScanFlow(*fakes_, log_);
    testing::awaitTask(log_.clear());
    library(c.listed);
    open();
    // Starts the flow through requestScan instead of a click, because the button has no way to
    // pass forceScopeStep. The flag is copied into the lambda, so the flow does not refer to the
    // loop's row.
    detach(screen_->requestScan(
        [this, force = c.force] { return slots_.photosFlow(*screen_, PhotosScanOptions{.forceScopeStep = force}); }));
    waitUntil([&] { return find("scope.screen") || scan(); });
    EXPECT_EQ(find("scope.screen") != nullptr, c.pauses);
    if (c.pauses) click("scope.scanOnDevice");
    waitUntil([&] { return scan() != nullptr; });
    const QList<Json> scope = logged("scan_scope");
    // The scope is logged once whether or not the flow paused, and the total includes photos in
    // the cloud: 4 in the third row.
    ASSERT_EQ(scope.size(), 1);
    EXPECT_EQ(field(scope[0], "total"), c.listed.size());
    EXPECT_EQ(field(scope[0], "paused"), c.pauses);
    EXPECT_EQ(field(scope[0], "dates"), "everything");
    navigator_.reset();
    settle();
  }
}

TEST_F(PhotosScanFlowTest, DatesWithoutPhotosOnTheDeviceExportNothingUnlessTheNetworkIsAllowed) {
  // Last 30 days: one cloud-only photo in range; the device's photos are older.
  library(photos(3, 90) + photos(1, 2, false, "C"));
  storeDates(ScanDates::preset(ScanDatePreset::last30Days));
  open();
  pressPhotos();
  waitUntil([&] { return find("scope.screen") != nullptr; });
  // Saved dates start selected: "Scan these photos" may download, so the export runs.
  click("scope.scanSelected");
  waitUntil([&] { return scan() != nullptr; });
  ASSERT_EQ(fakes_->photoSourcesFake.exports.size(), 1);
  EXPECT_TRUE(fakes_->photoSourcesFake.exports[0].allowNetwork);
  // The three device photos are 90 days old and out of range, so C0, taken 2 days ago, is the one
  // file exported and scanned.
  EXPECT_EQ(scopePaths(), QStringList{fakes_->photoSourcesFake.cacheFolder + "/C0.jpg"});
  scan()->done(summaryOf(1));
  waitUntil([&] { return summaries_.open != nullptr; });
  navigator_->close(summaries_.open);
  waitUntil([&] { return !screen_->isRequesting(); });

  // A small library without cloud photos goes on with the stored dates, without the network:
  // none of its photos is in range, so nothing is exported.
  fakes_->photoSourcesFake.libraryPhotos = photos(3, 90);
  pressPhotos();
  waitUntil([&] { return !screen_->isRequesting(); });
  EXPECT_EQ(fakes_->photoSourcesFake.exports.size(), 1) << "no export";
  EXPECT_EQ(errorText(), tr(t()->scanDatesNothingInRange()));
}

TEST_F(PhotosScanFlowTest, AChoiceOfOtherDatesIsStored) {
  // The cloud photo is there to make the flow pause, since three device photos alone would go on
  // without offering a choice of dates.
  library(photos(3) + photos(1, 400, false, "C"));
  open();
  pressPhotos();
  waitUntil([&] { return find("scope.screen") != nullptr; });
  click("scope.thisYear");
  click("scope.scanSelected");
  waitUntil([&] { return scan() != nullptr; });
  EXPECT_EQ(fakes_->settingsFake.stored.scanDates, "thisYear");
  EXPECT_EQ(screen_->settings().scanDates, "thisYear");
  ASSERT_EQ(summaries_.requests.size(), 0u);
  scan()->done(summaryOf(3));
  waitUntil([&] { return summaries_.open != nullptr; });
  ASSERT_EQ(summaries_.requests.size(), 1u);
  EXPECT_EQ(summaries_.requests[0].dates, ScanDates::preset(ScanDatePreset::thisYear));
  EXPECT_EQ(summaries_.requests[0].scanSource, ScanSource::applePhotos);
  EXPECT_EQ(summaries_.requests[0].roots, QStringList{fakes_->photoSourcesFake.cacheFolder});
}

// ---- Export ------------------------------------------------------------------------------------

TEST_F(PhotosScanFlowTest, ReadReportsAndScopeFiles) {
  const QString cache = testing::FakePhotoSources().cacheFolder;
  const auto failing = [](int count) {
    QSet<QString> ids;
    // Matches the default prefix, so failing(1) hits P0 and leaves the photos with prefix "Q" or
    // "Old" readable.
    for (int i = 0; i < count; ++i) ids.insert(QStringLiteral("P%1").arg(i));
    return ids;
  };
  const struct {
    const char* name;
    QList<MacosPhoto> listed;
    QSet<QString> failingIds;
    ScanDates dates;
    bool scans;
    std::optional<QString> notice;  // the message on the home screen afterwards
    QStringList scope;              // the scan's scope paths
  } cases[] = {
      {"nothing to export", {}, {}, ScanDates(), false, tr(t()->scanScreenNoPhotosMatchedFormats()), {}},
      {"1 of 1 unreadable", photos(1), failing(1), ScanDates(), false, tr(t()->scanScreenCouldNotReadAnyPhotos(1)), {}},
      {"40 of 40 unreadable",
       photos(40),
       failing(40),
       ScanDates(),
       false,
       tr(t()->scanScreenCouldNotReadAnyPhotos(40)),
       {}},
      {"3 of 40 unreadable",
       photos(40),
       failing(3),
       ScanDates(),
       true,
       tr(t()->scanScreenSomePhotosCouldNotBeRead(3, 40)),
       {}},
      {"all read: the whole folder", photos(40), {}, ScanDates(), true, std::nullopt, {}},
      {"dates: exactly the exported files",
       photos(2) + photos(2, 400, true, "Old"),
       {},
       ScanDates::preset(ScanDatePreset::last30Days),
       true,
       std::nullopt,
       {cache + "/P0.jpg", cache + "/P1.jpg"}},
      {"dates whose files failed or went to the cloud: no scan, the read notice",
       photos(1) + photos(1, 1, true, "Q") + photos(2, 400, true, "Old"),
       failing(1),
       ScanDates::preset(ScanDatePreset::last30Days),
       false,
       tr(t()->scanScreenSomePhotosCouldNotBeRead(1, 2)),
       {}},
      {"dates whose photos went to the cloud: no scan, not the whole folder",
       photos(2, 1, true, "Q") + photos(2, 400, true, "Old"),
       {},
       ScanDates::preset(ScanDatePreset::last30Days),
       false,
       tr(t()->scanDatesNothingInRange()),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes_ = std::make_unique<testing::FakeAppServices>();
    slots_.photosFlow = photosScanFlow(*fakes_, log_);
    library(c.listed);
    fakes_->photoSourcesFake.failingIds = c.failingIds;
    for (const MacosPhoto& listed : c.listed) {
      // These photos are listed as local and turn out to be offloaded at export, like photos that
      // left the device in between. With P0 failing, Q0 offloaded and the old ones out of range,
      // no file is left. The notice says 1 of 2, and no scan may start, because an empty scope
      // would cover the whole folder.
      if (listed.id.startsWith("Q")) fakes_->photoSourcesFake.offloadedIds.insert(listed.id);
    }
    storeDates(c.dates);
    open();
    // The network is forbidden, so an offloaded photo is skipped instead of downloaded.
    detach(
        screen_->requestScan([this] { return slots_.photosFlow(*screen_, PhotosScanOptions{.allowNetwork = false}); }));
    waitUntil([&] { return find("scope.screen") || scan() || !screen_->isRequesting(); });
    if (find("scope.screen")) click("scope.scanSelected");
    waitUntil([&] { return scan() || !screen_->isRequesting(); });
    EXPECT_EQ(scan() != nullptr, c.scans);
    if (scan()) {
      EXPECT_EQ(scopePaths(), c.scope);
      scan()->done(summaryOf(3));
      waitUntil([&] { return summaries_.open != nullptr; });
      EXPECT_EQ(find("home.error"), nullptr) << "the notice waits for the way back";
      navigator_->close(summaries_.open);
      waitUntil([&] { return !screen_->isRequesting(); });
    }
    EXPECT_FALSE(screen_->isBusy());
    if (c.notice) {
      EXPECT_EQ(errorText(), *c.notice);
    } else {
      EXPECT_EQ(find("home.error"), nullptr);
    }
    navigator_.reset();
    settle();
  }
}

TEST_F(PhotosScanFlowTest, ExportProgressAndCloudSkipsReachTheSummary) {
  library(photos(40) + photos(3, 1, false, "C"));
  fakes_->photoSourcesFake.exportHold.hold();
  open();
  pressPhotos();
  waitUntil([&] { return find("scope.screen") != nullptr; });
  click("scope.scanOnDevice");
  waitUntil([&] { return fakes_->photoSourcesFake.exportHold.waiting() == 1; });
  frame();
  // The hold stops the export before its first photo is done, and the total of 43 counts the 3
  // cloud photos along with the 40 local ones.
  EXPECT_EQ(text("scan.status"), tr(t()->scanScreenPreparingProgress(0, 43)));
  fakes_->photoSourcesFake.exportHold.release();
  waitUntil([&] { return scan() != nullptr; });
  EXPECT_FALSE(fakes_->photoSourcesFake.exports[0].allowNetwork);
  scan()->done(summaryOf(40));
  waitUntil([&] { return summaries_.open != nullptr; });
  // The scan's own summary knows nothing of photos that were not exported, so the flow adds them:
  // 3 photos of 1000 bytes each.
  EXPECT_EQ(summaries_.requests[0].summary.dehydratedSkipped, 3);
  EXPECT_EQ(summaries_.requests[0].summary.dehydratedSkippedBytes, 3000);
}

TEST_F(PhotosScanFlowTest, ACancelWhileListingDropsTheListingAndWhileExportingStopsBeforeTheNextBatch) {
  // The library has to be larger than one export batch, or the count of one batch at the end would
  // prove nothing.
  library(photos(100));
  fakes_->photoSourcesFake.listHold.hold();
  open();
  pressPhotos();
  waitUntil([&] { return screen_->isBusy(); });
  click("scan.cancel");
  click("scan.cancelConfirm");
  EXPECT_FALSE(screen_->isBusy());
  // The listing returns after the cancel. Its result has to be dropped, so no export follows and
  // the screen stays idle.
  fakes_->photoSourcesFake.listHold.release();
  waitUntil([&] { return !screen_->isRequesting(); });
  EXPECT_TRUE(fakes_->photoSourcesFake.exports.isEmpty());
  EXPECT_FALSE(screen_->isBusy());

  fakes_->photoSourcesFake.exportHold.hold();
  pressPhotos();
  waitUntil([&] { return fakes_->photoSourcesFake.exportHold.waiting() == 1; });
  click("scan.cancel");
  click("scan.cancelConfirm");
  EXPECT_FALSE(screen_->isBusy()) << "the idle view at once";
  fakes_->photoSourcesFake.exportHold.release();
  waitUntil([&] { return !screen_->isRequesting(); });
  EXPECT_EQ(fakes_->photoSourcesFake.exportBatches, 1) << "no further batch";
  EXPECT_EQ(scan(), nullptr);
  // The cancel came before a library scan had begun, so no cancelled scan is logged.
  EXPECT_TRUE(logged("scan_cancelled").isEmpty());
  EXPECT_EQ(find("home.error"), nullptr);
}

TEST_F(PhotosScanFlowTest, TheFolderListIsBackAfterALibraryScanAFailureAndANestedFollowUp) {
  library(photos(3));
  open();
  openFolders();
  pick("/Mine");
  pressPhotos();
  waitUntil([&] { return scan() != nullptr; });
  EXPECT_EQ(scan()->roots().size(), 1u);
  // The library scan runs over the cache folder in place of the picked one, which is why the list
  // has to be put back afterwards.
  EXPECT_EQ(QString::fromStdString(scan()->roots()[0].path), fakes_->photoSourcesFake.cacheFolder);
  scan()->fail(std::make_exception_ptr(std::runtime_error("boom")));
  waitUntil([&] { return !screen_->isRequesting(); });
  EXPECT_EQ(screen_->folders().roots(), QStringList{"/Mine"});

  // A completed scan whose summary asks for the scope again: a nested flow and scan.
  pressPhotos();
  waitUntil([&] { return fakes_->libraryFake.scans.size() == 2; });
  scan()->done(summaryOf(3));
  waitUntil([&] { return summaries_.open != nullptr; });
  // Closing with chooseScope runs the flow again inside the same request, and the scope step shows
  // although three local photos would not pause by themselves.
  navigator_->close(summaries_.open, ScanSummaryFollowUp::chooseScope);
  waitUntil([&] { return find("scope.screen") != nullptr; });
  click("scope.scanOnDevice");
  waitUntil([&] { return fakes_->libraryFake.scans.size() == 3; });
  scan()->done(summaryOf(3));
  // Three scans lead to two summaries, since the first scan failed.
  waitUntil([&] { return summaries_.requests.size() == 2; });
  navigator_->close(summaries_.open);
  waitUntil([&] { return !screen_->isRequesting(); });
  EXPECT_EQ(screen_->folders().roots(), QStringList{"/Mine"});
  EXPECT_TRUE(find("home.folderRow"));
}

TEST_F(PhotosScanFlowTest, ListingAndExportFailuresShowTheFriendlyText) {
  library(photos(3));
  fakes_->photoSourcesFake.listFailure = std::make_exception_ptr(std::runtime_error("listing broke"));
  open();
  pressPhotos();
  waitUntil([&] { return !screen_->isRequesting(); });
  EXPECT_EQ(errorText(), generic());
  // The listing has to work again, or the second press would not get as far as the export failure.
  fakes_->photoSourcesFake.listFailure = nullptr;
  fakes_->photoSourcesFake.exportFailure = std::make_exception_ptr(std::runtime_error("connection reset"));
  pressPhotos();
  waitUntil([&] { return !screen_->isRequesting(); });
  EXPECT_EQ(errorText(), tr(t()->commonErrorNetwork()));
  EXPECT_FALSE(screen_->isBusy());
  QStringList wheres;
  for (const Json& line : logged("ui_error"))
    wheres.append(QString::fromStdString(field(line, "where").get<std::string>()));
  // The order is that of the two presses, and each failure is logged under the step it came from.
  EXPECT_EQ(wheres, (QStringList{"scan_listing", "scan_rescan"}));
}

}  // namespace
}  // namespace tovrin::app
