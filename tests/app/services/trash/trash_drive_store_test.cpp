// The drive-records file: what the strict reader makes of files the test writes, what add and
// remove write (and when they leave the file alone), a damaged file kept aside, and a removal
// asked for inside a trash action that waits for a running add.
#include "services/trash/trash_drive_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/await_task.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

// A missing file and an empty one both give empty bytes here, so a test that must tell them apart
// asks QFileInfo::exists.
QByteArray contentsOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. That ends only this
// helper, not the calling test. The parent folder must exist already.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Tells whether the path still names the same file. A save that renames a new file over it changes
// the inode even when the bytes are equal, which a content check would miss. A failed stat gives
// 0.
ino_t inodeOf(const QString& path) {
  struct stat status {};
  return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

class TrashDriveStoreTest : public ::testing::Test {
 protected:
  // The support folder does not exist at first. The add test never makes it, so the store has to
  // create it when it saves.
  QString path() const { return folder_.filePath(QStringLiteral("support/trash_drives.json")); }
  QStringList filesBeside() const { return QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir folder_;
};

// The two records cover both forms of identity: this one has a UUID, the next has none and is
// written as null.
const TrashDriveRecord kPassport{QStringLiteral("e1"), QStringLiteral("/media/anna/Passport"),
                                 QStringLiteral("uuid:1A2B")};
const TrashDriveRecord kNas{QStringLiteral("e2"), QStringLiteral("/mnt/nas"), std::nullopt};

// One bad entry costs all the others too, so load gives either every record or an empty list. For
// a repeated id, the entries e2 /old, e1, e2 /mnt/nas give e2 with /mnt/nas first and e1 second.
TEST_F(TrashDriveStoreTest, ReaderTakesWholeFilesOnlyAndEveryFaultEmptiesIt) {
  const struct {
    const char* name;
    std::optional<QByteArray> file;  // nullopt: no file
    QList<TrashDriveRecord> expected;
  } cases[] = {
      {"no file", std::nullopt, {}},
      {"no JSON", QByteArray("{\"version\":1,\"entries\":["), {}},
      {"no object", QByteArray("[]"), {}},
      {"entries absent", QByteArray("{\"version\":1}"), {}},
      {"entries null", QByteArray("{\"entries\":null}"), {}},
      {"entries no array", QByteArray("{\"entries\":{}}"), {}},
      {"both kinds of identity",
       QByteArray(R"({"version":1,"entries":[{"entryId":"e1","root":"/media/anna/Passport","identity":"uuid:1A2B"},)"
                  R"({"entryId":"e2","root":"/mnt/nas","identity":null}]})"),
       {kPassport, kNas}},
      {"identity missing", QByteArray(R"({"entries":[{"entryId":"e2","root":"/mnt/nas"}]})"), {kNas}},
      {"one entry without root empties the whole file",
       QByteArray(
           R"({"entries":[{"entryId":"e1","root":"/media/anna/Passport","identity":"uuid:1A2B"},{"entryId":"e2"}]})"),
       {}},
      {"a null entry", QByteArray(R"({"entries":[{"entryId":"e2","root":"/mnt/nas"},null]})"), {}},
      {"an identity that is a number",
       QByteArray(R"({"entries":[{"entryId":"e2","root":"/mnt/nas","identity":7}]})"),
       {}},
      {"repeated id keeps the first place with the later values",
       QByteArray(
           R"({"entries":[{"entryId":"e2","root":"/old"},{"entryId":"e1","root":"/media/anna/Passport","identity":"uuid:1A2B"},)"
           R"({"entryId":"e2","root":"/mnt/nas","identity":null}]})"),
       {kNas, kPassport}},
      {"other version and extra keys",
       QByteArray(
           R"({"version":7,"note":"x","entries":[{"entryId":"e2","root":"/mnt/nas","identity":null,"size":3}]})"),
       {kNas}},
  };
  for (const auto& c : cases) {
    // Clears the file of the case before. The folder is made separately because writeFile does not
    // create it.
    QFile::remove(path());
    QDir().mkpath(QFileInfo(path()).absolutePath());
    if (c.file) writeFile(path(), *c.file);
    // A new store for each case, so nothing an earlier one may have held in memory can answer.
    EXPECT_EQ(TrashDriveStore(path()).load(), c.expected) << c.name;
    if (c.file) {
      EXPECT_EQ(contentsOf(path()), *c.file) << c.name << ": reading changed the file";
    }
  }
}

TEST_F(TrashDriveStoreTest, AddWritesCompactVersionOneAndReplacesInPlace) {
  TrashDriveStore store(path());
  awaitTask(store.add({}));
  EXPECT_FALSE(QFileInfo::exists(path())) << "an empty add created the file";

  awaitTask(store.add({kPassport, kNas}));
  // Compares exact bytes, which pins the key order, the absence of spaces and the explicit null
  // for a record without identity.
  EXPECT_EQ(contentsOf(path()),
            R"({"version":1,"entries":[{"entryId":"e1","root":"/media/anna/Passport","identity":"uuid:1A2B"},)"
            R"({"entryId":"e2","root":"/mnt/nas","identity":null}]})");

  const TrashDriveRecord moved{QStringLiteral("e1"), QStringLiteral("/media/anna/Other"), std::nullopt};
  // The record for e1 is replaced as a whole: its old UUID must not survive next to the new root,
  // and it stays ahead of kNas.
  awaitTask(store.add({moved}));
  EXPECT_EQ(store.load(), (QList<TrashDriveRecord>{moved, kNas}));
  EXPECT_EQ(filesBeside(), QStringList{QStringLiteral("trash_drives.json")}) << "a temporary file was left";
}

TEST_F(TrashDriveStoreTest, RemoveRewritesOnlyWhenItDropsARecord) {
  TrashDriveStore store(path());
  awaitTask(store.add({kPassport}));
  // Removing nothing leaves the very file: no new file is renamed over it.
  const ino_t written = inodeOf(path());
  awaitTask(store.remove({QStringLiteral("unknown")}));
  EXPECT_EQ(inodeOf(path()), written);

  awaitTask(store.remove({QStringLiteral("e1")}));
  // Dropping the last record leaves a valid file with an empty list instead of deleting it.
  EXPECT_EQ(contentsOf(path()), QByteArray(R"({"version":1,"entries":[]})"));
}

TEST_F(TrashDriveStoreTest, UnreadableFileIsKeptAsideBeforeTheNextSave) {
  QDir().mkpath(QFileInfo(path()).absolutePath());
  // The second entry lacks a root, so the strict reader yields no records, although the one for e1
  // is complete.
  const QByteArray damaged(R"({"entries":[{"entryId":"e1","root":"/media/anna/Passport"},{"entryId":"e9"}]})");
  writeFile(path(), damaged);
  TrashDriveStore store(path());
  // The bytes mention e1, but the reader returned nothing, so there is no record to drop and no
  // reason to save.
  awaitTask(store.remove({QStringLiteral("e1")}));
  EXPECT_EQ(contentsOf(path()), damaged) << "a removal from an unreadable file dropped nothing, so writes nothing";

  // This save does have something to write. The old bytes go to the .damaged file first, and the
  // new file starts from an empty list, so e1 is not carried over.
  awaitTask(store.add({kNas}));
  EXPECT_EQ(store.load(), QList<TrashDriveRecord>{kNas});
  EXPECT_EQ(contentsOf(path() + QStringLiteral(".damaged")), damaged);
}

TEST_F(TrashDriveStoreTest, SaveThatCannotWriteRaises) {
  // The records file's folder cannot be made: a plain file stands where it should be.
  const QString blocked = folder_.filePath(QStringLiteral("plain"));
  // A file in place of a folder blocks the save even for a user whom permissions would not stop.
  writeFile(blocked, "x");
  TrashDriveStore store(blocked + QStringLiteral("/trash_drives.json"));
  EXPECT_THROW(awaitTask(store.add({kNas})), TrashDriveStoreError);
  EXPECT_EQ(contentsOf(blocked), QByteArray("x"));
}

TEST_F(TrashDriveStoreTest, RemoveFromInsideATrashActionWaitsForARunningAdd) {
  TrashDriveStore store(path());
  TrashIndexLock trash;
  // The add runs its file work on a worker, so it is still running when the removal is asked.
  QCoro::Task<> adding = store.add({kPassport, kNas});
  // A QCoro task starts running when it is called, so the add is already under way here. The
  // removal is then asked for while the trash lock is held.
  QCoro::Task<> removing = trash.run([&](const TrashIndexLock::Holder&) -> QCoro::Task<> {
    QCoro::Task<> remove = store.remove({QStringLiteral("e1")});
    co_await remove;
  });
  // The removal is awaited first, so it has to get its turn while the add's task has not yet been
  // awaited by the test.
  awaitTask(std::move(removing));
  awaitTask(std::move(adding));
  // Shows the order as well: a removal that overtook the add would find no record to drop, and e1
  // would still be in the file.
  EXPECT_EQ(store.load(), QList<TrashDriveRecord>{kNas});
}

}  // namespace
}  // namespace tovrin::app
