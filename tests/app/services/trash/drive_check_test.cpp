// Checking a drive record: a root that is gone, an empty folder where a drive was mounted,
// and a real mount point identified by fake findmnt programs (same UUID, another, none, one
// that hangs and is killed).
#include "services/trash/drive_check.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/await_task.h"
#include "support/fake_program_on_path.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::FakeProgramOnPath;

// The record's id is fixed because the outcome under test depends on root and identity alone. The
// call blocks until the checkDrive task has finished.
DriveCheck check(const QString& root, const std::optional<QString>& identity) {
  return awaitTask(checkDrive(TrashDriveRecord{QStringLiteral("e1"), root, identity}));
}

TEST(CheckDriveTest, RootThatIsNoMountPointIsMissing) {
  QTemporaryDir folder;
  // The fake stands ready in every case, so an answer of missing cannot be put down to an absent
  // program.
  FakeProgramOnPath findmnt(QStringLiteral("findmnt"));
  // Were findmnt asked, it would answer the record's own UUID.
  findmnt.install("echo 1A2B\n");
  const struct {
    const char* name;
    QString root;
    std::optional<QString> identity;
  } cases[] = {
      {"no root", folder.filePath(QStringLiteral("Passport")), QStringLiteral("uuid:1A2B")},
      {"no root, no identity", folder.filePath(QStringLiteral("Passport")), std::nullopt},
      {"an empty folder left where the drive was mounted", folder.path(), QStringLiteral("uuid:1A2B")},
      {"an empty folder, no identity", folder.path(), std::nullopt},
  };
  // The cases without an identity must be missing too, so the mount point test has to come before
  // the rule that a record without identity is ok.
  for (const auto& c : cases) EXPECT_EQ(check(c.root, c.identity), DriveCheck::missing) << c.name;
}

TEST(CheckDriveTest, MountPointIsIdentifiedByFindmnt) {
  const QString root = QStringLiteral("/");  // always a mount point
  const struct {
    const char* name;
    // Body of the fake's shell script, covering both what it prints and how it exits. "echo 9F9F"
    // with exit 1 still expects ok, so output of a failed run must be dropped rather than compared
    // with 1A2B.
    QByteArray findmnt;
    std::optional<QString> identity;
    DriveCheck expected;
  } cases[] = {
      {"the same UUID", "echo 1A2B\n", QStringLiteral("uuid:1A2B"), DriveCheck::ok},
      {"another UUID", "echo 9F9F\n", QStringLiteral("uuid:1A2B"), DriveCheck::different},
      {"no UUID printed", "exit 0\n", QStringLiteral("uuid:1A2B"), DriveCheck::ok},
      {"findmnt failing", "echo 9F9F\nexit 1\n", QStringLiteral("uuid:1A2B"), DriveCheck::ok},
      {"a record without identity never asks", "echo 9F9F\n", std::nullopt, DriveCheck::ok},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so that no script of an earlier case can answer.
    FakeProgramOnPath findmnt(QStringLiteral("findmnt"));
    findmnt.install(c.findmnt);
    EXPECT_EQ(check(root, c.identity), c.expected) << c.name;
  }
}

TEST(CheckDriveTest, FindmntGetsTheMountPointAsOneArgument) {
  FakeProgramOnPath findmnt(QStringLiteral("findmnt"));
  const QString record = findmnt.file(QStringLiteral("arguments"));
  // Quoting "$@" keeps each argument whole and printf puts it on a line of its own. The script
  // then prints a UUID, so the same run also shows the "uuid:" prefix being added.
  findmnt.install("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + QFile::encodeName(record) + "'\necho 1A2B\n");
  // The space, $HOME, semicolon and star would be split or expanded if the path went through a
  // shell.
  EXPECT_EQ(awaitTask(identifyDrive(QStringLiteral("/media/anna/My $HOME; *"))), QStringLiteral("uuid:1A2B"));
  QFile arguments(record);
  ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
  EXPECT_EQ(arguments.readAll(), QByteArray("-n\n-o\nUUID\n--mountpoint\n/media/anna/My $HOME; *\n"));
}

TEST(CheckDriveTest, FindmntThatCannotStartOrHangsLeavesTheDriveUnidentified) {
  {
    // The inner block destroys this fake before the next one is created, so the two setups do not
    // overlap.
    FakeProgramOnPath findmnt(QStringLiteral("findmnt"));
    findmnt.hideEveryProgram();
    EXPECT_EQ(check(QStringLiteral("/"), QStringLiteral("uuid:1A2B")), DriveCheck::ok);
  }
  FakeProgramOnPath findmnt(QStringLiteral("findmnt"));
  const QString pidFile = findmnt.file(QStringLiteral("pid"));
  findmnt.install(FakeProgramOnPath::hangingScript(pidFile));
  // Asks identifyDrive directly, since checkDrive answers ok both for a matching UUID and for
  // none, and would hide the difference.
  EXPECT_EQ(awaitTask(identifyDrive(QStringLiteral("/"))), std::nullopt);
  FakeProgramOnPath::expectNoneAlive(pidFile);
}

}  // namespace
}  // namespace tovrin::app
