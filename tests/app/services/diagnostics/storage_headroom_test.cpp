// The "system_storage" line: its fields in order with free space, memory and power, null free
// space when df gives none, and no line at all when a probe fails.
#include "services/diagnostics/storage_headroom.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/channel_names.h"
#include "support/await_task.h"
#include "support/log_home.h"

namespace tovrin::app {
namespace {

using platform::ProcessResult;
using testing::awaitTask;
using testing::Json;

// Answers every program with one result, as df would have.
class CannedRunner final : public platform::ProcessRunner {
 public:
  // The result is kept by value and given for each run, whatever the program, arguments or time
  // limit.
  explicit CannedRunner(ProcessResult result) : result_(std::move(result)) {}
  QCoro::Task<ProcessResult> run(QString, QStringList, std::chrono::milliseconds) override { co_return result_; }
  bool startDetached(QString, QStringList) override { return false; }

 private:
  ProcessResult result_;
};

// The outcome says that the program ran to its end; whether it succeeded is left to the exit code.
ProcessResult dfAnswer(int exitCode, const QByteArray& output) {
  ProcessResult result;
  result.outcome = ProcessResult::Outcome::exited;
  result.exitCode = exitCode;
  result.standardOutput = output;
  return result;
}

// Starts from a machine where each probe works: a battery at 42 percent, charging, and a thermal
// host that answers "nominal" to any method. The tests then spoil one answer at a time through
// storageLines.
class StorageHeadroomTest : public testing::LogHomeTest {
 protected:
  StorageHeadroomTest() {
    QDir().mkpath(sysfs_.filePath("class/power_supply/BAT0"));
    writeFile(sysfs_.filePath("class/power_supply/BAT0/type"), "Battery\n");
    writeFile(sysfs_.filePath("class/power_supply/BAT0/capacity"), "42\n");
    writeFile(sysfs_.filePath("class/power_supply/BAT0/status"), "Charging\n");
    channels_.setHandler(QString::fromLatin1(platform::channels::thermal::kName),
                         [](const platform::MethodCall&, platform::MethodReply reply) { reply.success("nominal"); });
  }

  // The fatal assertion sits in this void helper because a constructor, which calls it, cannot
  // contain one.
  static void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // The lines "system_storage" of the log after one call with these probes.
  QList<Json> storageLines(const ProcessResult& df, const QByteArray& status) {
    DiagnosticsLog log;
    awaitTask(log.init());
    const QString statusFile = home_.filePath("status");
    // An empty status writes no file, so the memory probe finds none. A file from an earlier call
    // in the same test would still be there, so a test has to make its call with an empty status
    // first.
    if (!status.isEmpty()) writeFile(statusFile, status);
    CannedRunner runner(df);
    SystemProfile profile(platform::Sysfs(sysfs_.path()), channels_);
    // The probes point to locals of this function, so the task has to be run to its end here,
    // before they go out of scope.
    awaitTask(logStorageHeadroom(QStringLiteral("/photos"), QStringLiteral("scan"),
                                 StorageHeadroomProbes{&log, &runner, &profile, statusFile}));
    QList<Json> lines;
    for (const Json& line : jsonLines(currentLog())) {
      if (line["ev"] == "system_storage") lines.append(line);
    }
    // Deleted so that a second call in the same test counts its own lines only.
    QFile::remove(currentLog());
    return lines;
  }

  QTemporaryDir sysfs_;
  QTemporaryDir home_;
  platform::MethodChannelRegistry channels_;
};

// 307200 kB are exactly 300 MB, while 103936 kB are 101.5 and must appear as 102, which tells
// rounding from cutting off. The 10752000 blocks of 1,024 bytes available in kDf are 10500 MB.
const QByteArray kStatus = "Name:\ttovrin\nVmHWM:\t  307200 kB\nVmRSS:\t  103936 kB\n";
const QByteArray kDf =
    "Filesystem 1024-blocks Used Available Capacity Mounted on\n"
    "/dev/sda2 976762584 500000000 10752000 98% /photos\n";

TEST_F(StorageHeadroomTest, LogsFreeSpaceMemoryAndPowerInOrder) {
  const QList<Json> lines = storageLines(dfAnswer(0, kDf), kStatus);
  ASSERT_EQ(lines.size(), 1);
  const Json expected = Json::parse(R"({"phase": "scan", "freeMb": 10500, "rssMb": 102, "peakRssMb": 300,
      "batteryPercent": 42, "batteryState": "charging", "thermalState": "nominal"})");
  // Compared as text, so that the order of the keys counts as well as their values.
  EXPECT_EQ(lines[0]["f"].dump(), expected.dump());
}

TEST_F(StorageHeadroomTest, FreeSpaceIsNullWhenDfFails) {
  // The output is the same readable table as before; exit code 1 alone has to make the free space
  // null. The key stays and the rest of the line is logged as usual.
  const QList<Json> lines = storageLines(dfAnswer(1, kDf), kStatus);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0]["f"].contains("freeMb"));
  EXPECT_TRUE(lines[0]["f"]["freeMb"].is_null());
  EXPECT_EQ(lines[0]["f"]["rssMb"], 102);
}

TEST_F(StorageHeadroomTest, UnreadableMemoryLogsNothing) {
  // First no status file at all, then one without its peak line. Either drops the whole line,
  // although df answered, whereas a failing df costs just its own field.
  EXPECT_TRUE(storageLines(dfAnswer(0, kDf), QByteArray()).isEmpty());
  EXPECT_TRUE(storageLines(dfAnswer(0, kDf), "Name:\ttovrin\nVmRSS:\t  103936 kB\n").isEmpty());
}

}  // namespace
}  // namespace tovrin::app
