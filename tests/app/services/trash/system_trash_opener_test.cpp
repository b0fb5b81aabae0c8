// The system-Trash opener: its command by channel and environment, and xdg-open started
// detached with the home trash's files folder.
#include "services/trash/system_trash_opener.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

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

TEST(SystemTrashOpenerTest, OpenStartsXdgOpenWithTheFolder) {
  FakeProgramOnPath xdgOpen(QStringLiteral("xdg-open"));
  const QString record = xdgOpen.file(QStringLiteral("opened"));
  xdgOpen.install("printf '%s' \"$*\" > '" + QFile::encodeName(record) + ".part'\nmv '" + QFile::encodeName(record) +
                  ".part' '" + QFile::encodeName(record) + "'\n");
  openSystemTrash(FixedEnvironment({{"HOME", "/home/anna"}}));
  // Detached: the program reports when it ran.
  for (int i = 0; i < 500 && !QFile::exists(record); ++i) QThread::msleep(20);
  QFile opened(record);
  ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
  EXPECT_EQ(opened.readAll(), QByteArray("/home/anna/.local/share/Trash/files"));

  // Nothing to start, or nothing that starts: no failure.
  openSystemTrash(FixedEnvironment());
  xdgOpen.hideEveryProgram();
  openSystemTrash(FixedEnvironment({{"HOME", "/home/anna"}}));
}

}  // namespace
}  // namespace tovrin::app
