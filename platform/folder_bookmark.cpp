/*
 * Makes and resolves folder bookmarks by pairing a path with the device and inode that stat
 * reports for it. Creation stores the pair as JSON in base64; resolving takes the decoded JSON,
 * looks the path up again and compares the two identities.
 */
#include "platform/folder_bookmark.h"

#include <sys/stat.h>

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstring>

namespace tovrin::platform {

namespace {

struct FolderIdentity {
  qint64 device = 0;
  qint64 inode = 0;
};

// The identity of the folder at `path`, or the errno of why there is none.
std::optional<FolderIdentity> identityOf(const QString& path, int* error) {
  struct stat status {};
  // stat follows symbolic links, so a link to a folder counts as that folder. `error` is written
  // only on failure.
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
    *error = errno;
    return std::nullopt;
  }
  if (!S_ISDIR(status.st_mode)) {
    *error = ENOTDIR;
    return std::nullopt;
  }
  // Stored as JSON integers, which hold 63 bits exactly; the bits are kept, not the sign.
  return FolderIdentity{static_cast<qint64>(status.st_dev), static_cast<qint64>(status.st_ino)};
}

QString bookmarkText(const QString& path, const FolderIdentity& identity) {
  const QJsonObject object{{QStringLiteral("path"), path},
                           {QStringLiteral("device"), identity.device},
                           {QStringLiteral("inode"), identity.inode}};
  return QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64());
}

}  // namespace

FolderBookmarkCreation createFolderBookmark(const QString& path) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  // canonicalFilePath is empty for a path that does not exist; identityOf is then not called, and
  // this initial value supplies the error text.
  int error = ENOENT;
  const std::optional<FolderIdentity> identity = canonical.isEmpty() ? std::nullopt : identityOf(canonical, &error);
  if (!identity) {
    return {QString(), QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)))};
  }
  return {bookmarkText(canonical, *identity), QString()};
}

std::optional<ResolvedFolderBookmark> resolveFolderBookmark(const QByteArray& bookmark) {
  QJsonParseError parseError{};
  const QJsonDocument document = QJsonDocument::fromJson(bookmark, &parseError);
  const QJsonObject object = document.object();
  const QJsonValue path = object.value(QStringLiteral("path"));
  const QJsonValue device = object.value(QStringLiteral("device"));
  const QJsonValue inode = object.value(QStringLiteral("inode"));
  // After a failed parse the object is empty and its values undefined, so reading them above is
  // harmless. A missing or mistyped field is refused here too.
  if (parseError.error != QJsonParseError::NoError || !path.isString() || path.toString().isEmpty() ||
      !device.isDouble() || !inode.isDouble()) {
    return std::nullopt;
  }
  int error = 0;
  const std::optional<FolderIdentity> current = identityOf(path.toString(), &error);
  if (!current) return std::nullopt;
  // Either number differing is enough: a bookmark of device 5, inode 100 is stale if the path now
  // has device 5, inode 240.
  const bool stale = current->device != device.toInteger() || current->inode != inode.toInteger();
  return ResolvedFolderBookmark{path.toString(), stale};
}

}  // namespace tovrin::platform
