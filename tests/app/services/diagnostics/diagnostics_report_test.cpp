// The diagnostics report's text, byte for byte, from fixed facts; reading log files that are
// and are not UTF-8; the report file's name.
#include "services/diagnostics/diagnostics_report.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include "support/child_test_run.h"

namespace tovrin::app {
namespace {

// Fills in everything but previousSession and logs, which each case sets. 09:05:09.042 in a zone
// 3,600 seconds ahead is 08:05:09.042 in UTC, as kHeader has it, with the milliseconds padded to
// three digits.
DiagnosticsReportFacts fixedFacts() {
  DiagnosticsReportFacts facts;
  // Given in another zone: the report writes it in UTC.
  facts.generatedAt = QDateTime(QDate(2026, 3, 1), QTime(9, 5, 9, 42), QTimeZone(3600));
  facts.appVersion = QStringLiteral("1.4.2");
  facts.buildNumber = QStringLiteral("142");
  facts.commit = QStringLiteral("0123456789ab");
  facts.osVersion = QStringLiteral("12");
  facts.localeName = QStringLiteral("en_GB");
  facts.processors = 8;
  facts.installId = QStringLiteral("a1b2c3d4e5f6");
  facts.sessionId = QStringLiteral("0badf00d");
  return facts;
}

// What fixedFacts() must produce, so the two change together. Each label is padded so that its
// value starts at the 16th character, and the last empty line parts the header from the first
// section.
const QString kHeader = QStringLiteral(
    "Tovrin diagnostics report\n"
    "=============================\n"
    "Generated:     2026-03-01T08:05:09.042Z (UTC)\n"
    "App version:   1.4.2 (142)\n"
    "Commit:        0123456789ab\n"
    "Platform:      linux 12\n"
    "Locale:        en_GB\n"
    "Processors:    8\n"
    "Install id:    a1b2c3d4e5f6\n"
    "Session id:    0badf00d\n"
    "\n"
    "The log lines below appear exactly as they were logged. They may hold\n"
    "file and folder paths, file names and the text of error messages. No\n"
    "photo, thumbnail or other image content is included in this file.\n"
    "\n");

// Ends with a newline of its own. The report adds two more after each file's text, so two empty
// lines follow a log that ends this way.
const QString kCurrentLog = QStringLiteral(
    "{\"ts\":\"2026-03-01T08:04:00.000Z\",\"lvl\":\"info\",\"sid\":\"0badf00d\",\"ev\":\"session_start\"}\n"
    "{\"ts\":\"2026-03-01T08:04:01.500Z\",\"lvl\":\"warn\",\"sid\":\"0badf00d\",\"ev\":\"scan_slow\"}\n");
// An earlier line from another session, so the two logs cannot be mistaken for each other when
// their order is checked.
const QString kRotatedLog = QStringLiteral(
    "{\"ts\":\"2026-02-28T19:00:00.000Z\",\"lvl\":\"info\",\"sid\":\"c0ffee00\",\"ev\":\"session_end\"}\n");

TEST(DiagnosticsReportTest, GoldenReports) {
  const struct {
    const char* name;
    // Without a value the report has no section on the previous session. With one, the pairs are
    // written in list order, which a sorted map would lose.
    std::optional<QList<std::pair<QString, QString>>> previous;
    // Each entry is a name, the text if the file could be read, and the reason if it could not. A
    // file without text still gets its heading, with the reason below it.
    QList<LogFileText> logs;
    QString expected;
  } cases[] = {
      {"no log files",
       std::nullopt,
       {},
       kHeader + "-- Log -------------------------------------------------------\n"
                 "(no log entries recorded yet)\n"},
      {"only tovrin.log",
       std::nullopt,
       {{"tovrin.log", kCurrentLog, {}}},
       kHeader + "-- Log: tovrin.log ----------------------------\n" + kCurrentLog + "\n\n"},
      {"both files, the rotated first",
       std::nullopt,
       {{"tovrin.1.log", kRotatedLog, {}}, {"tovrin.log", kCurrentLog, {}}},
       kHeader + "-- Log: tovrin.1.log ----------------------------\n" + kRotatedLog + "\n\n" +
           "-- Log: tovrin.log ----------------------------\n" + kCurrentLog + "\n\n"},
      {"an unreadable breadcrumb",
       QList<std::pair<QString, QString>>{{"phase", "unknown"}, {"note", "breadcrumb unreadable"}},
       {{"tovrin.log", kCurrentLog, {}}},
       kHeader +
           "-- Previous session ended unexpectedly ------------------------\n"
           "phase: unknown\n"
           "note: breadcrumb unreadable\n"
           "\n"
           "-- Log: tovrin.log ----------------------------\n" +
           kCurrentLog + "\n\n"},
      {"a file that is not UTF-8, then the next",
       std::nullopt,
       {{"tovrin.1.log", std::nullopt, "not valid UTF-8"}, {"tovrin.log", kCurrentLog, {}}},
       kHeader +
           "-- Log: tovrin.1.log ----------------------------\n"
           "(could not be read: not valid UTF-8)\n"
           "\n"
           "-- Log: tovrin.log ----------------------------\n" +
           kCurrentLog + "\n\n"},
  };
  for (const auto& c : cases) {
    // Started afresh for each case, so no breadcrumb or log carries over from the one before.
    DiagnosticsReportFacts facts = fixedFacts();
    facts.previousSession = c.previous;
    facts.logs = c.logs;
    const QString report = formatDiagnosticsReport(facts);
    // Compared as standard strings, which GoogleTest prints as text when they differ, so a
    // mismatch can be read line by line.
    EXPECT_EQ(report.toUtf8().toStdString(), c.expected.toUtf8().toStdString()) << c.name;
  }
}

TEST(DiagnosticsReportTest, ReadsLogFilesAsTheyStand) {
  QTemporaryDir folder;
  const struct {
    const char* name;
    QByteArray bytes;  // empty name below: no file at all
    bool create;
    // Its name is also used for the file on disk, so the check covers the name taken from the path
    // as well as the text.
    LogFileText expected;
  } cases[] = {
      {"UTF-8 with a four-byte character",
       "{\"f\":\"\xF0\x9F\x93\xB7 caf\xC3\xA9\"}\n",
       true,
       {"a.log", QStringLiteral("{\"f\":\"\U0001F4F7 caf\u00E9\"}\n"), {}}},
      {"a byte-order mark is kept", "\xEF\xBB\xBFx\n", true, {"b.log", QStringLiteral("\uFEFFx\n"), {}}},
      {"an empty file", "", true, {"c.log", QString(), {}}},
      {"a lone continuation byte", "ok\n\x80\n", true, {"d.log", std::nullopt, "not valid UTF-8"}},
      {"a four-byte character cut short", "\xF0\x9F\x93", true, {"e.log", std::nullopt, "not valid UTF-8"}},
  };
  for (const auto& c : cases) {
    const QString path = folder.filePath(c.expected.name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.name;
    file.write(c.bytes);
    // Closing writes out what is buffered, so the read below sees the whole file.
    file.close();
    // A bad byte costs the whole text: "ok" followed by a lone \x80 gives no content at all, not
    // the good part before it.
    EXPECT_EQ(readLogFileText(path), c.expected) << c.name;
  }

  // A file that is not there is reported in the result like one that cannot be decoded, and
  // nothing is thrown.
  const LogFileText missing = readLogFileText(folder.filePath("gone.log"));
  EXPECT_EQ(missing.name, QStringLiteral("gone.log"));
  EXPECT_EQ(missing.content, std::nullopt);
  // The reason only has to be there; its wording is not fixed by this test.
  EXPECT_FALSE(missing.failure.isEmpty());
}

// Instants given in UTC, named in the local time of Auckland (13 hours ahead in December and
// March): a name taken in UTC would carry another hour, and in March another day.
TEST(DiagnosticsReportTest, FileNameCarriesTheLocalDateAndTimeInAuckland) {
  // The time zone comes from the environment the process is started with, so the usual run skips
  // this test and FileNameInAuckland runs it again in a child.
  if (!testing::isTestChild()) GTEST_SKIP() << "runs in a child in Auckland's time zone";
  // Checks that the zone took effect: 13 hours are 46,800 seconds. Without the zone's data the
  // cases below would fail for a reason that has nothing to do with file names.
  ASSERT_EQ(QTimeZone::systemTimeZone().offsetFromUtc(QDateTime(QDate(2026, 12, 31), QTime(12, 0), Qt::UTC)), 13 * 3600)
      << "the zone Pacific/Auckland is not installed";
  const struct {
    const char* name;
    QDateTime when;
    const char* expected;
  } cases[] = {
      {"23:59 on 31 December", QDateTime(QDate(2026, 12, 31), QTime(10, 59, 59), Qt::UTC),
       "tovrin-diagnostics-20261231-2359.txt"},
      {"09:07 on 5 March", QDateTime(QDate(2027, 3, 4), QTime(20, 7), Qt::UTC), "tovrin-diagnostics-20270305-0907.txt"},
      {"a time already local", QDateTime(QDate(2027, 3, 5), QTime(9, 7), Qt::LocalTime),
       "tovrin-diagnostics-20270305-0907.txt"},
  };
  // 10:59:59 UTC is 23:59:59 in Auckland and gives 2359, with the seconds dropped and not rounded
  // up. 20:07 UTC on 4 March is 09:07 on the 5th. The local time is used as it is.
  for (const auto& c : cases) EXPECT_EQ(diagnosticsFileName(c.when), QString::fromLatin1(c.expected)) << c.name;
}

// Starts the test above in a process of its own with TZ set, which leaves this process and its
// other tests in their own time zone.
TEST(DiagnosticsReportTest, FileNameInAuckland) {
  const testing::ChildTestRun run =
      testing::runTestsInChild(QStringLiteral("DiagnosticsReportTest.FileNameCarriesTheLocalDateAndTimeInAuckland"),
                               {{QStringLiteral("TZ"), QStringLiteral("Pacific/Auckland")}});
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  // A skipped test also ends with exit code 0, so the output has to show that one test really
  // passed.
  EXPECT_TRUE(run.output.contains(QLatin1String("[  PASSED  ] 1 test"))) << run.output.toStdString();
}

}  // namespace
}  // namespace tovrin::app
