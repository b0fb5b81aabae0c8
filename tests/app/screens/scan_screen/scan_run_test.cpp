// One scan run driven by hand: the scan stream's events, the fake clock and the fake services;
// how it ends (cancel, failure, missing summary, completion, its owner gone) with the log
// lines, usage counts and settings each end leaves.
#include "screens/scan_screen/scan_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "support/await_task.h"
#include "support/fakes/fake_app_services.h"
#include "support/log_home.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {
namespace {

using namespace std::chrono_literals;
using End = ScanRunOutcome::End;
using testing::Json;
using testing::processPostedEvents;
using usage::UsageCounter;

// The request is taken by value so that the coroutine frame owns it across suspensions. The run
// and the outcome are references and must outlive the coroutine; the outcome stays empty until the
// run has ended, which is what finish() watches for.
QCoro::Task<> runInto(ScanRun& run, ScanRunRequest request, std::optional<ScanRunOutcome>& outcome) {
  auto running = run.run(std::move(request));
  outcome = co_await running;
}

// Puts all photos in the ungrouped list, so the total agrees with the lists.
bridge::ScanSummaryDto ungroupedSummaryOf(int64_t photos) {
  bridge::ScanSummaryDto summary;
  summary.totalPhotos = photos;
  summary.ungrouped.resize(static_cast<size_t>(photos));
  return summary;
}

class ScanRunTest : public testing::LogHomeTest {
 protected:
  // The log is initialised before a test starts its run, since the tests read the run's lines back
  // from the log file.
  ScanRunTest() { testing::awaitTask(log_.init()); }

  // Starts a run of `request` and lets it reach the scan stream.
  void start(ScanRunRequest request) {
    // The task starts running at once and goes on until it first has to wait. Handling the posted
    // events then carries it to the stream, so scan() has something to return afterwards.
    task_.emplace(runInto(*run_, std::move(request), outcome_));
    processPostedEvents();
  }
  void start(const QStringList& roots) { start(ScanRunRequest{.folders = FolderSelection(roots)}); }

  std::shared_ptr<testing::HandDrivenScan> scan() const { return services_.libraryFake.lastScan(); }

  // Lets the run resume after its stream ended and finish what it stores on the way.
  ScanRunOutcome finish() {
    // The outcome is a plain optional without a signal, so a timer checks it every millisecond. A
    // run that has already ended skips the loop, and the time limit keeps a stuck run from hanging
    // the test.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (outcome_) loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(testing::kTaskLimit, &loop, &QEventLoop::quit);
    if (!outcome_) loop.exec();
    EXPECT_TRUE(outcome_.has_value()) << "the run did not end";
    // After a timeout the test continues with a default outcome, so it reports failed expectations
    // instead of reading an empty optional.
    return outcome_.value_or(ScanRunOutcome{});
  }

  // The log's lines named `event`.
  QList<Json> lines(const char* event) const {
    QList<Json> found;
    for (const Json& line : jsonLines(currentLog())) {
      if (line.value("ev", "") == event) found.append(line);
    }
    return found;
  }
  // Keeps the scan and cache events in log order and drops the rest, so other log lines do not
  // disturb the exact comparisons.
  QStringList scanEvents() const {
    QStringList events;
    for (const QString& event : eventsIn(currentLog())) {
      if (event.startsWith(QStringLiteral("scan_")) || event.startsWith(QStringLiteral("cache_"))) events << event;
    }
    return events;
  }
  const std::vector<UsageCounter>& counted() const { return services_.usageFake.counted; }

