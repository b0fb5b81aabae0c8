// The session breadcrumb in a temporary XDG tree: what a left-over "session.json" makes of
// `previous` and the warning, the record each phase writes, the clean shutdown, and a
// breadcrumb that cannot start staying silent.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "services/diagnostics/diagnostics_log.h"
#include "services/diagnostics/session_breadcrumb.h"
#include "support/await_task.h"
#include "support/log_home.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::Json;
using testing::keysOf;

// The base class supplies the temporary paths and the readers of the log; this one adds a log that
// is open before each test body. The breadcrumbs are locals of the tests and are handed log_, so
// they are gone before it is destroyed.
class SessionBreadcrumbTest : public testing::LogHomeTest {
 protected:
  // The log opened first, as at start-up, so that the breadcrumb's lines reach its file.
  void SetUp() override { awaitTask(log_.init()); }

  // Puts a file where a run that ended without a clean shutdown would have left one. It takes
  // bytes, not text, so that invalid UTF-8 can be left too.
  void leaveBreadcrumb(const QByteArray& content) {
    ASSERT_TRUE(QDir().mkpath(logFolder()));
    QFile file(breadcrumbFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  // The lines logged, but the log's header.
  static QList<Json> loggedLines() {
    // The header is filtered out so that the tests can count lines and take lines[0] as the
    // breadcrumb's own.
    QList<Json> lines = jsonLines(currentLog());
    lines.removeIf([](const Json& line) { return line["ev"] == "session_start"; });
    return lines;
  }

  // Parsing throws when the file is missing or incomplete, so a test that reads the record also
  // proves that it was written whole.
  static Json breadcrumb() { return Json::parse(fileBytes(breadcrumbFile()).toStdString()); }

  DiagnosticsLog log_;
};

TEST_F(SessionBreadcrumbTest, ALeftOverFileIsReportedAndKeptAsPrevious) {
  // `previous` and the warning differ in shape. The warning has four fixed keys, null where the
  // file gives nothing, while `previous` holds the keys found, in file order, so "os" appears and
  // "version" does not. The list is valid JSON but no object, so it is warned about without a
  // `previous`. Order matters for the last check: the bytes that are not UTF-8 replace the
  // truncated text as the damaged copy, and the list after them does not.
  const struct {
    const char* name;
    std::optional<QByteArray> leftOver;
    std::optional<LogFields> previous;
    std::optional<Json> warning;
  } cases[] = {
      {"no file: a clean end before", std::nullopt, std::nullopt, std::nullopt},
      {"text that is not JSON", QByteArray("{\"phase\": \"scann"),
       LogFields{{"phase", "unknown"}, {"note", "breadcrumb unreadable"}},
       Json{{"phase", "unknown"}, {"startedAt", nullptr}, {"version", nullptr}, {"lastEvent", nullptr}}},
      {"bytes that are not UTF-8", QByteArray("{\"phase\": \"\xFF\"}"),
       LogFields{{"phase", "unknown"}, {"note", "breadcrumb unreadable"}},
       Json{{"phase", "unknown"}, {"startedAt", nullptr}, {"version", nullptr}, {"lastEvent", nullptr}}},
      {"a JSON list", QByteArray("[1, 2]"), std::nullopt,
       Json{{"phase", nullptr}, {"startedAt", nullptr}, {"version", nullptr}, {"lastEvent", nullptr}}},
      {"an object without version",
       QByteArray(R"({"sessionId":"0a1b2c3d","phase":"scanning","startedAt":"2026-03-01T08:05:09.042Z",)"
                  R"("os":"linux","lastEvent":"scan_start"})"),
       LogFields{{"sessionId", "0a1b2c3d"},
                 {"phase", "scanning"},
                 {"startedAt", "2026-03-01T08:05:09.042Z"},
                 {"os", "linux"},
                 {"lastEvent", "scan_start"}},
       Json{{"phase", "scanning"},
            {"startedAt", "2026-03-01T08:05:09.042Z"},
            {"version", nullptr},
            {"lastEvent", "scan_start"}}},
  };
  for (const auto& testCase : cases) {
    // Both files go before each case, so that the single line expected below and the left-over
    // found belong to this case.
    QFile::remove(currentLog());
    QFile::remove(breadcrumbFile());
    if (testCase.leftOver) leaveBreadcrumb(*testCase.leftOver);
    // A new object each round, because a breadcrumb that has started does not look for a left-over
    // again.
    SessionBreadcrumb crumb(log_);
    awaitTask(crumb.start());

    EXPECT_TRUE(crumb.isStarted()) << testCase.name;
    EXPECT_EQ(crumb.previous(), testCase.previous) << testCase.name;
    const QList<Json> lines = loggedLines();
    if (testCase.warning) {
      // Fatal, because lines[0] below needs the line to exist.
      ASSERT_EQ(lines.size(), 1) << testCase.name;
      EXPECT_EQ(lines[0]["ev"], "previous_session_unclean") << testCase.name;
      EXPECT_EQ(lines[0]["lvl"], "warn") << testCase.name;
      EXPECT_EQ(lines[0]["f"], *testCase.warning) << testCase.name;
    } else {
      EXPECT_TRUE(lines.isEmpty()) << testCase.name;
    }
    // In every case this run's record replaces the old one.
    const Json record = breadcrumb();
    EXPECT_EQ(record["phase"], "starting") << testCase.name;
    EXPECT_EQ(record["sessionId"], log_.sessionId().toStdString()) << testCase.name;
  }
  // What could not be read is kept aside.
  EXPECT_EQ(fileBytes(breadcrumbFile() + ".damaged"), QByteArray("{\"phase\": \"\xFF\"}"));
}

TEST_F(SessionBreadcrumbTest, EachPhaseRewritesTheRecordInItsKeyOrder) {
  SessionBreadcrumb crumb(log_);
  // Set before start() on purpose: the phase is kept in memory, and writing waits until the
  // breadcrumb has started.
  crumb.setPhase(SessionPhase::scanning, QStringLiteral("scan_start"));
  EXPECT_EQ(crumb.phase(), SessionPhase::scanning) << "the phase is recorded before the start";
  EXPECT_FALSE(QFileInfo::exists(breadcrumbFile())) << "but nothing is written";

  awaitTask(crumb.start());
  // By now the file of the first start exists. A second start that looked for a left-over would
  // find it and log an unclean end.
  awaitTask(crumb.start());
  EXPECT_TRUE(loggedLines().isEmpty()) << "a second start does not take this run's file for a left-over";
  crumb.setPhase(SessionPhase::reviewing, QStringLiteral("review_opened"));
  const Json withEvent = breadcrumb();
  EXPECT_EQ(keysOf(withEvent), (std::vector<std::string>{"sessionId", "installId", "phase", "startedAt", "updatedAt",
                                                         "os", "osVersion", "lastEvent"}));
  EXPECT_EQ(withEvent["installId"], log_.installId().toStdString());
  EXPECT_EQ(withEvent["phase"], "reviewing");
  EXPECT_EQ(withEvent["os"], "linux");
  EXPECT_EQ(withEvent["lastEvent"], "review_opened");
  // Every value is written as text, the times included.
  for (const auto& item : withEvent.items()) EXPECT_TRUE(item.value().is_string()) << item.key();
  EXPECT_FALSE(fileBytes(breadcrumbFile()).contains('\n'));

  // Without an event the key is left out, so "review_opened" does not linger from the phase
  // before. startedAt belongs to the start and survives each rewrite.
  crumb.setPhase(SessionPhase::idle);
  EXPECT_FALSE(breadcrumb().contains("lastEvent"));
  EXPECT_EQ(breadcrumb()["startedAt"], withEvent["startedAt"]);
}

TEST_F(SessionBreadcrumbTest, CleanShutdownLogsTheEndAndDeletesTheFileButStaysStarted) {
  const struct {
    const char* name;
    bool started;
  } cases[] = {{"without a file", false}, {"after the start", true}};
  for (const auto& testCase : cases) {
    QFile::remove(currentLog());
    SessionBreadcrumb crumb(log_);
    if (testCase.started) awaitTask(crumb.start());
    crumb.setPhase(SessionPhase::committing);
    // The end is logged whether or not the breadcrumb had started, with the phase last set; the
    // started case also has a file to delete.
    crumb.markCleanShutdown();

    EXPECT_FALSE(QFileInfo::exists(breadcrumbFile())) << testCase.name;
    const QList<Json> lines = loggedLines();
    ASSERT_EQ(lines.size(), 1) << testCase.name;
    EXPECT_EQ(lines[0]["ev"], "session_end") << testCase.name;
    EXPECT_EQ(keysOf(lines[0]["f"]), (std::vector<std::string>{"uptimeSeconds", "phase"})) << testCase.name;
    EXPECT_TRUE(lines[0]["f"]["uptimeSeconds"].is_number_integer()) << testCase.name;
    // A test runs for a moment, so the uptime may well be 0; its type and sign are all that can be
    // fixed.
    EXPECT_GE(lines[0]["f"]["uptimeSeconds"], 0) << testCase.name;
    EXPECT_EQ(lines[0]["f"]["phase"], "committing") << testCase.name;

    // Coming back after a pause writes the file again, once started.
    crumb.setPhase(SessionPhase::idle);
    EXPECT_EQ(QFileInfo::exists(breadcrumbFile()), testCase.started) << testCase.name;
    // A started case leaves a file here. A case added after it would take that for a left-over,
    // and its warning would be a second line.
    QFile::remove(breadcrumbFile());
  }
}

TEST_F(SessionBreadcrumbTest, AFolderThatCannotBeMadeLeavesItSilent) {
  // SetUp has already opened the log, so what fails here is the breadcrumb's own start. It ends
  // without throwing and without being started, which is why the later setPhase writes nothing.
  makeDataHomeUnmakeable();
  SessionBreadcrumb crumb(log_);
  EXPECT_NO_THROW(awaitTask(crumb.start()));
  EXPECT_FALSE(crumb.isStarted());
  EXPECT_EQ(crumb.file(), std::nullopt);
  crumb.setPhase(SessionPhase::scanning, QStringLiteral("scan_start"));
  EXPECT_FALSE(QFileInfo::exists(breadcrumbFile()));
  EXPECT_EQ(crumb.previous(), std::nullopt);
}

}  // namespace
}  // namespace tovrin::app
