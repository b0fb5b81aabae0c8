// A folder chosen for a scan that cannot be opened is caught with the system's reason: a
// missing one, a file in its place, one without permission (only where mode bits bind: root
// ignores them), while a readable folder passes.
#include "services/photos/folder_open_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tovrin::app {
namespace {

TEST(FolderOpenCheckTest, TheSystemsReasonOrNone) {
  QTemporaryDir temporary;
  const QDir root(temporary.path());
  ASSERT_TRUE(root.mkdir(QStringLiteral("readable")));
  ASSERT_TRUE(root.mkdir(QStringLiteral("locked")));
  QFile file(root.filePath(QStringLiteral("photo.jpg")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  QFile::setPermissions(root.filePath(QStringLiteral("locked")), {});
  const struct {
    const char* name;
    QString path;
    std::optional<QString> reason;
  } cases[] = {
      {"readable", root.filePath(QStringLiteral("readable")), std::nullopt},
      {"missing", root.filePath(QStringLiteral("gone")), QStringLiteral("No such file or directory")},
      {"a file in its place", root.filePath(QStringLiteral("photo.jpg")), QStringLiteral("Not a directory")},
      {"no permission", root.filePath(QStringLiteral("locked")), QStringLiteral("Permission denied")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reason == QStringLiteral("Permission denied") && ::geteuid() == 0) continue;  // root reads it anyway
    EXPECT_EQ(folderOpenFailure(c.path), c.reason);
  }
  QFile::setPermissions(root.filePath(QStringLiteral("locked")),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace
}  // namespace tovrin::app