  DiagnosticsLog log_;
  testing::FakeAppServices services_;
  // Declared after the services and the log because members are built in declaration order and the
  // run is constructed from both.
  std::unique_ptr<ScanRun> run_ = std::make_unique<ScanRun>(services_, nullptr, log_);
  std::optional<ScanRunOutcome> outcome_;
  std::optional<QCoro::Task<>> task_;
};

TEST_F(ScanRunTest, CompletedFolderScanRecordsRecentsOnTheSettingsStoredThen) {
  // Starts with a full list of eight, so adding two roots must push out the two oldest, "/7" and
  // "/8".
  services_.settingsFake.stored.recentLibraries = {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"};
  start({"/A", "/B"});
  ASSERT_TRUE(run_->isScanning());
  EXPECT_EQ(scan()->roots(), (std::vector<bridge::ScanRootDto>{{"/A", false}, {"/B", false}}));
  scan()->progress("scanning", 0, 0);
  scan()->progress("analyzing", 0, 4);
  // A second event in the same phase updates the progress but logs no new line: four progress
  // events leave three scan_phase lines.
  scan()->progress("analyzing", 3, 4);
  EXPECT_EQ(run_->progress(), (ScanProgress{"analyzing", 3, 4}));
  // Changed after the start, so a run that saved a copy of the settings taken at its start would
  // overwrite the 0.9 checked below.
  services_.settingsFake.stored.blurSensitivity = 0.9;  // changed on the settings screen meanwhile
  // The clock moves before grouping is reported and not again, so both the grouping line and the
  // completion line show 2500 ms.
  services_.clockFake.advance(2500ms);
  scan()->progress("grouping", 4, 4);
  scan()->done(ungroupedSummaryOf(4));

  const ScanRunOutcome outcome = finish();
  EXPECT_EQ(outcome.end, End::completed);
  EXPECT_EQ(outcome.summary->totalPhotos, 4);
  const AppSettings& stored = services_.settingsFake.stored;
  EXPECT_EQ(stored.recentLibraries, (QStringList{"/B", "/A", "/1", "/2", "/3", "/4", "/5", "/6"}));
  EXPECT_EQ(stored.lastScanRoots, (QStringList{"/A", "/B"}));
  EXPECT_DOUBLE_EQ(stored.blurSensitivity, 0.9);
  EXPECT_EQ(counted(), std::vector<UsageCounter>{UsageCounter::scanStarted});
  EXPECT_EQ(services_.usageFake.scansCompleted, 1);
  EXPECT_EQ(services_.diagnosticsFake.phases, (std::vector<SessionPhase>{SessionPhase::scanning, SessionPhase::idle}));
  // The entry names the first root, although two were scanned.
  EXPECT_EQ(services_.probesFake.headroomLogged, QStringList{"scan:/A"});
  EXPECT_EQ(scanEvents(), (QStringList{"scan_start", "scan_phase", "scan_phase", "scan_phase", "scan_complete"}));
  const QList<Json> phases = lines("scan_phase");
  EXPECT_EQ(phases[1]["f"]["phase"], "analyzing");
  EXPECT_EQ(phases[1]["f"]["total"], 4);
  EXPECT_EQ(phases[2]["f"]["elapsedMs"], 2500);
  EXPECT_EQ(lines("scan_complete")[0]["f"]["elapsedMs"], 2500);
  EXPECT_EQ(lines("scan_start")[0]["f"]["roots"], 2);
  EXPECT_FALSE(run_->isActive());
}

TEST_F(ScanRunTest, EndStatesWithTheirLinesAndCounts) {
  const auto failure = std::make_exception_ptr(std::runtime_error("socket closed"));
  const struct {
    const char* name;
    std::function<void(ScanRun&, testing::HandDrivenScan&)> drive;
    End end;
    const char* event;
    std::vector<UsageCounter> counts;
  } cases[] = {
      {"a cancel after the done event wins",
       [](ScanRun& run, testing::HandDrivenScan& scan) {
         scan.progress("analyzing", 10, 10);
         scan.done(ungroupedSummaryOf(10));
         // The summary has been delivered, but the run has not yet resumed to use it. The cancel
         // therefore decides the end, and the summary is dropped.
         run.cancel();
       },
       End::cancelled,
       "scan_cancelled",
       {UsageCounter::scanStarted, UsageCounter::scanCancelled}},
      {"an error after the done event fails",
       [failure](ScanRun&, testing::HandDrivenScan& scan) {
         scan.progress("grouping", 10, 10);
         // A summary that has arrived does not settle the end: the failure that follows still
         // makes the run fail, and the outcome carries no summary.
         scan.sendDone(ungroupedSummaryOf(10));
         scan.fail(failure);
       },
       End::failed,
       "scan_failed",
       {UsageCounter::scanStarted, UsageCounter::scanFailed}},
      {"a close after grouping without a summary",
       [](ScanRun&, testing::HandDrivenScan& scan) {
         scan.progress("grouping", 10, 10);
         // A null exception ends the stream without an error. Having reached 10 / 10 in grouping
         // does not count as completion, because no summary came.
         scan.fail(nullptr);
       },
       End::endedWithoutSummary,
       "scan_ended_without_summary",
       {UsageCounter::scanStarted, UsageCounter::scanFailed}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The services and the log are shared by all cases, so each case gets a new run, empty counts,
    // no old outcome and a fresh log file; otherwise lines and counts from the case before would
    // be found.
    run_ = std::make_unique<ScanRun>(services_, nullptr, log_);
    services_.usageFake.counted.clear();
    outcome_.reset();
    QFile::remove(currentLog());
    start({"/A"});
    c.drive(*run_, *scan());
    const ScanRunOutcome outcome = finish();
    EXPECT_EQ(outcome.end, c.end);
    EXPECT_FALSE(outcome.summary.has_value());
    EXPECT_EQ(counted(), c.counts);
    EXPECT_EQ(scanEvents().last(), QString::fromLatin1(c.event));
    const Json line = lines(c.event).value(0);
    EXPECT_EQ(line["f"]["at"], 10);
    EXPECT_EQ(line["f"]["total"], 10);
    // A cancel is the user's choice and is logged as info; the two other ends are warnings, and
    // both count as scanFailed.
    EXPECT_EQ(line["lvl"], c.end == End::cancelled ? "info" : "warn");
    EXPECT_EQ(services_.usageFake.scansCompleted, 0);
    EXPECT_TRUE(services_.settingsFake.stored.recentLibraries.isEmpty());
  }
  // This list is not cleared between cases, so its single entry also shows that the cancel and the
  // missing summary report no failure to diagnostics.
  EXPECT_EQ(services_.diagnosticsFake.failures, QStringList{"scan: socket closed"});
}

TEST_F(ScanRunTest, FailureTextsAndLastPhase) {
  start({"/A"});
  scan()->progress("analyzing", 2, 7);
  scan()->fail(std::make_exception_ptr(std::runtime_error("decoder crashed")));
  const ScanRunOutcome outcome = finish();
  EXPECT_EQ(outcome.end, End::failed);
  // The user sees the generic text from the catalogue, not the exception's own message.
  EXPECT_EQ(outcome.errorText, catalogueText(currentLocalizations().catalogue()->commonErrorGeneric()));
  EXPECT_EQ(lines("scan_failed")[0]["f"]["lastPhase"], "analyzing");
  EXPECT_EQ(lines("scan_failed")[0]["f"]["at"], 2);
}

TEST_F(ScanRunTest, TheElapsedTimeTicksOnTheClockUntilTheEnd) {
  start({"/A"});
  int ticks = 0;
  // Counts the signal, which comes once per second of clock time: 5 after the first advance, 3600
  // after the further 3595 seconds.
  QObject::connect(run_.get(), &ScanRun::elapsedChanged, [&] { ++ticks; });
  services_.clockFake.advance(5s);
  EXPECT_EQ(run_->elapsed(), 5000ms);
  EXPECT_EQ(ticks, 5);
  services_.clockFake.advance(3595s);
  EXPECT_EQ(run_->elapsed(), 3600s);
  scan()->done(ungroupedSummaryOf(1));
  finish();
  services_.clockFake.advance(5s);
  EXPECT_EQ(ticks, 3600) << "the ticker stops with the stream";
}

TEST_F(ScanRunTest, TheStopwatchIgnoresTheWallClockBeingSet) {
  start({"/A"});
  services_.clockFake.advance(2s);
  // Elapsed time must come from a steady source. With wall time, this step back would make the
  // result negative: 2 s minus an hour plus 3 s, instead of 5 s.
  services_.clockFake.setWallClock(services_.clockFake.now().addSecs(-3600));  // set back an hour
  services_.clockFake.advance(3s);
  EXPECT_EQ(run_->elapsed(), 5s);
  scan()->progress("grouping", 1, 1);
  // A jump forward of two days must not count either; the completion line shows 5 s plus the 1 s
  // that follows.
  services_.clockFake.setWallClock(services_.clockFake.now().addDays(2));
  services_.clockFake.advance(1s);
  scan()->done(ungroupedSummaryOf(1));
  finish();
  ASSERT_EQ(lines("scan_phase").size(), 1);
  EXPECT_EQ(lines("scan_phase")[0]["f"]["elapsedMs"], 5000);
  ASSERT_EQ(lines("scan_complete").size(), 1);
  EXPECT_EQ(lines("scan_complete")[0]["f"]["elapsedMs"], 6000);
}

TEST_F(ScanRunTest, LibraryScanKeepsTheRecentsAndTrimsItsExportFolder) {
  // A real folder with one file, because the trimming counts files on disk. The file is still
  // there to be kept: one before, none evicted.
  QTemporaryDir cache;
  QFile file(cache.filePath(QStringLiteral("a.jpg")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.close();
  services_.settingsFake.stored.recentLibraries = {"/kept"};
  start(ScanRunRequest{.folders = FolderSelection({cache.path()}),
                       .source = ScanSource::applePhotos,
                       .evictCacheDir = cache.path(),
                       .scopePaths = {cache.filePath(QStringLiteral("a.jpg"))}});
  // The scope paths reach the scan's options unchanged apart from the conversion to std::string.
  EXPECT_EQ(scan()->options().scopePaths,
            std::vector<std::string>{cache.filePath(QStringLiteral("a.jpg")).toStdString()});
  scan()->done(ungroupedSummaryOf(1));
  EXPECT_EQ(finish().end, End::completed);
  EXPECT_EQ(services_.settingsFake.stored.recentLibraries, QStringList{"/kept"});
  // A library scan does not save the settings at all, so its cache path cannot end up among the
  // recents or the last roots.
  EXPECT_EQ(services_.settingsFake.saves, 0);
  const QList<Json> evicted = lines("cache_evict");
  ASSERT_EQ(evicted.size(), 1);
  EXPECT_EQ(evicted[0]["f"]["filesBefore"], 1);
  EXPECT_EQ(evicted[0]["f"]["filesEvicted"], 0);
}

TEST_F(ScanRunTest, DestroyedMidRunCancelsTheScanAndEndsQuietly) {
  start({"/A"});
  scan()->progress("analyzing", 1, 5);
  // Holds the scan past the run's destruction, so its cancelled state can still be read.
  const auto held = scan();
  // Destroying the run must also wake the coroutine waiting on the stream, or finish() would reach
  // its time limit. It ends as gone, without a cancelled or failed line.
  run_.reset();
  EXPECT_TRUE(held->cancelled());
  const ScanRunOutcome outcome = finish();  // the waiting run resumed and ended
  EXPECT_EQ(outcome.end, End::gone);
  EXPECT_EQ(scanEvents(), (QStringList{"scan_start", "scan_phase"}));
  EXPECT_EQ(services_.clockFake.pending(), 0) << "the ticker outlived the run";
}

// With no folders the run ends before it counts a start, opens a stream or writes a line.
TEST_F(ScanRunTest, NothingToScanLogsNothing) {
  start(ScanRunRequest{});
  EXPECT_EQ(finish().end, End::gone);
  EXPECT_TRUE(services_.libraryFake.scans.empty());
  EXPECT_TRUE(counted().empty());
  EXPECT_TRUE(scanEvents().isEmpty());
}

TEST_F(ScanRunTest, AScanThatCannotStartEndsAsFailed) {
  // The refusal comes when the scan is opened, after the start has been counted, so the counts
  // show a start paired with a failure. The exception becomes a failed outcome and does not escape
  // from the run.
  services_.libraryFake.refuseScans = std::make_exception_ptr(std::runtime_error("bridge not initialised"));
  start({"/A"});
  const ScanRunOutcome outcome = finish();
  EXPECT_EQ(outcome.end, End::failed);
  EXPECT_EQ(counted(), (std::vector<UsageCounter>{UsageCounter::scanStarted, UsageCounter::scanFailed}));
  EXPECT_FALSE(run_->isScanning());
}

}  // namespace
}  // namespace tovrin::app
