// The diagnostics log in a temporary XDG tree: opening it (first and second run, a folder that
// cannot be made, twice), the lines held before it opens, clearing it, its file list and size,
// and lines logged from another thread. Each case makes its own log, as a process would.
#include <gtest/gtest.h>

#include <QByteArrayView>
#include <QDir>
#include <QRegularExpression>
#include <stdexcept>
#include <thread>

#include "services/diagnostics/diagnostics_log.h"
#include "services/settings/preferences_store.h"
#include "support/await_task.h"
#include "support/log_home.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::Json;
using testing::keysOf;

// The preference keys the log keeps its ids under. The tests use them to plant ids before init()
// and to check what was really stored, apart from what the log reports.
const QString kInstallIdKey = QStringLiteral("diagnostics.installId");
const QString kPathSaltKey = QStringLiteral("diagnostics.pathSalt");

// Matches exactly that many lower-case digits: with length 8 the pattern becomes ^[0-9a-f]{8}$,
// which takes "0badf00d" but not "0BADF00D".
bool isHex(const QString& text, int length) {
  return QRegularExpression(QStringLiteral("^[0-9a-f]{%1}$").arg(length)).match(text).hasMatch();
}

// Asks a store of its own rather than the log, so an id the log only holds in memory does not pass
// for a stored one.
QString stored(const QString& key) { return PreferencesStore().value(key).toString(); }

// Leaves the ids behind as an earlier run would. It has to be called before init(), which makes
// new ids when it finds none.
void storePreferences(const QString& installId, const QString& pathSalt) {
  PreferencesStore store;
  store.setValue(kInstallIdKey, installId);
  store.setValue(kPathSaltKey, pathSalt);
  store.sync();
}

// Adds nothing to the log home: the cases differ in what they do before init(), so the log cannot
// be opened in set-up.
class DiagnosticsLogTest : public testing::LogHomeTest {};

TEST_F(DiagnosticsLogTest, FirstRunMakesTheFolderAndIdsAndWritesTheHeaderThenTheHeldLines) {
  DiagnosticsLog log;
  // The install id is a placeholder until init() has read or made one, while the session id exists
  // from construction, so held lines can carry it.
  EXPECT_EQ(log.installId(), "uninitialized");
  EXPECT_TRUE(isHex(log.sessionId(), 8));
  log.event("before_init", {{"n", 1}});
  log.warn("also_before", {{"n", 2}});
  // Neither making the log nor logging to it touches the disk; the two lines wait in memory.
  EXPECT_FALSE(QFileInfo::exists(logFolder()));

  awaitTask(log.init());
  ASSERT_TRUE(log.isReady());
  EXPECT_TRUE(isHex(log.installId(), 12));
  EXPECT_EQ(stored(kInstallIdKey), log.installId());
  EXPECT_TRUE(isHex(stored(kPathSaltKey), 32));
  EXPECT_EQ(log.directory(), QDir(logFolder()).absolutePath());
  EXPECT_EQ(log.logFiles(), QStringList{currentLog()});

  const QList<Json> lines = jsonLines(currentLog());
  // One header and the two held lines. The header comes first although it was written last of the
  // three calls.
  ASSERT_EQ(lines.size(), 3);
  const Json& header = lines[0];
  EXPECT_EQ(header["ev"], "session_start");
  EXPECT_EQ(header["lvl"], "info");
  // Compares the names in this order, so a field added to the header, removed or moved has to be
  // changed here too.
  EXPECT_EQ(keysOf(header["f"]), (std::vector<std::string>{"version", "build", "commit", "os", "osVersion", "locale",
                                                           "installId", "cores"}));
  EXPECT_EQ(header["f"]["os"], "linux");
  EXPECT_EQ(header["f"]["installId"], log.installId().toStdString());
  EXPECT_TRUE(header["f"]["cores"].is_number_integer());
  const QString commit = QString::fromStdString(header["f"]["commit"]);
  // A build that does not know its commit says "unknown" instead of the 12 digits, and both are
  // accepted.
  EXPECT_TRUE(isHex(commit, 12) || commit == "unknown") << commit.toStdString();
  EXPECT_EQ(lines[1]["ev"], "before_init");
  EXPECT_EQ(lines[2]["ev"], "also_before");
  EXPECT_EQ(lines[2]["lvl"], "warn");
  // The lines logged before init() carry the same session id as the header.
  for (const Json& line : lines) EXPECT_EQ(line["sid"], log.sessionId().toStdString());
}

