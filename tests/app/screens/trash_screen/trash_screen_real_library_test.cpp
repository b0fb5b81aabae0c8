// The trash screen over the built analysis library under a temporary XDG_DATA_HOME, driven by
// clicks: photos trashed into the application trash and the freedesktop.org Trash, one put
// back in place, one restored into a folder (its drive gone), the rest emptied; the files and
// the library's manifest are checked after each step.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "bridge_client/api.h"
#include "bridge_client/kernel_lib.h"
#include "screens/trash_screen/trash_row_delegate.h"
#include "screens/trash_screen/trash_screen.h"
#include "services/real_services.h"
#include "services/system/app_support_root.h"
#include "services/trash/bridge_trash_library.h"
#include "shell/navigator.h"
#include "shell/snackbar_queue.h"
#include "support/await_task.h"
#include "support/fakes/fake_app_services.h"
#include "support/log_home.h"
#include "support/ui_wait.h"
#include "support/widget_lookup.h"
#include "theme/motion_preference.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

// Runs the trash from end to end: photos are written below the data home, trashed through the
// library, listed by the screen, and restored or emptied by mouse clicks. The helpers find rows by
// file name and wait for the screen to stop loading, since restores and listings finish
// asynchronously. The screen gets the real trash service through the fakes, which still provide
// the folder picker and the clock. Photos are trashed before open(), which builds the screen and
// waits for its first listing.
class TrashScreenRealLibraryTest : public testing::LogHomeTest {
 protected:
  // Initialises the library once for the process; the check skips it where another suite has
  // already done so.
  static void SetUpTestSuite() {
    if (!KernelLib::instance().isInitialised()) KernelLib::initFromApplication();
  }
  void SetUp() override {
    // This override and the motion one are process-wide, so TearDown puts both back to nullopt for
    // the tests that follow.
    AppSupportRoot::setForTesting(AppSupportRoot::platformFolder());
    awaitTask(log_.init());
    MotionPreference::instance().setOverride(false);
  }
  void TearDown() override {
    // The window goes before the members it works with, and settling runs what its end left
    // pending while the overrides still hold.
    navigator_.reset();
    settle();
    AppSupportRoot::setForTesting(std::nullopt);
    MotionPreference::instance().setOverride(std::nullopt);
  }

  static QString inDataHome(const QString& relative) { return qEnvironmentVariable("XDG_DATA_HOME") + u'/' + relative; }

