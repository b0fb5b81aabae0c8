// The trash maintenance through the built analysis library: its manifest written by the
// test in the library's own layout under a temporary XDG_DATA_HOME, then purged by age
// (30 days stay, one second more goes), with a system-Trash entry and library copies held
// and released, and the entries of moves a kill cut short (the photo still in place) cleared
// while real entries stay.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bridge_client/kernel_lib.h"
#include "services/deletion/committed_delete.h"
#include "services/system/app_support_root.h"
#include "services/trash/bridge_trash_library.h"
#include "services/trash/trash_maintenance.h"
#include "support/await_task.h"
#include "support/manual_clock.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

constexpr qint64 kNowSeconds = 1'700'000'000;
constexpr qint64 kThirtyDaysInSeconds = 30 * 86'400;

struct SeededEntry {
  const char* id;  // 12 lower-case hexadecimal digits
  QString originalPath;
  qint64 trashedAt;
  bool inSystemTrash;
  QString trashedPath = {};  // empty: "<trash>/<id>_photo.jpg", written with a few bytes
};

// `size` bytes that differ from one offset to the next, so a copy cut anywhere shows.
QByteArray photoBytes(int size) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 253);
  return bytes;
}

void writeFileMakingFolders(const QString& path, const QByteArray& bytes) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TrashMaintenanceRealLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!KernelLib::instance().isInitialised()) KernelLib::initFromApplication();
  }

  void SetUp() override {
    ASSERT_TRUE(dataHome_.isValid());
    setenv("XDG_DATA_HOME", dataHome_.path().toLocal8Bit().constData(), 1);
    AppSupportRoot::setForTesting(dataHome_.filePath(QStringLiteral("QuorvelWorks/Tovrin")));
  }
  void TearDown() override {
    AppSupportRoot::setForTesting(std::nullopt);
    heldLibraryCopyIds().clear();
  }

  QString trashFolder() const { return dataHome_.filePath(QStringLiteral("tovrin/Tovrin/trash")); }
  QString libraryCopyPath(const QString& name) const {
    return dataHome_.filePath(QStringLiteral("QuorvelWorks/Tovrin/photos_cache/library/") + name);
  }

  // Writes each entry's stored file and the manifest, as the library writes it: a JSON
  // array, two-space indentation, keys in the library's order, no final newline.
  void seed(const std::vector<SeededEntry>& entries) const {
    QDir().mkpath(trashFolder());
    QStringList objects;
    for (const SeededEntry& entry : entries) {
      QString stored = entry.trashedPath;
      if (stored.isEmpty()) {
        // The library stores a photo as "<entry id>_<name>" and deletes no file of another name.
        stored = trashFolder() + QLatin1Char('/') + QLatin1String(entry.id) + QStringLiteral("_photo.jpg");
        writeFileMakingFolders(stored, "photo");
      }
      objects << QStringLiteral(
                     "  {\n    \"id\": \"%1\",\n    \"original_path\": \"%2\",\n    \"trashed_path\": \"%3\",\n"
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

  QTemporaryDir dataHome_;
  BridgeTrashLibrary library_;
  TrashDriveStore drives_{dataHome_.filePath(QStringLiteral("QuorvelWorks/Tovrin/trash_drives.json"))};
  TrashIndexLock lock_;
  TrashApi trash_{library_, drives_, lock_};
  testing::ManualClock clock_{QDateTime::fromSecsSinceEpoch(kNowSeconds, Qt::UTC)};
};

TEST_F(TrashMaintenanceRealLibraryTest, ExpiresByWholeSecondsAndNeverTheSystemTrash) {
  seed({
      {"00000000000a", QStringLiteral("/home/anna/Pictures/a.jpg"), kNowSeconds - kThirtyDaysInSeconds, false},
      {"00000000000b", QStringLiteral("/home/anna/Pictures/b.jpg"), kNowSeconds - kThirtyDaysInSeconds - 1, false},
      {"00000000000c", QStringLiteral("/home/anna/Pictures/c.jpg"), kNowSeconds - 100 * kThirtyDaysInSeconds, true},
  });
  EXPECT_EQ(maintain(30), 1);
  EXPECT_EQ(idsLeft(), (QStringList{QStringLiteral("00000000000a"), QStringLiteral("00000000000c")}));
  EXPECT_FALSE(QFile::exists(trashFolder() + QStringLiteral("/00000000000b_photo.jpg"))) << "the stored copy stays";
}

TEST_F(TrashMaintenanceRealLibraryTest, DaysZeroOnlySweepsAndAHeldCopySurvivesUntilReleased) {
  seed({
      {"00000000000a", QStringLiteral("/home/anna/Pictures/a.jpg"), kNowSeconds - 100 * kThirtyDaysInSeconds, false},
      {"00000000000d", libraryCopyPath(QStringLiteral("ASSET1_0.jpg")), kNowSeconds, false},
      {"00000000000e", libraryCopyPath(QStringLiteral("ASSET2_0.jpg")), kNowSeconds, false},
  });
  heldLibraryCopyIds().insert(QStringLiteral("00000000000e"));
  // Its export-cache file back in place with the same bytes, as after a move cut short: a held
  // copy is still the commit's to finish, never the maintenance's.
  writeFileMakingFolders(libraryCopyPath(QStringLiteral("ASSET2_0.jpg")), "photo");
  EXPECT_EQ(maintain(0), 1);
  EXPECT_EQ(idsLeft(), (QStringList{QStringLiteral("00000000000a"), QStringLiteral("00000000000e")}));

  heldLibraryCopyIds().remove(QStringLiteral("00000000000e"));
  EXPECT_EQ(maintain(0), 1);
  EXPECT_EQ(idsLeft(), QStringList{QStringLiteral("00000000000a")});
}

// A move into the trash records the photo first and, from another drive, copies it before
// deleting the original: a kill in between leaves the photo in place with an entry whose copy
// is missing, partial or whole. The maintenance removes those entries and their copies, and
// keeps every entry whose trashed file holds something the file in place does not.
TEST_F(TrashMaintenanceRealLibraryTest, ClearsTheEntriesOfMovesCutShortAndKeepsRealOnes) {
  const QByteArray photo = photoBytes(200'000);  // more than one comparison chunk
  QByteArray changedLate = photo.left(150'000);
  changedLate[149'999] = static_cast<char>(changedLate[149'999] + 1);
  const struct {
    const char* name;
    const char* id;
    std::optional<QByteArray> inPlace;  // the file at the original path; none: nothing there
    std::optional<QByteArray> trashed;  // the trashed file; none: missing
    bool inSystemTrash;
    bool trashedFolderMissing;  // the trashed file's folder is gone too (a drive unplugged)
    bool cleared;
    bool originalUnknown = false;  // rebuilt from a damaged manifest: only the name is known
  } cases[] = {
      {"no copy yet, photo in place", "00000000a001", photo, std::nullopt, false, false, true},
      {"empty copy, photo in place", "00000000a002", photo, QByteArray(), false, false, true},
      {"copy cut short, photo in place", "00000000a003", photo, photo.left(70'001), false, false, true},
      {"whole copy, original not yet deleted", "00000000a004", photo, photo, false, false, true},
      {"system Trash item not there, photo in place", "00000000a005", photo, std::nullopt, true, false, true},
      {"whole copy, no original: a real entry", "00000000a006", std::nullopt, photo, false, false, false},
      {"another photo took the original path", "00000000a007", photo.toBase64(), photo, false, false, false},
      {"copy differs late from the file in place", "00000000a008", photo, changedLate, false, false, false},
      {"file in place shorter than the copy (a cut-short restore)", "00000000a009", photo.left(120'000), photo, false,
       false, false},
      {"neither copy nor original", "00000000a00a", std::nullopt, std::nullopt, false, false, false},
      {"copy's folder not there, photo in place", "00000000a00b", photo, std::nullopt, false, true, false},
      {"original place unknown, a same file by that name in the working folder", "00000000a00c", photo, photo, false,
       false, false, true},
  };
  std::vector<SeededEntry> entries;
  for (const auto& c : cases) {
    const QString original = c.originalUnknown
                                 ? QStringLiteral("%1.jpg").arg(QLatin1String(c.id))
                                 : dataHome_.filePath(QStringLiteral("Pictures/%1.jpg").arg(QLatin1String(c.id)));
    const QString folder = c.trashedFolderMissing ? dataHome_.filePath(QStringLiteral("unplugged"))
                           : c.inSystemTrash      ? dataHome_.filePath(QStringLiteral("Trash/files"))
                                                  : trashFolder();
    const QString trashed = folder + QStringLiteral("/%1_%1.jpg").arg(QLatin1String(c.id));
    QDir().mkpath(c.trashedFolderMissing ? dataHome_.path() : folder);
    if (c.inPlace) writeFileMakingFolders(original, *c.inPlace);
    if (c.trashed) writeFileMakingFolders(trashed, *c.trashed);
    entries.push_back({c.id, original, kNowSeconds, c.inSystemTrash, trashed});
  }
  entries.front().trashedAt = kNowSeconds - 100 * kThirtyDaysInSeconds;  // also expired: removed and counted once
  seed(entries);

  qint64 clearedCount = 0;
  for (const auto& c : cases) clearedCount += c.cleared ? 1 : 0;
  EXPECT_EQ(maintain(30), clearedCount);
  const QStringList left = idsLeft();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(!left.contains(QLatin1String(c.id)), c.cleared) << "entry cleared";
    if (c.inPlace) {
      EXPECT_EQ(readFile(entries[i].originalPath), *c.inPlace) << "the file in place untouched";
    }
    if (c.trashed && !c.inSystemTrash) {
      EXPECT_EQ(QFile::exists(entries[i].trashedPath), !c.cleared)
          << "a cleared entry's copy deleted, a kept one's kept";
    }
    if (c.originalUnknown) QFile::remove(entries[i].originalPath);
  }
}

}  // namespace
}  // namespace tovrin::app
