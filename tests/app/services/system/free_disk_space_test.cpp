// Free space from df: the parser over real GNU `df -Pk` lines, and the probe over fake `df`
// programs put first on PATH (failing, hanging, echoing its arguments, missing).
#include "services/system/free_disk_space.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>

#include "support/await_task.h"
#include "support/fake_program_on_path.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

// Ends with its own newline, so a data line can be appended directly.
constexpr char kHeader[] = "Filesystem     1024-blocks      Used Available Capacity Mounted on\n";

// A source or a mount point may hold blanks, so columns cannot simply be counted. In "//nas/My
// Photos 976762584 512000000 464762584 53% /mnt/My 2 Photos 100%" the second field from the left
// is "Photos" and the last percentage belongs to the mount point; the right answer is still
// 464762584, the number just before 53%.
TEST(ParseDfOutputTest, AvailableIsTheFieldBeforeTheCapacity) {
  const struct {
    const char* name;
    QString output;
    // Bytes, while df -Pk counts blocks of 1024: 6 available blocks give 6144. 0 is a real answer
    // and differs from nullopt, which means the output could not be used. The count
    // 9223372036854775807 fits a qint64 by itself but not once multiplied by 1024, so it gives
    // nullopt too.
    std::optional<qint64> expected;
  } cases[] = {
      {"a plain line", kHeader + QStringLiteral("/dev/vda         264212084 32102228  68234960      32% /\n"),
       68234960LL * 1024},
      {"blanks in the source",
       kHeader + QStringLiteral("//nas/My Photos  976762584 512000000 464762584  53% /mnt/nas\n"), 464762584LL * 1024},
      {"blanks in the mount point",
       kHeader + QStringLiteral("/dev/sdb1         30044160   1048576  28995584       4% /media/anna/My Passport\n"),
       28995584LL * 1024},
      {"blanks in both",
       kHeader + QStringLiteral("//nas/My Photos  976762584 512000000 464762584  53% /mnt/My 2 Photos 100%\n"),
       464762584LL * 1024},
      {"a header line alone", QString::fromLatin1(kHeader), std::nullopt},
      {"blank lines around the data line",
       QStringLiteral("\n") + kHeader + QStringLiteral("\n  \n/dev/vda 10 4 6 40% /\n\n"), 6 * 1024},
      {"a non-numeric column", kHeader + QStringLiteral("/dev/vda         264212084 32102228  lots      32% /\n"),
       std::nullopt},
      {"\"-\" for the capacity of a volume of size 0", kHeader + QStringLiteral("proc  0  0  0  - /proc\n"), 0},
      {"no mount point after the capacity", kHeader + QStringLiteral("/dev/vda 10 4 6 40%\n"), std::nullopt},
      {"a count whose bytes overflow", kHeader + QStringLiteral("/dev/vda 1 1 9223372036854775807 1% /\n"),
       std::nullopt},
      {"nothing at all", QString(), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FreeDiskSpace::parseDfOutput(c.output), c.expected) << c.name;
}

// The fake df first on PATH.
class FakeDfOnPath : public testing::FakeProgramOnPath {
 public:
  FakeDfOnPath() : FakeProgramOnPath(QStringLiteral("df")) {}
  void hideEveryDf() const { hideEveryProgram(); }
};

// No runner is passed, so the df found through PATH really runs, and the call returns once the
// task has finished.
std::optional<qint64> freeSpace(const QString& path) { return awaitTask(FreeDiskSpace::forPath(path)); }

TEST(FreeDiskSpaceTest, EveryFailureOfDfGivesNoValue) {
  // The shell's printf reads this text as a format, so "%%" prints one percent sign and the
  // escaped "\\n" becomes a line end. The header's real newline passes through the single quotes
  // unchanged.
  const QByteArray output = QByteArray("printf '") + kHeader + "/dev/vda 10 4 6 40%% /\\n'\n";
  // The cases for exit status 1 and for the signal first print the same usable line as the success
  // case, so only the way the program ended can make their value disappear.
  const struct {
    const char* name;
    QByteArray script;
    std::optional<qint64> expected;
  } cases[] = {
      {"success", output, 6 * 1024},
      {"exit status 1 with a usable answer", output + "exit 1\n", std::nullopt},
      {"an answer nothing understands", "echo 'df: no file systems processed'\n", std::nullopt},
      {"ended by a signal", output + "kill -KILL $$\n", std::nullopt},
  };
  for (const auto& c : cases) {
    FakeDfOnPath path;
    path.install(c.script);
    EXPECT_EQ(freeSpace(QStringLiteral("/")), c.expected) << c.name;
  }
}

TEST(FreeDiskSpaceTest, DfThatCannotBeStartedGivesNoValue) {
  FakeDfOnPath path;
  // Putting a fake first would not be enough here: the search has to find no df at all, not even
  // the system's own.
  path.hideEveryDf();
  EXPECT_EQ(freeSpace(QStringLiteral("/")), std::nullopt);
}

TEST(FreeDiskSpaceTest, PathReachesDfAsOneArgumentNeverAsAnOption) {
  FakeDfOnPath path;
  const QString record = path.file(QStringLiteral("arguments"));
  // Writes one argument per line, so an argument split at its blanks would show as extra lines.
  // The redirection empties the record at each run, so it holds the arguments of the latest case
  // only. The usable answer that follows lets the call succeed.
  path.install("for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > '" + QFile::encodeName(record) +
               "'\nprintf 'Filesystem 1024-blocks Used Available Capacity Mounted on\\n/dev/vda 10 4 6 40%% /\\n'\n");
  const struct {
    const char* name;
    QString path;
    // "--total" is an option of GNU df, and the prefix "./" turns it into a plain operand for the
    // same relative path. The record then reads "-Pk", "./--total".
    QString reaching;
  } cases[] = {
      {"blanks and shell words", QStringLiteral("/home/anna/My $HOME `id`; *"),
       QStringLiteral("/home/anna/My $HOME `id`; *")},
      {"a leading hyphen", QStringLiteral("--total"), QStringLiteral("./--total")},
  };
  for (const auto& c : cases) {
    // Stops the test on failure, since the record could then be absent or still hold the previous
    // case's arguments.
    ASSERT_EQ(freeSpace(c.path), 6 * 1024) << c.name;
    QFile arguments(record);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly)) << c.name;
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()), QStringLiteral("-Pk\n") + c.reaching + QLatin1Char('\n'))
        << c.name;
  }
}

