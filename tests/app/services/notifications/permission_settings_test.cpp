// Opening the desktop's notification settings with fake settings programs first on PATH: the
// current desktop's program first, the other when it is missing, false when none starts.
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

// A fake settings program that records its name and arguments in `record`.
void installRecording(const FakeProgramOnPath& fake, const QString& name, const QString& record) {
  fake.install("echo \"" + name.toUtf8() + " $*\" >> '" + QFile::encodeName(record) + "'\n");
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

TEST(OpenNotificationSettingsTest, StartsTheDesktopsOwnSettingsFirst) {
  const struct {
    const char* name;
    const char* desktop;
    bool gnomePresent;
    QString started;
  } cases[] = {
      {"GNOME", "ubuntu:GNOME", true, "gnome-control-center notifications"},
      {"KDE", "KDE", true, "systemsettings kcm_notifications"},
      {"an unknown desktop", "XFCE", true, "gnome-control-center notifications"},
      {"GNOME's program missing", "GNOME", false, "systemsettings kcm_notifications"},
  };
  for (const auto& c : cases) {
    FakeProgramOnPath kde(QStringLiteral("systemsettings"));
    FakeProgramOnPath gnome(QStringLiteral("gnome-control-center"));
    const QString record = kde.file(QStringLiteral("started"));
    installRecording(kde, QStringLiteral("systemsettings"), record);
    if (c.gnomePresent) installRecording(gnome, QStringLiteral("gnome-control-center"), record);
    // Only the fakes: a settings program of this machine must not count.
    qputenv("PATH", QFile::encodeName(QFileInfo(kde.file("x")).path() + u':' + QFileInfo(gnome.file("x")).path()));
    const FixedEnvironment environment({{QStringLiteral("XDG_CURRENT_DESKTOP"), QString::fromLatin1(c.desktop)}});
    EXPECT_TRUE(PermissionSettings::openNotificationSettings(environment)) << c.name;
    EXPECT_EQ(recorded(record), c.started) << c.name;
  }
}

TEST(OpenNotificationSettingsTest, FalseWhenNoneStarts) {
  FakeProgramOnPath nothing(QStringLiteral("systemsettings"));
  nothing.hideEveryProgram();
  EXPECT_FALSE(PermissionSettings::openNotificationSettings(FixedEnvironment({{"XDG_CURRENT_DESKTOP", "KDE"}})));
}

}  // namespace
}  // namespace tovrin::app