TEST_F(DiagnosticsLogTest, SecondRunReusesTheIdsAndCountsTheFilesBytes) {
  // With both ids already stored, init() must take them over and not write new ones.
  storePreferences("abcdefabcdef", QString(32, QLatin1Char('5')));
  // 1,048,566 bytes but only 524,283 characters: counted in bytes, the header passes the
  // limit and rotates the file; counted in characters (or not at all), it would not.
  ASSERT_TRUE(QDir().mkpath(logFolder()));
  QFile earlier(currentLog());
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  // U+00E9 takes two bytes in UTF-8, so 524,282 of them and the newline make 524,282 x 2 + 1 =
  // 1,048,565 bytes.
  const QByteArray earlierText = QString(524'282, QChar(0xE9)).toUtf8() + '\n';
  ASSERT_EQ(earlier.write(earlierText), 1'048'565);
  earlier.close();

  DiagnosticsLog log;
  awaitTask(log.init());
  EXPECT_EQ(log.installId(), "abcdefabcdef");
  EXPECT_EQ(stored(kPathSaltKey), QString(32, QLatin1Char('5')));
  // Rotation moves the old text over unchanged, byte for byte.
  EXPECT_EQ(fileBytes(rotatedLog()), earlierText);
  // The file is rotated before the header is written, so the header opens the new file rather than
  // ending the old one.
  EXPECT_EQ(eventsIn(currentLog()), QStringList{"session_start"});
  EXPECT_EQ(log.logFiles(), (QStringList{rotatedLog(), currentLog()})) << "the rotated file comes first";
  // The size covers both files, in bytes.
  EXPECT_EQ(log.currentSizeBytes(), earlierText.size() + fileBytes(currentLog()).size());
}

TEST_F(DiagnosticsLogTest, AFailedInitDisablesTheLogAndDropsWhatItHeld) {
  // Preferences that cannot be written do not disable it (UnwritablePreferencesLeaveALogThatSaysSo).
  const struct {
    const char* name;
    bool filesSet;  // whether init got as far as setting the log files
  } cases[] = {
      {"a log folder that cannot be made", false},
  };
  for (const auto& testCase : cases) {
    // A new home for each case, in place of the fixture's, so that one case's blocked folders do
    // not reach the next.
    const QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    // Takes no path, so it is called once the variables name this case's home.
    makeDataHomeUnmakeable();
    DiagnosticsLog log;
    log.event("held");
    // init() does not throw when it fails. The failure shows only in the log's state, which is
    // what the checks below read.
    awaitTask(log.init());
    EXPECT_TRUE(log.isDisabled()) << testCase.name;
    EXPECT_FALSE(log.isReady()) << testCase.name;
    EXPECT_EQ(log.installId(), "uninitialized") << testCase.name;
    EXPECT_EQ(log.directory().has_value(), testCase.filesSet) << testCase.name;
    EXPECT_TRUE(log.logFiles().isEmpty()) << testCase.name;
    EXPECT_EQ(log.currentSizeBytes(), 0) << testCase.name;

    // A later init does not try again, and nothing held or logged ever reaches a file, even
    // once the folders could be made.
    log.event("after");
    // Both variables now point at folders that can be made, so a log that tried again would
    // succeed and leave files behind.
    qputenv("XDG_DATA_HOME", (home.path() + "/usable-data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/usable-config").toLocal8Bit());
    awaitTask(log.init());
    EXPECT_TRUE(log.logFiles().isEmpty()) << testCase.name;
    EXPECT_FALSE(QFileInfo::exists(logFolder())) << testCase.name;
  }
}

// Preferences that cannot be written (tests may run as root, so the folders are made
// impossible rather than read-only) still leave a log, which says so first.
TEST_F(DiagnosticsLogTest, UnwritablePreferencesLeaveALogThatSaysSo) {
  const struct {
    const char* name;
    // Chooses the obstacle: true puts a plain file above the configuration folder, false puts one
    // in place of the preferences' own folder.
    bool configHomeBelowAFile;  // else the preferences' own folder is a plain file
  } cases[] = {
      {"the preferences folder is a plain file", false},
      {"the configuration folder lies below a plain file", true},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    if (testCase.configHomeBelowAFile) {
      makeConfigHomeUnmakeable();
    } else {
      // Writing the preferences once makes their folder, which is then removed so that an empty
      // plain file can take over its path.
      writePreferencesFile("{}");
      ASSERT_TRUE(QDir(QFileInfo(preferencesPath()).absolutePath()).removeRecursively());
      QFile blocker(QFileInfo(preferencesPath()).absolutePath());
      ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    DiagnosticsLog log;
    log.event("held");
    awaitTask(log.init());
    EXPECT_TRUE(log.isReady());
    EXPECT_FALSE(log.isDisabled());
    // An id is made even though it cannot be stored, so the session still has one.
    EXPECT_EQ(log.installId().size(), 12);
    // The trouble with the preferences is reported right after the header and ahead of the held
    // line, although "held" was logged first.
    EXPECT_EQ(eventsIn(currentLog()), (QStringList{"session_start", "preferences_unwritable", "held"}));
    const QList<Json> lines = jsonLines(currentLog());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1]["lvl"], "error");
    EXPECT_EQ(lines[1]["f"]["errorType"], "tovrin::app::PreferencesError");
  }
}

