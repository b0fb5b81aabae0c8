// The Android trash records: a record added again replaces the old one at the end, a removal
// of unknown ids leaves the file as it was, the strict reader counts a file with one bad entry
// as empty, and a record is offline only when its volume is missing from a known mounted set.
#include "services/trash/android_library_trash_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/await_task.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

// Derives photoId from the id, so record 2 has photo 102, and sets the expiry 2592000 seconds, or
// 30 days, after the trashing. The thumbnail path and the volume label keep their defaults, which
// the saved file shows as null.
AndroidTrashRecord record(qint64 mediaStoreId, const QString& fileName, std::optional<QString> volume = std::nullopt) {
  AndroidTrashRecord r;
  r.mediaStoreId = mediaStoreId;
  r.photoId = 100 + mediaStoreId;
  r.fileName = fileName;
  r.folder = QStringLiteral("DCIM/Camera");
  r.trashedAtUnix = 1'700'000'000;
  r.expiresAtUnix = 1'702'592'000;
  r.volume = std::move(volume);
  return r;
}

class AndroidLibraryTrashStoreTest : public ::testing::Test {
 protected:
  // The "support" folder does not exist at first, so the store's first save has to create it.
  QString path() const { return folder_.filePath(QStringLiteral("support/android_library_trash.json")); }
  QByteArray fileBytes() const {
    QFile file(path());
    // A missing file and an empty one both give empty bytes, so tests that care about the
    // difference ask QFile::exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void writeFile(const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(path()).path());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes reach the disk when the QFile is destroyed at the end of this function, before the
    // store reads them.
    file.write(bytes);
  }

  // Must stay above store_: members are initialised in the order of declaration, and path()
  // already needs this folder when the store is built.
  QTemporaryDir folder_;
  AndroidLibraryTrashStore store_{path()};
};

TEST_F(AndroidLibraryTrashStoreTest, AddingAStoredIdReplacesItAndMovesItToTheEnd) {
  awaitTask(store_.add({}));
  EXPECT_FALSE(QFile::exists(path())) << "an empty add writes nothing";
  awaitTask(store_.add({record(1, "a.jpg"), record(2, "b.jpg", QStringLiteral("sdcard"))}));
  awaitTask(store_.add({record(1, "a-again.jpg")}));
  // The list was 1, 2; adding 1 again gives 2, 1 with the new file name, not a second entry for
  // the same id.
  EXPECT_EQ(store_.load(),
            (QList<AndroidTrashRecord>{record(2, "b.jpg", QStringLiteral("sdcard")), record(1, "a-again.jpg")}));
  // Pins the saved form: no blanks, this order of keys, and null written out for absent values
  // instead of leaving the key away.
  EXPECT_TRUE(fileBytes().startsWith(R"({"version":1,"entries":[{"mediaStoreId":2,"photoId":102,"fileName":"b.jpg",)"
                                     R"("folder":"DCIM/Camera","trashedAtUnix":1700000000,"expiresAtUnix":1702592000,)"
                                     R"("thumbnailPath":null,"volume":"sdcard","volumeLabel":null})"))
      << fileBytes().toStdString();
}

TEST_F(AndroidLibraryTrashStoreTest, RemovingUnknownIdsLeavesTheFileUntouched) {
  // Written in a layout of its own, so that any save would show.
  const QByteArray written =
      "{ \"entries\": [ {\"mediaStoreId\": 7, \"photoId\": 1, \"fileName\": \"x.jpg\", "
      "\"trashedAtUnix\": 5} ], \"version\": 1 }\n";
  writeFile(written);
  awaitTask(store_.remove({8, 9}));
  awaitTask(store_.remove({}));
  EXPECT_EQ(fileBytes(), written);

  // One known id is enough to cause a save. The unknown 8 is ignored, and the last removal leaves
  // a file with an empty list, not a deleted file.
  awaitTask(store_.remove({7, 8}));
  EXPECT_TRUE(store_.load().isEmpty());
  EXPECT_EQ(fileBytes(), R"({"version":1,"entries":[]})");
}

TEST_F(AndroidLibraryTrashStoreTest, OneBadEntryMakesTheWholeFileEmpty) {
  // Holds the required keys only. The first case shows that it loads by itself, so a count of 0
  // further down comes from the entry beside it; a reader that merely skipped bad entries would
  // give 1.
  const QByteArray good = R"({"mediaStoreId":1,"photoId":2,"fileName":"a.jpg","trashedAtUnix":3})";
  const struct {
    const char* name;
    QByteArray bytes;
    qsizetype expected;
  } cases[] = {
      {"optional keys missing", "{\"entries\":[" + good + "]}", 1},
      {"no entries", "{\"version\":1}", 0},
      {"a missing required key", "{\"entries\":[" + good + R"(,{"mediaStoreId":1,"photoId":2,"fileName":"b.jpg"}]})",
       0},
      {"a text where a number belongs",
       "{\"entries\":[" + good + R"(,{"mediaStoreId":"1","photoId":2,"fileName":"b","trashedAtUnix":3}]})", 0},
      {"a fraction where a whole number belongs",
       "{\"entries\":[" + good + R"(,{"mediaStoreId":1.5,"photoId":2,"fileName":"b","trashedAtUnix":3}]})", 0},
      {"a volume that is no text",
       "{\"entries\":[" + good + R"(,{"mediaStoreId":1,"photoId":2,"fileName":"b","trashedAtUnix":3,"volume":4}]})", 0},
      {"a null element", "{\"entries\":[" + good + ",null]}", 0},
      {"no JSON", "entries", 0},
  };
  for (const auto& c : cases) {
    // The same store reads every case, so load() has to go back to the file each time: the count
    // falls from 1 to 0 between the first two.
    writeFile(c.bytes);
    EXPECT_EQ(store_.load().size(), c.expected) << c.name;
  }
}

TEST_F(AndroidLibraryTrashStoreTest, AnUnreadableFileIsKeptAsideBeforeTheNextSave) {
  writeFile("not json");
  // An unreadable file loads as empty, so this save would wipe out its contents for good if they
  // were not first kept under the ".damaged" name.
  awaitTask(store_.add({record(1, "a.jpg")}));
  EXPECT_EQ(store_.load(), QList<AndroidTrashRecord>{record(1, "a.jpg")});
  QFile kept(path() + QStringLiteral(".damaged"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "not json");
}

TEST(AndroidTrashRecordTest, IsOfflineOnlyWhenItsVolumeIsMissingFromAKnownSet) {
  const QSet<QString> mounted{QStringLiteral("external_primary")};
  const struct {
    const char* name;
    std::optional<QString> volume;
    // nullopt means that the mounted volumes could not be told. A record then counts as online,
    // even though the same volume is offline against the known set.
    std::optional<QSet<QString>> mounted;
    bool offline;
  } cases[] = {
      {"no volume", std::nullopt, mounted, false},
      {"a mounted volume", QStringLiteral("external_primary"), mounted, false},
      {"a volume missing from the set", QStringLiteral("1A2B-3C4D"), mounted, true},
      {"mounted volumes unknown", QStringLiteral("1A2B-3C4D"), std::nullopt, false},
  };
  for (const auto& c : cases) EXPECT_EQ(record(1, "a.jpg", c.volume).isOffline(c.mounted), c.offline) << c.name;
}

}  // namespace
}  // namespace tovrin::app
