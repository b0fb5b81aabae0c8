// The system-Trash opener: its folder command by channel and environment; the desktop's Trash
// view first, else the home trash's files folder (made when missing), else the answer that
// nothing opened it, with fake gio and xdg-open programs.
#include "services/trash/system_trash_opener.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "support/await_task.h"

#include "support/fake_program_on_path.h"
#include "support/fixed_environment.h"

namespace tovrin::app {
namespace {

using testing::FakeProgramOnPath;
using testing::FixedEnvironment;

TEST(SystemTrashOpenerTest, CommandOpensTheHomeTrashFilesOutsideTheStoreBuild) {
  const QString home = QStringLiteral("/home/anna");
  const auto opening = [](const QString& folder) {
    return std::optional<SystemTrashOpenCommand>(SystemTrashOpenCommand{{folder}, QStringLiteral("xdg-open")});
  };
  const struct {
    const char* name;
    DistributionChannel channel;
    QMap<QString, QString> variables;
    std::optional<SystemTrashOpenCommand> expected;
  } cases[] = {
      {"HOME only", DistributionChannel::directDmg, {{"HOME", home}}, opening(home + "/.local/share/Trash/files")},
      {"XDG_DATA_HOME",
       DistributionChannel::directDmg,
       {{"HOME", home}, {"XDG_DATA_HOME", "/data/anna"}},
       opening("/data/anna/Trash/files")},
      {"a relative XDG_DATA_HOME is ignored",
       DistributionChannel::directDmg,
       {{"HOME", home}, {"XDG_DATA_HOME", "data"}},
       opening(home + "/.local/share/Trash/files")},
      {"the store build", DistributionChannel::macAppStore, {{"HOME", home}}, std::nullopt},
      {"no HOME", DistributionChannel::directDmg, {{"XDG_DATA_HOME", "/data/anna"}}, std::nullopt},
      {"an empty HOME", DistributionChannel::directDmg, {{"HOME", ""}}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(systemTrashOpenCommand(c.channel, FixedEnvironment(c.variables)), c.expected) << c.name;
  }
  EXPECT_FALSE(canOpenSystemTrash(FixedEnvironment({{"HOME", home}, {"APP_SANDBOX_CONTAINER_ID", ""}})));
  EXPECT_TRUE(canOpenSystemTrash(FixedEnvironment({{"HOME", home}})));
}

TEST(SystemTrashOpenerTest, OpensTheTrashViewElseTheFolderElseSaysWhereItIs) {
  enum class Program { missing, fails, succeeds };
  const struct {
    const char* name;
    Program gio;
    Program xdgOpen;
    bool opened;
    QStringList gioArguments;      // what gio was given; empty when it never ran
    QStringList xdgOpenArguments;  // the same for xdg-open
  } cases[] = {
      {"the Trash view", Program::succeeds, Program::succeeds, true, {"open", "trash:///"}, {}},
      {"the view failed: the folder", Program::fails, Program::succeeds, true, {"open", "trash:///"}, {"<folder>"}},
      {"no GIO: the folder", Program::missing, Program::succeeds, true, {}, {"<folder>"}},
      {"nothing opens it", Program::missing, Program::missing, false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProgramOnPath gio(QStringLiteral("gio"));
    FakeProgramOnPath xdgOpen(QStringLiteral("xdg-open"));
    // Only the fakes: this machine's own gio or xdg-open must not count.
    qputenv("PATH", QFile::encodeName(gio.folder() + u':' + xdgOpen.folder()));
    const QString gioRecord = gio.file(QStringLiteral("gio.args"));
    const QString xdgOpenRecord = xdgOpen.file(QStringLiteral("xdg-open.args"));
    if (c.gio != Program::missing) {
      gio.install(FakeProgramOnPath::recordingScript(gioRecord, c.gio == Program::fails ? "exit 4\n" : "exit 0\n"));
    }
    if (c.xdgOpen != Program::missing) xdgOpen.install(FakeProgramOnPath::recordingScript(xdgOpenRecord));
    const QString home = gio.file(QStringLiteral("home"));
    const QString folder = home + QStringLiteral("/.local/share/Trash/files");

    const SystemTrashOpening opening = testing::awaitTask(openSystemTrash(FixedEnvironment({{"HOME", home}})));
    EXPECT_EQ(opening.opened, c.opened);
    EXPECT_EQ(opening.trashFolder, folder);
    EXPECT_EQ(FakeProgramOnPath::recordedArguments(gioRecord, c.gioArguments.isEmpty() ? 0 : 5000), c.gioArguments);
    QStringList expectedFolder = c.xdgOpenArguments;
    expectedFolder.replaceInStrings(QStringLiteral("<folder>"), folder);
    EXPECT_EQ(FakeProgramOnPath::recordedArguments(xdgOpenRecord, expectedFolder.isEmpty() ? 0 : 5000), expectedFolder);
    // The folder exists from the moment the file manager is asked to show it.
    if (!c.xdgOpenArguments.isEmpty()) {
      EXPECT_TRUE(QFileInfo(folder).isDir());
    }
  }
  // Without a command (no HOME): nothing runs, nothing opens.
  EXPECT_FALSE(testing::awaitTask(openSystemTrash(FixedEnvironment())).opened);
}

}  // namespace
}  // namespace tovrin::app
