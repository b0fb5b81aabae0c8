// Restoring into a folder: free names around existing files, the copy's bytes and time, a
// copy that does not verify leaving nothing, a name taken by a link (as by a file appearing
// meanwhile) never written through, and the byte comparison across its 1 MiB chunks.
#include "services/trash/restore_to_folder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/await_task.h"
#include "support/byte_units.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

using testing::kMiB;

// An unreadable file yields a marker instead of empty bytes. Otherwise a copy that was never made
// would pass for a correct copy of the zero-byte source.
QByteArray contentsOrUnreadable(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class RestoreToFolderTest : public ::testing::Test {
 protected:
  QString inFolder(const QString& name) const { return QDir(folder()).filePath(name); }
  QString folder() const { return root_.filePath(QStringLiteral("Restored")); }
  // QDir::System makes the listing include links whose target does not exist, which QDir::Files
  // alone leaves out.
  QStringList folderEntries() const {
    return QDir(folder()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }

  // Makes the parent folders first, so callers may name any path below the root. WriteOnly
  // truncates, so writing the same path again replaces the former bytes, and the file is closed by
  // the time the caller gets the path back.
  QString write(const QString& path, const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // Each call overwrites the same source file. Its name a1b2 has nothing in common with the wanted
  // names, so a copy's name and extension can only come from the name passed in.
  QString trashed(const QByteArray& bytes) const {
    return write(root_.filePath(QStringLiteral("trash/files/a1b2")), bytes);
  }

  QTemporaryDir root_;
};

TEST_F(RestoreToFolderTest, CopyTakesTheFirstFreeNameAndLeavesExistingFilesAlone) {
  const struct {
    const char* name;
    // A name ending in a slash is made as a folder, the others as files holding the word
    // "existing".
    QStringList existing;
    QString wanted;
    QString expected;
  } cases[] = {
      {"free", {}, QStringLiteral("IMG_1.jpg"), QStringLiteral("IMG_1.jpg")},
      {"taken", {QStringLiteral("IMG_1.jpg")}, QStringLiteral("IMG_1.jpg"), QStringLiteral("IMG_1 (2).jpg")},
      {"taken with (2)",
       {QStringLiteral("IMG_1.jpg"), QStringLiteral("IMG_1 (2).jpg")},
       QStringLiteral("IMG_1.jpg"),
       QStringLiteral("IMG_1 (3).jpg")},
      {"no extension", {QStringLiteral("scan")}, QStringLiteral("scan"), QStringLiteral("scan (2)")},
      {"only the last dot", {QStringLiteral("a.b.heic")}, QStringLiteral("a.b.heic"), QStringLiteral("a.b (2).heic")},
      {"a folder of that name", {QStringLiteral("album/")}, QStringLiteral("album"), QStringLiteral("album (2)")},
  };
  for (const auto& c : cases) {
    // Empties the folder between cases. A leftover "IMG_1 (2).jpg" from one case would otherwise
    // push the next one on to "(3)".
    QDir(folder()).removeRecursively();
    QDir().mkpath(folder());
    for (const QString& name : c.existing) {
      if (name.endsWith(QLatin1Char('/')))
        QDir().mkpath(inFolder(name));
      else
        write(inFolder(name), "existing");
    }
    const QString source = trashed("photo bytes");
    // The number starts at 2 and goes before the last dot: with a.b.heic taken, the stem is a.b
    // and the result a.b (2).heic. A name without a dot gets it at the end, as in scan (2).
    EXPECT_EQ(awaitTask(copyVerifiedToFolder(source, folder(), c.wanted)), inFolder(c.expected)) << c.name;
    EXPECT_EQ(contentsOrUnreadable(inFolder(c.expected)), QByteArray("photo bytes")) << c.name;
    // Existing files hold other bytes than the source, so one that was overwritten shows up here.
    // Folders have no bytes to compare and are skipped.
    for (const QString& name : c.existing) {
      if (!name.endsWith(QLatin1Char('/'))) {
        EXPECT_EQ(contentsOrUnreadable(inFolder(name)), QByteArray("existing")) << c.name;
      }
    }
  }
}

TEST_F(RestoreToFolderTest, CopyKeepsBytesAndModificationTime) {
  const struct {
    const char* name;
    // kMiB + 3 bytes need a second chunk of only 3 bytes, and the empty array needs no chunk at
    // all. Both ends of the copy loop are reached.
    QByteArray bytes;
  } cases[] = {
      {"zero bytes", QByteArray()},
      {"more than one chunk", QByteArray(kMiB + 3, 'p')},
  };
  for (const auto& c : cases) {
    QDir(folder()).removeRecursively();
    QDir().mkpath(folder());
    const QString source = trashed(c.bytes);
    // A whole second well in the past. A copy that merely got the time of its own creation would
    // differ, and no fraction of a second can be lost on the way.
    const QDateTime taken = QDateTime::fromSecsSinceEpoch(1'600'000'000);
    {
      // ReadWrite keeps the bytes just written, where WriteOnly alone would truncate them. The
      // block closes the file before the copy starts.
      QFile file(source);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      ASSERT_TRUE(file.setFileTime(taken, QFileDevice::FileModificationTime));
    }
    const QString copy = awaitTask(copyVerifiedToFolder(source, folder(), QStringLiteral("IMG_1.jpg")));
    EXPECT_EQ(contentsOrUnreadable(copy), c.bytes) << c.name;
    EXPECT_EQ(QFileInfo(copy).lastModified(), taken) << c.name;
  }
}

TEST_F(RestoreToFolderTest, CopyThatDoesNotVerifyLeavesNothing) {
  QDir().mkpath(folder());
  const QString source = trashed("photo bytes");
  const struct {
    const char* name;
    // Passed in place of the default comparison. The copy itself succeeds, so the failure arises
    // only at the verifying step, when the new file has already been written.
    CopyComparison compare;
    const char* message;
  } cases[] = {
      {"bytes differ", [](const QString&, const QString&) { return false; }, kCopyMismatchMessage},
      {"comparison fails", [](const QString&, const QString&) -> bool { throw RestoreFileError("disk error", {}); },
       "disk error"},
  };
  for (const auto& c : cases) {
    try {
      // If no exception comes, control reaches ADD_FAILURE. Without that line a copy accepted
      // despite the failed comparison could slip past the message check.
      awaitTask(copyVerifiedToFolder(source, folder(), QStringLiteral("IMG_1.jpg"), c.compare));
      ADD_FAILURE() << c.name << ": no error";
    } catch (const RestoreFileError& error) {
      EXPECT_STREQ(error.what(), c.message) << c.name;
    }
    // The folder is not emptied between the two cases, so it must be clean after each failure. The
    // source has to survive as well, being the only good copy left.
    EXPECT_EQ(folderEntries(), QStringList()) << c.name;
    EXPECT_EQ(contentsOrUnreadable(source), QByteArray("photo bytes")) << c.name;
  }
}

TEST_F(RestoreToFolderTest, MissingSourceRaisesAndLeavesNothing) {
  QDir().mkpath(folder());
  // Here the failure comes from the source instead of the comparison, and it must raise the same
  // error type without leaving an empty file under the wanted name.
  EXPECT_THROW(
      awaitTask(copyVerifiedToFolder(root_.filePath(QStringLiteral("gone")), folder(), QStringLiteral("IMG_1.jpg"))),
      RestoreFileError);
  EXPECT_EQ(folderEntries(), QStringList());
}

TEST_F(RestoreToFolderTest, NameTakenByALinkIsNeverWrittenThrough) {
  // A dangling link looks free to the name search, as a file created right after the search
  // would; the copy must not create the link's target nor replace the link.
  QDir().mkpath(folder());
  const QString target = root_.filePath(QStringLiteral("elsewhere.jpg"));
  // The target is never created, so the link dangles from the start.
  ASSERT_TRUE(QFile::link(target, inFolder(QStringLiteral("IMG_1.jpg"))));
  const QString source = trashed("photo bytes");
  EXPECT_EQ(awaitTask(copyVerifiedToFolder(source, folder(), QStringLiteral("IMG_1.jpg"))),
            inFolder(QStringLiteral("IMG_1 (2).jpg")));
  // Opening the link for writing would have created this file.
  EXPECT_FALSE(QFileInfo::exists(target));
  // The link must still be there and point to the same place, which rules out a copy renamed over
  // it.
  EXPECT_EQ(QFileInfo(inFolder(QStringLiteral("IMG_1.jpg"))).symLinkTarget(), target);
}

TEST_F(RestoreToFolderTest, SameBytesComparesWholeFilesChunkByChunk) {
  QByteArray big(kMiB + 10, 'x');
  QByteArray lastByteDiffers = big;
  // The changed byte has index kMiB + 9. The first chunks are equal, so a comparison that stopped
  // after one chunk would wrongly answer true.
  lastByteDiffers[lastByteDiffers.size() - 1] = 'y';
  const struct {
    const char* name;
    QByteArray a;
    QByteArray b;
    bool expected;
  } cases[] = {
      {"both empty", {}, {}, true},
      {"equal over two chunks", big, big, true},
      {"last byte of the second chunk", big, lastByteDiffers, false},
      {"first byte", QByteArray("abc"), QByteArray("xbc"), false},
      {"lengths differ", QByteArray("abc"), QByteArray("abcd"), false},
  };
  for (const auto& c : cases) {
    // Both paths are reused, and each write truncates, so no bytes of a longer earlier case
    // remain.
    const QString a = write(root_.filePath(QStringLiteral("a")), c.a);
    const QString b = write(root_.filePath(QStringLiteral("b")), c.b);
    EXPECT_EQ(sameBytes(a, b), c.expected) << c.name;
  }
  // File a still exists from the last case and only the second path is missing. An unreadable file
  // must raise, since false would be taken for differing bytes.
  EXPECT_THROW(sameBytes(root_.filePath(QStringLiteral("a")), root_.filePath(QStringLiteral("none"))),
               RestoreFileError);
}

}  // namespace
}  // namespace tovrin::app