TEST_F(DiagnosticsLogTest, InitRunsOnceEvenWhenCalledAgainWhileRunning) {
  DiagnosticsLog log;
  QCoro::Task<> first = log.init();
  // QCoro tasks start when they are called, so the first init() is already under way when the
  // second begins. The third call, below, comes after both are done.
  QCoro::Task<> second = log.init();
  awaitTask(std::move(first));
  awaitTask(std::move(second));
  awaitTask(log.init());
  // A second run would have written a second header.
  EXPECT_EQ(eventsIn(currentLog()), QStringList{"session_start"});
}

TEST_F(DiagnosticsLogTest, Only200LinesAreHeldBeforeInit) {
  DiagnosticsLog log;
  // One character of four UTF-8 bytes and two UTF-16 units. 401 of them make 1,604 bytes, so 200
  // lines hold about 320,000 bytes of it and still fit in one file without rotating.
  const QString grinning = QString::fromUtf8("\xF0\x9F\x98\x80");
  // One line more than the log holds.
  for (int n = 1; n <= 201; ++n) log.event("held", {{"n", n}, {"text", grinning.repeated(401)}});
  awaitTask(log.init());

  const QList<Json> lines = jsonLines(currentLog());
  ASSERT_EQ(lines.size(), 201);
  EXPECT_EQ(lines.first()["ev"], "session_start");
  // The header has index 0, so held line n sits at index n. The line dropped is the 201st, the
  // newest, not the oldest.
  for (int n = 1; n <= 200; ++n) EXPECT_EQ(lines[n]["f"]["n"], n) << "held lines keep their order";
  // A text cut in the middle of a character would leave bytes that are not valid UTF-8.
  EXPECT_TRUE(QByteArrayView(fileBytes(currentLog())).isValidUtf8());
}