  // Writes a photo of random bytes and trashes it; answers its bytes.
  QByteArray trashed(const QString& name, bool systemTrash) {
    const QString path = inDataHome(QStringLiteral("Pictures/") + name);
    QDir().mkpath(QFileInfo(path).path());
    QByteArray bytes(70'000, Qt::Uninitialized);
    // Seeded from the name, so two photos differ in content and a restore that swapped them would
    // fail the byte comparison.
    QRandomGenerator generator(static_cast<quint32>(qHash(name)));
    for (char& byte : bytes) byte = static_cast<char>(generator.bounded(256));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const bridge::TrashedPhotoDto moved = awaitTask(trashPhoto(path.toStdString(), systemTrash, false));
    EXPECT_FALSE(QFile::exists(path)) << name.toStdString();
    return bytes;
  }

  static QByteArray contents(const QString& path) {
    QFile file(path);
    // The marker keeps a file that can't be opened from comparing equal to an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  // The original file names of the manifest's entries, in order.
  static QStringList manifestNames() {
    QFile manifest(inDataHome(QStringLiteral("tovrin/Tovrin/trash/manifest.json")));
    // A manifest that can't be opened answers one marker name, so a missing file can't pass for a
    // manifest without entries.
    if (!manifest.open(QIODevice::ReadOnly)) return {QStringLiteral("<no manifest>")};
    QStringList names;
    for (const QJsonValue& entry : QJsonDocument::fromJson(manifest.readAll()).array()) {
      names << QFileInfo(entry.toObject().value(QStringLiteral("original_path")).toString()).fileName();
    }
    return names;
  }

  // The first row with that file name, or -1 when none has it; the waits read a negative answer as
  // restored and gone.
  int rowOf(const QString& name) const {
    const auto& entries = screen_->model().entries();
    for (size_t row = 0; row < entries.size(); ++row) {
      if (QFileInfo(QString::fromStdString(entries[row].originalPath)).fileName() == name) return static_cast<int>(row);
    }
    return -1;
  }

  void open() {
    // Set before the screen is built, and only lent: trash_ stays the owner.
    fakes_.trashInstead = trash_.get();
    screen_ = new TrashScreen(fakes_, {}, nullptr, log_);
    navigator_ = std::make_unique<Navigator>(screen_);
    SnackbarQueue::install(navigator_.get(), fakes_.clockFake);
    navigator_->resize(1024, 700);
    navigator_->show();
    waitUntil([this] { return !screen_->isLoading(); });
  }
  static void settle() { testing::settleEvents(); }
  static void waitUntil(const std::function<bool()>& done) { testing::waitUntil(done); }
  void clickRestore(const QString& name) {
    SCOPED_TRACE(name.toStdString());
    // Looked up at each click, because rows move up as earlier ones leave.
    const int row = rowOf(name);
    ASSERT_GE(row, 0);
    QListView* list = screen_->list();
    // The control is drawn by the delegate and is no widget, so its centre comes from the layout
    // of the row's box, and the click goes to the viewport, whose coordinates visualRect uses.
    const QRect box = list->visualRect(screen_->model().index(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, screen_->rowDelegate().layout(box).restore.center());
    settle();
  }
  QWidget* find(const QString& name) const { return testing::shownChild(*navigator_, name); }
  void click(const QString& name) {
    SCOPED_TRACE(name.toStdString());
    testing::clickCentre(find(name));
    settle();
  }

  DiagnosticsLog log_;
  testing::FakeAppServices fakes_;
  QTemporaryDir support_;
  BridgeTrashLibrary library_;
  TrashDriveStore drives_{support_.filePath(QStringLiteral("trash_drives.json"))};
  TrashIndexLock lock_;
  // Built from the three members above it, as trash_ is built from it, so the declaration order
  // has to stay.
  TrashApi front_{library_, drives_, lock_};
  std::unique_ptr<TrashService> trash_ = makeTrashService(front_);
  TrashScreen* screen_ = nullptr;
  std::unique_ptr<Navigator> navigator_;
};

TEST_F(TrashScreenRealLibraryTest, RestoreInPlaceIntoAFolderAndEmptyingTheRest) {
  const QByteArray toFolder = trashed(QStringLiteral("to-folder.jpg"), false);
  const QByteArray inPlace = trashed(QStringLiteral("in-place.jpg"), true);
  trashed(QStringLiteral("app-emptied.jpg"), false);
  const QByteArray systemKept = trashed(QStringLiteral("system-kept.jpg"), true);
  // Listed in the order of trashing, so entries[0] is to-folder.jpg, whose drive is then recorded
  // as a folder that doesn't exist.
  const std::vector<bridge::TrashEntryDto> entries = awaitTask(listTrash());
  ASSERT_EQ(entries.size(), 4u);
  // The photo restored into a folder came from a drive that is not mounted any more.
  awaitTask(drives_.add(
      {{QString::fromStdString(entries[0].id), support_.filePath(QStringLiteral("gone-drive")), std::nullopt}}));
  const QString homeTrashFiles = inDataHome(QStringLiteral("Trash/files/"));
  EXPECT_TRUE(QFile::exists(homeTrashFiles + QStringLiteral("in-place.jpg")));

  open();
  ASSERT_EQ(screen_->model().rowCount(), 4);
  EXPECT_EQ(screen_->counts().totalBytes, 4 * 70'000);

  // In place, from the freedesktop.org Trash: the same bytes at the same path.
  clickRestore(QStringLiteral("in-place.jpg"));
  waitUntil([this] { return rowOf(QStringLiteral("in-place.jpg")) < 0 && !screen_->isLoading(); });
  EXPECT_EQ(contents(inDataHome(QStringLiteral("Pictures/in-place.jpg"))), inPlace);
  EXPECT_FALSE(QFile::exists(homeTrashFiles + QStringLiteral("in-place.jpg")));
  EXPECT_EQ(manifestNames(), (QStringList{"to-folder.jpg", "app-emptied.jpg", "system-kept.jpg"}));

  // Into a folder: a verified copy under the photo's name, and the entry gone.
  QTemporaryDir folder;
  // The fake folder picker answers with this path, so it is set before the dialog's button is
  // clicked.
  fakes_.desktopFake.chosenFolder = folder.path();
  clickRestore(QStringLiteral("to-folder.jpg"));
  waitUntil([&] { return find(QStringLiteral("trash.driveMissing")) != nullptr; });  // the drive check runs on a worker
  click(QStringLiteral("trash.restoreToFolder"));
  waitUntil([this] { return rowOf(QStringLiteral("to-folder.jpg")) < 0 && !screen_->isLoading(); });
  EXPECT_EQ(contents(folder.filePath(QStringLiteral("to-folder.jpg"))), toFolder);
  EXPECT_EQ(manifestNames(), (QStringList{"app-emptied.jpg", "system-kept.jpg"}));

  // Emptying: the application trash's file is deleted, the system Trash's stays there.
  const QString appTrashFile = QString::fromStdString(awaitTask(listTrash()).front().trashedPath);
  // The path was read before emptying, since the entry is gone afterwards; checking the file now
  // makes its later absence prove a deletion.
  ASSERT_TRUE(QFile::exists(appTrashFile));
  click(QStringLiteral("trash.empty"));
  click(QStringLiteral("trash.confirmEmpty"));
  waitUntil([this] { return screen_->model().rowCount() == 0 && !screen_->isLoading(); });
  // The system-Trash photo's entry goes as well, though its file stays.
  EXPECT_EQ(manifestNames(), QStringList());
  EXPECT_FALSE(QFile::exists(appTrashFile));
  EXPECT_EQ(contents(homeTrashFiles + QStringLiteral("system-kept.jpg")), systemKept);
  EXPECT_NE(find(QStringLiteral("trash.emptyMessage")), nullptr);
}

}  // namespace
}  // namespace tovrin::app
