// The report over a real log in a temporary home: what it takes from the log and the
// breadcrumb, saving into missing folders (and the line logged only after the write), a
// failed write logging nothing, and staging that keeps one report.
#include "services/diagnostics/diagnostics_bundle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>

#include "support/await_task.h"
#include "support/log_home.h"
#include "support/manual_clock.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::Json;

// Each test gets its own log, breadcrumb, clock and spare folder. Nothing is opened in set-up: a
// test calls openLog() itself, so that files can be laid out before the log opens and so that the
// last test can stage a report from a log that never did.
class DiagnosticsBundleTest : public testing::LogHomeTest {
 protected:
  // breadcrumb_ is built from log_, and members are initialised in the order they are declared, so
  // log_ has to stay declared above it.
  DiagnosticsBundleTest() : breadcrumb_(log_) {}

  // Hands out the addresses of the fixture's own members, so the result is good for the length of
  // the test and each report sees the log and clock as they then stand.
  DiagnosticsSources sources() { return {&log_, &breadcrumb_, &clock_}; }
  void openLog() { awaitTask(log_.init()); }
  static QString text(const QString& path) { return QString::fromUtf8(fileBytes(path)); }

  DiagnosticsLog log_;
  SessionBreadcrumb breadcrumb_;
  // Given in local time because report file names are in local time: the expected 20260305-0907
  // then holds in whatever zone the tests run.
  testing::ManualClock clock_{QDateTime(QDate(2026, 3, 5), QTime(9, 7, 30), Qt::LocalTime)};
  QTemporaryDir elsewhere_;
};

TEST_F(DiagnosticsBundleTest, ReportHoldsTheLogsIdentifiersAndAnUncleanPreviousSession) {
  // QFile does not make parent folders, and the log has not been opened yet, so the folder is made
  // by hand.
  QDir().mkpath(logFolder());
  QFile leftOver(breadcrumbFile());
  ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
  // Written before start(), so that it stands for a session that ended without removing its
  // breadcrumb.
  leftOver.write(R"({"sessionId":"0badf00d","phase":"scanning","lastEvent":"scan_start"})");
  leftOver.close();
  openLog();
  awaitTask(breadcrumb_.start());
  log_.event("scan_start", {{"roots", 2}});

  // The log is read again for the last check below, so that check also fails if build() adds a
  // line of its own to the log.
  const QString report = awaitTask(DiagnosticsBundle::build(sources()));
  EXPECT_TRUE(report.startsWith("Tovrin diagnostics report\n=============================\n"));
  EXPECT_TRUE(report.contains("\nInstall id:    " + log_.installId() + "\n"));
  EXPECT_TRUE(report.contains("\nSession id:    " + log_.sessionId() + "\n"));
  // The breadcrumb's JSON fields come out as "key: value" lines in their order in the file, closed
  // by a blank line.
  EXPECT_TRUE(
      report.contains("-- Previous session ended unexpectedly ------------------------\n"
                      "sessionId: 0badf00d\nphase: scanning\nlastEvent: scan_start\n\n"));
  // The log file follows whole, after the breadcrumb's block, and ends the report.
  EXPECT_TRUE(report.endsWith("-- Log: tovrin.log ----------------------------\n" + text(currentLog()) + "\n\n"));
}

TEST_F(DiagnosticsBundleTest, RotatedFileThatIsNotUtf8IsNamedAndTheCurrentFollows) {
  QDir().mkpath(logFolder());
  QFile rotated(rotatedLog());
  ASSERT_TRUE(rotated.open(QIODevice::WriteOnly));
  rotated.write("{\"ev\":\"cut\"}\n\xC3");  // a two-byte character cut short
  rotated.close();
  // The rotated file is already there, and opening must leave it alone: a lone header is far too
  // short to cause a rotation that would replace it.
  openLog();

  const QString report = awaitTask(DiagnosticsBundle::build(sources()));
  EXPECT_TRUE(
      report.endsWith("-- Log: tovrin.1.log ----------------------------\n"
                      "(could not be read: not valid UTF-8)\n"
                      "\n"
                      "-- Log: tovrin.log ----------------------------\n" +
                      text(currentLog()) + "\n\n"));
}