TEST_F(DiagnosticsLogTest, ErrorsAlwaysHaveFieldsAndEmptyFieldsHaveNone) {
  DiagnosticsLog log;
  awaitTask(log.init());
  log.event("plain", {});
  log.error("failed", std::runtime_error("boom"));
  // The fourth argument replaces the level "error", and the stack's line break turns into " | " so
  // that the entry stays on one line.
  log.error("held_back", std::runtime_error("slow"), {{"where", "save"}}, "warn", QStringLiteral("#0 a\n#1 b"));

  const QList<Json> lines = jsonLines(currentLog());
  ASSERT_EQ(lines.size(), 4);
  // With no fields the key is left out altogether, rather than written as an empty object.
  EXPECT_FALSE(lines[1].contains("f"));
  EXPECT_EQ(lines[2]["lvl"], "error");
  EXPECT_EQ(lines[2]["f"], Json({{"errorType", "std::runtime_error"}, {"error", "boom"}}));
  EXPECT_EQ(lines[3]["lvl"], "warn");
  EXPECT_EQ(
      lines[3]["f"],
      Json({{"errorType", "std::runtime_error"}, {"error", "slow"}, {"stack", "#0 a | #1 b"}, {"where", "save"}}));
}

TEST_F(DiagnosticsLogTest, ClearOnAnOpenLogLeavesOneHeaderWithANewInstallIdAndTheSameSession) {
  DiagnosticsLog log;
  awaitTask(log.init());
  log.event("something");
  // Made by hand, which saves filling the log up to its size limit just to get a rotated file.
  QFile rotated(rotatedLog());
  ASSERT_TRUE(rotated.open(QIODevice::WriteOnly));
  rotated.write("older generation\n");
  rotated.close();
  // The old ids are read before clear(), which replaces both in the store.
  const QString oldInstallId = log.installId();
  const QString oldSalt = stored(kPathSaltKey);

  awaitTask(log.clear());
  EXPECT_FALSE(QFileInfo::exists(rotatedLog()));
  EXPECT_EQ(log.logFiles(), QStringList{currentLog()});
  const QList<Json> lines = jsonLines(currentLog());
  // "something" is gone, and the one line left is a new header carrying the new install id.
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0]["ev"], "session_start");
  EXPECT_EQ(lines[0]["sid"], log.sessionId().toStdString());
  EXPECT_EQ(lines[0]["f"]["installId"], log.installId().toStdString());
  EXPECT_NE(log.installId(), oldInstallId);
  EXPECT_TRUE(isHex(log.installId(), 12));
  EXPECT_EQ(stored(kInstallIdKey), log.installId());
  EXPECT_NE(stored(kPathSaltKey), oldSalt);
  // The size starts again from the new header and no longer counts the cleared files.
  EXPECT_EQ(log.currentSizeBytes(), fileBytes(currentLog()).size());
}

TEST_F(DiagnosticsLogTest, ClearBeforeInitRenewsTheIdsButWritesNoHeader) {
  DiagnosticsLog log;
  // With the log not yet open there is no file to put a header in. Only the ids are renewed and
  // stored, and the log folder is not made.
  awaitTask(log.clear());
  EXPECT_TRUE(isHex(log.installId(), 12));
  EXPECT_EQ(stored(kInstallIdKey), log.installId());
  EXPECT_TRUE(isHex(stored(kPathSaltKey), 32));
  EXPECT_FALSE(QFileInfo::exists(logFolder()));

  // init then takes the install id clear stored.
  const QString cleared = log.installId();
  // Opening afterwards writes the first and only header.
  awaitTask(log.init());
  EXPECT_EQ(log.installId(), cleared);
  EXPECT_EQ(eventsIn(currentLog()), QStringList{"session_start"});
}

TEST_F(DiagnosticsLogTest, LinesLoggedOnAnotherThreadAreWrittenOnTheLogsThread) {
  DiagnosticsLog log;
  awaitTask(log.init());
  std::thread worker([&log] { log.event("from_worker", {{"n", 7}}); });
  // Joining first means the call to event() has returned, so the next check tests where the line
  // is written and not how fast.
  worker.join();
  EXPECT_EQ(eventsIn(currentLog()), QStringList{"session_start"}) << "not written on the worker";
  // The line waits as a posted event for the log's thread, which is this one, and is written when
  // the events are processed here.
  testing::processPostedEvents();
  EXPECT_EQ(eventsIn(currentLog()), (QStringList{"session_start", "from_worker"}));
}

}  // namespace
}  // namespace tovrin::app
