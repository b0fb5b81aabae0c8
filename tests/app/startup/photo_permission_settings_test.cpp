// The "Open Settings" of photo access on this platform: the folder holding the Pictures
// folder opens in the file manager, where its permissions can be changed.
#include "startup/permission_settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/fakes/fake_desktop.h"
#include "support/fixed_environment.h"

namespace tovrin::app {
namespace {

using testing::FakeDesktop;
using testing::FixedEnvironment;

// Runs openPhotoPermissionSettings with a fixed environment and a fake desktop, so the outcome
// rests on HOME and the files below it, and the opened URL can be read back.
TEST(PermissionSettingsTest, OpensTheFolderThatHoldsThePicturesFolder) {
  const QTemporaryDir home;
  ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".config")));
  ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Media/Photos")));
  // The Pictures folder is moved off its default place to show that this file is read:
  // `$HOME/Media/Photos` becomes Media/Photos under the temporary home, and its parent, Media, is
  // what opens.
  QFile dirs(home.path() + QStringLiteral("/.config/user-dirs.dirs"));
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
  dirs.write("XDG_PICTURES_DIR=\"$HOME/Media/Photos\"\n");
  // Closing writes out the buffered line before the call below reads the file.
  dirs.close();
  FakeDesktop desktop;
  EXPECT_TRUE(openPhotoPermissionSettings(desktop, FixedEnvironment({{"HOME", home.path()}})));
  ASSERT_EQ(desktop.openedUrls.size(), 1);
  EXPECT_EQ(desktop.openedUrls.first(), QUrl::fromLocalFile(home.path() + QStringLiteral("/Media")));
}

TEST(PermissionSettingsTest, AnswersFalseWhenNothingCanOpen) {
  FakeDesktop desktop;
  EXPECT_FALSE(openPhotoPermissionSettings(desktop, FixedEnvironment())) << "no home";
  EXPECT_FALSE(openPhotoPermissionSettings(desktop, FixedEnvironment({{"HOME", QStringLiteral("/nowhere/at/all")}})));
  const QTemporaryDir home;
  // This home exists, unlike in the two cases above, so the false answer has to come from the
  // desktop refusing to open it.
  desktop.linksOpen = false;
  EXPECT_FALSE(openPhotoPermissionSettings(desktop, FixedEnvironment({{"HOME", home.path()}})));
}

}  // namespace
}  // namespace tovrin::app
