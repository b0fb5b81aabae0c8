// The trash maintenance through the built analysis library: its manifest written by the
// test in the library's own layout under a temporary XDG_DATA_HOME, then purged by age
// (30 days stay, one second more goes), with a system-Trash entry and library copies held
// and released.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/kernel_lib.h"
#include "services/app_support_root.h"
#include "services/bridge_trash_library.h"
#include "services/committed_delete.h"
#include "services/trash_maintenance.h"
#include "support/await_task.h"
#include "support/manual_clock.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

// Seeds a manifest and stored files in a temporary data folder, runs the maintenance on them
// through the library and compares the ids that are left. SetUp() directs both the library,
// through the environment, and the application's own folder to that directory, which has to happen
// before the library is first asked for entries. The clock is fixed at this second, so ages are
// exact. The ids of held copies live outside the fixture, so TearDown() empties them before the
// next test.
constexpr qint64 kNow = 1'700'000'000;
// 30 * 86,400 = 2,592,000 seconds, the greatest age at which an entry still stays under a 30-day
// setting.
constexpr qint64 kThirtyDays = 30 * 86'400;

// One manifest record to be written. The stored file is named after the id, so ids must differ
// within a test.
struct SeededEntry {
  const char* id;  // 12 lower-case hexadecimal digits
  QString originalPath;
  qint64 trashedAt;
  bool inSystemTrash;
};

class TrashMaintenanceRealLibraryTest : public ::testing::Test {
 protected:
  // The library is initialised for the process, so a suite that ran earlier may have done it
  // already.
  static void SetUpTestSuite() {
    if (!KernelLib::instance().isInitialised()) KernelLib::initFromApplication();
  }

  void SetUp() override {
    ASSERT_TRUE(dataHome_.isValid());
    // The final 1 replaces a value already set in the session, which would otherwise lead the
    // library to another data folder. setenv copies the text, so the temporary byte array may go
    // afterwards.
    setenv("XDG_DATA_HOME", dataHome_.path().toLocal8Bit().constData(), 1);
    AppSupportRoot::setForTesting(dataHome_.filePath(QStringLiteral("QuorvelWorks/Tovrin")));
  }
  void TearDown() override {
    // The override names a folder that is deleted with the fixture, so it must not outlast the
    // test.
    AppSupportRoot::setForTesting(std::nullopt);
    heldLibraryCopyIds().clear();
  }

  QString trashFolder() const { return dataHome_.filePath(QStringLiteral("tovrin/Tovrin/trash")); }
  // An original path under this folder is what makes an entry a library copy for the sweep. The
  // path is just recorded in the manifest; no file is created there.
  QString libraryCopyPath(const QString& name) const {
    return dataHome_.filePath(QStringLiteral("QuorvelWorks/Tovrin/photos_cache/library/") + name);
  }

  // Writes each entry's stored file and the manifest, as the library writes it: a JSON
  // array, two-space indentation, keys in the library's order, no final newline.
  void seed(const std::vector<SeededEntry>& entries) const {
    QDir().mkpath(trashFolder());
    QStringList objects;
    for (const SeededEntry& entry : entries) {
      const QString stored = trashFolder() + QLatin1Char('/') + QLatin1String(entry.id) + QStringLiteral(".jpg");
      QFile file(stored);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("photo");
      // The three-text arg() fills %1 to %3 at once, then each later call fills the lowest number
      // left. The texts are not escaped for JSON, so a seeded path must hold no quotation mark or
      // backslash.
      objects << QStringLiteral("  {\n    \"id\": \"%1\",\n    \"original_path\": \"%2\",\n    \"trashed_path\": \"%3\",\n"
                                "    \"trashed_at_unix\": %4,\n    \"kind\": \"%5\"\n  }")
                     .arg(QLatin1String(entry.id), entry.originalPath, stored)
                     .arg(entry.trashedAt)
                     .arg(entry.inSystemTrash ? QStringLiteral("system") : QStringLiteral("tovrin"));
    }
    QFile manifest(trashFolder() + QStringLiteral("/manifest.json"));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    manifest.write((QStringLiteral("[\n") + objects.join(QStringLiteral(",\n")) + QStringLiteral("\n]")).toUtf8());
  }

  QStringList idsLeft() {
    QStringList ids;
    for (const bridge::TrashEntryDto& entry : awaitTask(trash_.list())) ids << QString::fromStdString(entry.id);
    return ids;
  }

  qint64 maintain(qint64 days) {
    AppSettings settings;
    settings.autoEmptyTrashDays = days;
    return awaitTask(runTrashMaintenance(trash_, settings, clock_));
  }

  // Declared first and so destroyed last, after the members that work with paths inside it. The
  // library, drive store and lock must stay above trash_, which is built from them.
  QTemporaryDir dataHome_;
  BridgeTrashLibrary library_;
  TrashDriveStore drives_{dataHome_.filePath(QStringLiteral("QuorvelWorks/Tovrin/trash_drives.json"))};
  TrashIndexLock lock_;
  TrashApi trash_{library_, drives_, lock_};
  testing::ManualClock clock_{QDateTime::fromSecsSinceEpoch(kNow, Qt::UTC)};
};

// Entry a is exactly 2,592,000 seconds old and stays, b is 2,592,001 and goes, and c is 3,000 days
// old but stays because its kind is "system". That leaves one removal to count.
TEST_F(TrashMaintenanceRealLibraryTest, ExpiresByWholeSecondsAndNeverTheSystemTrash) {
  seed({
      {"00000000000a", QStringLiteral("/home/anna/Pictures/a.jpg"), kNow - kThirtyDays, false},
      {"00000000000b", QStringLiteral("/home/anna/Pictures/b.jpg"), kNow - kThirtyDays - 1, false},
      {"00000000000c", QStringLiteral("/home/anna/Pictures/c.jpg"), kNow - 100 * kThirtyDays, true},
  });
  EXPECT_EQ(maintain(30), 1);
  EXPECT_EQ(idsLeft(), (QStringList{QStringLiteral("00000000000a"), QStringLiteral("00000000000c")}));
  EXPECT_FALSE(QFile::exists(trashFolder() + QStringLiteral("/00000000000b.jpg"))) << "the stored copy stays";
}

// Zero days switches the purge by age off, so a stays through both runs at 3,000 days old. The
// sweep of library copies still works: d goes although its age is zero, and e stays while its id
// is in the held set.
TEST_F(TrashMaintenanceRealLibraryTest, DaysZeroOnlySweepsAndAHeldCopySurvivesUntilReleased) {
  seed({
      {"00000000000a", QStringLiteral("/home/anna/Pictures/a.jpg"), kNow - 100 * kThirtyDays, false},
      {"00000000000d", libraryCopyPath(QStringLiteral("ASSET1_0.jpg")), kNow, false},
      {"00000000000e", libraryCopyPath(QStringLiteral("ASSET2_0.jpg")), kNow, false},
  });
  heldLibraryCopyIds().insert(QStringLiteral("00000000000e"));
  EXPECT_EQ(maintain(0), 1);
  EXPECT_EQ(idsLeft(), (QStringList{QStringLiteral("00000000000a"), QStringLiteral("00000000000e")}));

  // Manifest and clock are as the first run left them, so the release alone makes the second run
  // take e.
  heldLibraryCopyIds().remove(QStringLiteral("00000000000e"));
  EXPECT_EQ(maintain(0), 1);
  EXPECT_EQ(idsLeft(), QStringList{QStringLiteral("00000000000a")});
}

}  // namespace
}  // namespace tovrin::app