TEST_F(DiagnosticsBundleTest, SavingMakesMissingFoldersAndLogsOnlyAfterTheWrite) {
  openLog();
  log_.event("photo_named", {{"name", QStringLiteral("caf\u00E9 \U0001F4F7.jpg")}});  // two and four UTF-8 bytes
  // None of a, b and c exists yet, so saveTo() has to make all three.
  const QString path = elsewhere_.filePath("a/b/c/report.txt");
  EXPECT_EQ(awaitTask(DiagnosticsBundle::saveTo(path, sources())), path);

  const QString saved = text(path);
  ASSERT_TRUE(saved.startsWith("Tovrin diagnostics report\n"));
  // The report was put together before the line about saving it was logged, so the saved text
  // cannot contain that line.
  EXPECT_FALSE(saved.contains("diagnostics_saved"));
  const QList<Json> lines = jsonLines(currentLog());
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.last()["ev"], "diagnostics_saved");
  // In characters: the camera sign is one, not two UTF-16 units nor four bytes.
  EXPECT_EQ(lines.last()["f"]["bytes"], saved.toUcs4().size());
  EXPECT_TRUE(saved.contains(QStringLiteral("caf\u00E9 \U0001F4F7.jpg")));

  // Saving again replaces the file.
  awaitTask(DiagnosticsBundle::saveTo(path, sources()));
  // The second report takes in the line logged by the first save. Text left over from the first
  // file would not have it.
  EXPECT_TRUE(text(path).contains("diagnostics_saved"));
}

TEST_F(DiagnosticsBundleTest, FailedWriteThrowsAndLogsNothing) {
  openLog();
  // A regular file where a folder is needed stops the write even for root, which a read-only
  // folder would not.
  QFile blocker(elsewhere_.filePath("a-file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ASSERT_TRUE(QDir().mkpath(elsewhere_.filePath("a-folder")));
  const struct {
    const char* name;
    QString path;
  } cases[] = {
      {"a folder under a regular file", elsewhere_.filePath("a-file/sub/report.txt")},
      {"a path that is a folder", elsewhere_.filePath("a-folder")},
  };
  for (const auto& c : cases) {
    // The failure comes out of awaiting the task, as std::runtime_error or a type derived from it.
    EXPECT_THROW(awaitTask(DiagnosticsBundle::saveTo(c.path, sources())), std::runtime_error) << c.name;
    // Both cases share one log, so a line logged by the first would show up in the second as well.
    EXPECT_FALSE(eventsIn(currentLog()).contains("diagnostics_saved")) << c.name;
  }
}

TEST_F(DiagnosticsBundleTest, StagingKeepsOneReportInTheLogsShareFolder) {
  openLog();
  const QString first = awaitTask(DiagnosticsBundle::stageForSharing(sources()));
  // 09:07:30 becomes 0907: the name goes down to minutes and drops the seconds.
  EXPECT_EQ(QFileInfo(first).fileName(), "tovrin-diagnostics-20260305-0907.txt");
  EXPECT_EQ(QFileInfo(first).absolutePath(), QDir(logFolder() + "/share").absolutePath());
  // An hour on, the name changes from 0907 to 1007. With the same name the second report would
  // just overwrite the first, and the check for a single file would prove nothing.
  clock_.advanceSeconds(3600);
  const QString second = awaitTask(DiagnosticsBundle::stageForSharing(sources()));
  EXPECT_EQ(QDir(logFolder() + "/share").entryList(QDir::Files), QStringList{QFileInfo(second).fileName()});
  EXPECT_TRUE(text(second).startsWith("Tovrin diagnostics report\n"));

  // Clearing takes away the share folder itself, not only the report in it.
  awaitTask(DiagnosticsBundle::clearStaged(log_));
  EXPECT_FALSE(QFileInfo::exists(logFolder() + "/share"));
  awaitTask(DiagnosticsBundle::clearStaged(log_));  // nothing left to clear: no error
}

TEST_F(DiagnosticsBundleTest, LogThatNeverOpenedStagesInTheApplicationSupportFolder) {
  // openLog() is left out on purpose: the log has no folder and no install id yet, so staging
  // falls back to another folder and the report carries the placeholder id.
  const QString staged = awaitTask(DiagnosticsBundle::stageForSharing(sources()));
  EXPECT_EQ(QFileInfo(staged).absolutePath(), QDir(AppSupportRoot::platformFolder() + "/share").absolutePath());
  const QString report = text(staged);
  EXPECT_TRUE(report.contains("\nInstall id:    uninitialized\n"));
  EXPECT_TRUE(
      report.endsWith("-- Log -------------------------------------------------------\n"
                      "(no log entries recorded yet)\n"));
}

}  // namespace
}  // namespace tovrin::app