TEST(FreeDiskSpaceTest, HangingDfIsKilledAtItsLimitAndLeavesNothingBehind) {
  FakeDfOnPath path;
  const QString pidFile = path.file(QStringLiteral("pid"));
  // The shell records its id and waits for a sleeping child far beyond the limit.
  path.install(testing::FakeProgramOnPath::hangingScript(pidFile));
  EXPECT_EQ(freeSpace(QStringLiteral("/")), std::nullopt);
  // The missing value alone would not show that the process is gone, so its recorded id is checked
  // as well.
  testing::FakeProgramOnPath::expectNoneAlive(pidFile);
}

// A df that answers from a table by path and records the order of its calls; a path outside
// the table fails as a df that cannot be started.
class TableDf final : public platform::ProcessRunner {
 public:
  explicit TableDf(QHash<QString, qint64> availableKib) : availableKib_(std::move(availableKib)) {}
  bool startDetached(QString, QStringList) override { return false; }
  QCoro::Task<platform::ProcessResult> run(QString, QStringList arguments, std::chrono::milliseconds) override {
    // The arguments are "-Pk" and then the path, so the path is at index 1. value() gives an empty
    // string for a shorter list instead of failing.
    const QString path = arguments.value(1);
    asked.append(path);
    platform::ProcessResult result;
    // Asks whether the path is in the table, not whether its count is nonzero: "/c" has 0 KiB,
    // which must be answered as a full volume and not as a failure.
    if (availableKib_.contains(path)) {
      result.outcome = platform::ProcessResult::Outcome::exited;
      result.exitCode = 0;
      result.standardOutput =
          QByteArray(kHeader) + "/dev/x 100 1 " + QByteArray::number(availableKib_[path]) + " 1% /\n";
    }
    co_return result;
  }
  QStringList asked;

 private:
  QHash<QString, qint64> availableKib_;
};

TEST(FreeDiskSpaceTest, ForPathsGivesTheSmallestValueAndSkipsFailures) {
  // Counts in KiB, as df reports them, while the expected values below are bytes: 300 becomes
  // 307200.
  const QHash<QString, qint64> volumes{
      {QStringLiteral("/a"), 300}, {QStringLiteral("/b"), 20}, {QStringLiteral("/c"), 0}};
  const struct {
    const char* name;
    QStringList paths;
    std::optional<qint64> expected;
  } cases[] = {
      {"no paths", {}, std::nullopt},
      {"one path", {QStringLiteral("/a")}, 300 * 1024},
      {"the smallest of several", {QStringLiteral("/a"), QStringLiteral("/b")}, 20 * 1024},
      {"a failing path skipped", {QStringLiteral("/missing"), QStringLiteral("/a")}, 300 * 1024},
      {"a full volume counts", {QStringLiteral("/a"), QStringLiteral("/c")}, 0},
      {"every path failing", {QStringLiteral("/missing"), QStringLiteral("/gone")}, std::nullopt},
  };
  for (const auto& c : cases) {
    TableDf df(volumes);
    EXPECT_EQ(awaitTask(FreeDiskSpace::forPaths(c.paths, df)), c.expected) << c.name;
    // Each path is asked once and in the given order, so neither a failure nor a value of 0 ends
    // the round early. The runner is new for each case, so the list starts empty.
    EXPECT_EQ(df.asked, c.paths) << c.name;
  }
}

}  // namespace
}  // namespace tovrin::app
