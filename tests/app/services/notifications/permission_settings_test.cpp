// Opening the desktop's notification settings with fake settings programs alone on PATH: the
// current desktop's program first (GNOME, KDE Plasma 6 or 5, Xfce, Cinnamon), then any other
// that is installed, false when none starts.
#include "services/notifications/permission_settings.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "support/fake_program_on_path.h"
#include "support/fixed_environment.h"

namespace tovrin::app {
namespace {

using testing::FakeProgramOnPath;
using testing::FixedEnvironment;

// A fake settings program `name` in `folder` that records its name and arguments in `record`.
void installRecording(const QString& folder, const QString& name, const QString& record) {
  QFile program(folder + u'/' + name);
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.write("#!/bin/sh\necho \"" + name.toUtf8() + " $*\" >> '" + QFile::encodeName(record) + "'\n");
  program.close();
  program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The record's first line once a detached fake has written it whole (it runs on its own);
// empty when nothing came within a few seconds.
QString recorded(const QString& record) {
  QElapsedTimer waited;
  waited.start();
  QByteArray text;
  while (!text.endsWith('\n') && waited.elapsed() < 5000) {
    QThread::msleep(10);
    QFile file(record);
    if (file.open(QIODevice::ReadOnly)) text = file.readAll();
  }
  return QString::fromUtf8(text).trimmed();
}

TEST(OpenNotificationSettingsTest, StartsTheDesktopsOwnSettingsFirstThenAnyInstalled) {
  const QStringList everyProgram{"gnome-control-center", "systemsettings", "systemsettings5", "xfce4-notifyd-config",
                                 "cinnamon-settings"};
  const struct {
    const char* name;
    const char* desktop;
    QStringList installed;
    QString started;
  } cases[] = {
      {"GNOME", "ubuntu:GNOME", everyProgram, "gnome-control-center notifications"},
      {"KDE Plasma", "KDE", everyProgram, "systemsettings kcm_notifications"},
      {"KDE Plasma 5", "KDE", {"gnome-control-center", "systemsettings5"}, "systemsettings5 kcm_notifications"},
      {"Xfce", "XFCE", everyProgram, "xfce4-notifyd-config "},
      {"Cinnamon", "X-Cinnamon", everyProgram, "cinnamon-settings notifications"},
      {"an unknown desktop", "LXQt", everyProgram, "gnome-control-center notifications"},
      {"GNOME's program missing", "GNOME", {"systemsettings", "cinnamon-settings"}, "systemsettings kcm_notifications"},
      {"only Cinnamon's installed", "", {"cinnamon-settings"}, "cinnamon-settings notifications"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProgramOnPath fakes(QStringLiteral("unused"));
    const QString record = fakes.file(QStringLiteral("started"));
    for (const QString& program : c.installed) installRecording(fakes.folder(), program, record);
    // Only the fakes: a settings program of this machine must not count.
    fakes.hideEveryProgram();
    const FixedEnvironment environment({{QStringLiteral("XDG_CURRENT_DESKTOP"), QString::fromLatin1(c.desktop)}});
    EXPECT_TRUE(PermissionSettings::openNotificationSettings(environment));
    EXPECT_EQ(recorded(record), c.started.trimmed());
  }
}

TEST(OpenNotificationSettingsTest, FalseWhenNoneStarts) {
  FakeProgramOnPath nothing(QStringLiteral("systemsettings"));
  nothing.hideEveryProgram();
  EXPECT_FALSE(PermissionSettings::openNotificationSettings(FixedEnvironment({{"XDG_CURRENT_DESKTOP", "KDE"}})));
}

}  // namespace
}  // namespace tovrin::app
