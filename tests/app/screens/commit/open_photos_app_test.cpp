// Opening the photo library in the file manager: the Pictures folder, or the simulated
// library's Recently Deleted folder; the folder the desktop is asked to open, and every way it
// answers false.
#include "screens/commit/open_photos_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <stdexcept>

#include <QTemporaryDir>
#include "support/fakes/fake_desktop.h"
#include "support/fixed_environment.h"

namespace tovrin::app {
namespace {

using testing::FakeDesktop;
using testing::FixedEnvironment;

// Only openUrl matters in this double: it throws, so a false answer from openPhotosApp shows the
// exception was caught on the way and turned into an answer. The other overrides choose nothing or
// do nothing.
class ThrowingDesktop final : public Desktop {
 public:
  QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString) override { co_return std::nullopt; }
  QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString, QString) override { co_return std::nullopt; }
  bool openUrl(const QUrl&) override { throw std::runtime_error("no file manager"); }
  void copyText(const QString&) override {}
  QCoro::Task<> share(QWidget*, ShareRequest) override { co_return; }
};

TEST(OpenPhotosAppTest, OpensTheLibrarysRecentlyDeletedFolderMadeWhenMissing) {
  const QTemporaryDir dir;
  // The test only names this path. Neither Library nor Recently Deleted exists yet, so the folder
  // checked at the end can only come from openPhotosApp making both levels.
  const QString library = dir.path() + QStringLiteral("/Library");
  FakeDesktop desktop;
  EXPECT_TRUE(openPhotosApp(desktop, FixedEnvironment({{"TOVRIN_PHOTO_LIBRARY", library}})));
  const QString folder = library + QStringLiteral("/Recently Deleted");
  ASSERT_EQ(desktop.openedUrls.size(), 1);
  EXPECT_EQ(desktop.openedUrls.first(), QUrl::fromLocalFile(folder));
  EXPECT_TRUE(QDir(folder).exists());
}

TEST(OpenPhotosAppTest, OpensThePicturesFolderWithoutASimulatedLibrary) {
  const QTemporaryDir home;
  FakeDesktop desktop;
  // The same home answers false, then true, and the only difference is the folder made in between.
  // Unlike Recently Deleted, a missing Pictures folder is not created by the call.
  EXPECT_FALSE(openPhotosApp(desktop, FixedEnvironment({{"HOME", home.path()}}))) << "no Pictures folder yet";
  EXPECT_TRUE(desktop.openedUrls.isEmpty());
  ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Pictures")));
  EXPECT_TRUE(openPhotosApp(desktop, FixedEnvironment({{"HOME", home.path()}})));
  // The first call left the list empty, so this one URL belongs to the second call. The assert
  // also stops the test before first() reads an empty list.
  ASSERT_EQ(desktop.openedUrls.size(), 1);
  EXPECT_EQ(desktop.openedUrls.first(), QUrl::fromLocalFile(home.path() + QStringLiteral("/Pictures")));
}

TEST(OpenPhotosAppTest, AnswersFalseWithoutALibraryOrWhenNothingOpens) {
  const QTemporaryDir dir;
  const QString library = dir.path() + QStringLiteral("/Library");
  {
    FakeDesktop desktop;
    // With neither TOVRIN_PHOTO_LIBRARY nor HOME given, there is no path to build a folder from.
    EXPECT_FALSE(openPhotosApp(desktop, FixedEnvironment()));
    EXPECT_FALSE(openPhotosApp(desktop, FixedEnvironment({{"TOVRIN_PHOTO_LIBRARY", ""}})));
    EXPECT_TRUE(desktop.openedUrls.isEmpty()) << "nothing is opened without a library";
  }
  {
    FakeDesktop desktop;
    // The library path is usable here, as in the first test, so the false answer can only come
    // from the desktop declining to open the folder.
    desktop.linksOpen = false;
    EXPECT_FALSE(openPhotosApp(desktop, FixedEnvironment({{"TOVRIN_PHOTO_LIBRARY", library}})));
  }
  {
    ThrowingDesktop desktop;
    EXPECT_FALSE(openPhotosApp(desktop, FixedEnvironment({{"TOVRIN_PHOTO_LIBRARY", library}})));
  }
  {
    // A file where the folder should be: it cannot be made.
    const QString blocked = dir.path() + QStringLiteral("/Blocked");
    ASSERT_TRUE(QDir().mkpath(blocked));
    // A plain file takes the folder's name, so creating the directory fails. The empty URL list
    // below shows that the call gives up before it asks the desktop.
    QFile file(blocked + QStringLiteral("/Recently Deleted"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    FakeDesktop desktop;
    EXPECT_FALSE(openPhotosApp(desktop, FixedEnvironment({{"TOVRIN_PHOTO_LIBRARY", blocked}})));
    EXPECT_TRUE(desktop.openedUrls.isEmpty());
  }
}

}  // namespace
}  // namespace tovrin::app
