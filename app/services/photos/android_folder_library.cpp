/*
 * Copies the photos of a granted folder tree from the Android host into a cache folder of ordinary
 * files. prepareFolderCache drives it: it lists the tree, makes the folder, fetches what is
 * missing or resized and then prunes the rest. A cache file is named after the photo's key, so
 * folderKeyFromCachePath can get the key back from a path for readBytes or displayNameFor.
 * Requests to the host go through one helper, and an exception from it ends the coroutine that
 * awaits it.
 */
#include "services/photos/android_folder_library.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "platform/channel_names.h"
#include "services/photos/android_media_store.h"
#include "services/photos/photo_cache_files.h"
#include "utils/channel_call.h"
#include "utils/reply_values.h"

namespace tovrin::app {

namespace {

namespace names = platform::channels::media_store;

QCoro::Task<QVariant> call(const char* method, QVariant arguments) {
  return callChannel(names::kName, method, std::move(arguments));
}

bool isAsciiLetterOrDigit(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

}  // namespace

FolderPhoto FolderPhoto::fromMap(const QVariantMap& map) {
  FolderPhoto photo;
  photo.key = requiredText(map, QStringLiteral("key"));
  // An absent type ends up as a "bin" file, since extensionForMimeType has no entry for this one.
  photo.mimeType = optionalText(map, QStringLiteral("mimeType")).value_or(QStringLiteral("application/octet-stream"));
  photo.size = requiredWholeNumber(map, QStringLiteral("size"));
  optionalWholeNumber(map, QStringLiteral("dateModified"));  // checked, not kept
  optionalText(map, QStringLiteral("displayName"));          // checked, not kept
  return photo;
}

QString AndroidFolderLibraryApi::treeUriDirName(const QString& treeUri) {
  QString name = treeUri;
  for (QChar& c : name) {
    if (!isAsciiLetterOrDigit(c)) c = u'_';
  }
  return name;
}

QString AndroidFolderLibraryApi::cacheFolderPathFor(const QString& treeUri) {
  // isFolderCachePath recognises these files by the name "folders", so the two must agree.
  return AndroidMediaStore::androidCacheRoot() + QStringLiteral("/folders/") + treeUriDirName(treeUri);
}

QCoro::Task<QString> AndroidFolderLibraryApi::cacheDirectoryFor(QString treeUri) {
  return makeCacheFolder(cacheFolderPathFor(treeUri));
}

QString AndroidFolderLibraryApi::cacheFileFor(const QString& folder, const FolderPhoto& photo) {
  return folder + u'/' + photo.key + u'.' + AndroidMediaStore::extensionForMimeType(photo.mimeType);
}

QCoro::Task<QList<FolderPhoto>> AndroidFolderLibraryApi::queryPhotos(QString treeUri, QStringList mimeTypes,
                                                                     bool includeSubfolders) {
  QList<FolderPhoto> photos;
  // With every format turned off, prepareFolderCache goes on with no photos and prunes against an
  // empty set of names.
  if (mimeTypes.isEmpty()) co_return photos;
  QCoro::Task<QVariant> querying =
      call(names::kQueryFolderPhotos, QVariantMap{
                                          {QStringLiteral("treeUri"), treeUri},
                                          {QStringLiteral("mimeTypes"), mimeTypes},
                                          {QStringLiteral("includeSubfolders"), includeSubfolders},
                                      });
  const QVariant reply = co_await querying;
  // One malformed item throws and discards the whole listing, so no partial list can reach the
  // pruning.
  for (const QVariant& item : listOrEmpty(reply, QStringLiteral("queryFolderPhotos"))) {
    photos.append(FolderPhoto::fromMap(mapElement(item, QStringLiteral("queryFolderPhotos item"))));
  }
  co_return photos;
}

QCoro::Task<QString> AndroidFolderLibraryApi::prepareFolderCache(QString treeUri, AppSettings settings,
                                                                 std::function<void(qint64, qint64)> onProgress) {
  QCoro::Task<QList<FolderPhoto>> querying =
      queryPhotos(treeUri, AndroidMediaStore::mimeTypesFor(settings), settings.includeSubfolders);
  // Awaited before the folder is touched: a failed listing leaves the cache as it was.
  const QList<FolderPhoto> photos = co_await querying;
  QCoro::Task<QString> making = cacheDirectoryFor(treeUri);
  const QString folder = co_await making;
  const qint64 total = photos.size();
  if (onProgress) onProgress(0, total);

  QSet<QString> keptNames;
  for (qsizetype i = 0; i < photos.size(); ++i) {
    const QString path = cacheFileFor(folder, photos[i]);
    // Recorded for skipped photos as well, or the pruning would take files that are still current.
    keptNames.insert(QFileInfo(path).fileName());
    QCoro::Task<bool> checking = cacheFileMissingOrResized(path, photos[i].size);
    if (co_await checking) {
      QCoro::Task<QVariant> copying =
          call(names::kCopyFolderPhotoToFile,
               QVariantMap{{QStringLiteral("key"), photos[i].key}, {QStringLiteral("destPath"), path}});
      co_await copying;
    }
    if (onProgress) onProgress(i + 1, total);
  }
  // Comes last, once the set is complete; an exception from a copy leaves before this and prunes
  // nothing.
  QCoro::Task<> pruning = pruneCache(folder, keptNames);
  co_await pruning;
  co_return folder;
}

QCoro::Task<std::optional<QByteArray>> AndroidFolderLibraryApi::readBytes(QString key) {
  QCoro::Task<QVariant> reading = call(names::kReadFolderPhotoBytes, QVariantMap{{QStringLiteral("key"), key}});
  const QVariant reply = co_await reading;
  co_return optionalBytes(reply, QStringLiteral("readFolderPhotoBytes"));
}

QCoro::Task<QString> AndroidFolderLibraryApi::displayNameFor(QString key) {
  QCoro::Task<QVariant> asking = call(names::kQueryFolderPhotoName, QVariantMap{{QStringLiteral("key"), key}});
  const QVariant reply = co_await asking;
  // A missing name counts as an error here, whereas readBytes can answer nothing.
  if (reply.typeId() != QMetaType::QString) throw ReplyFormatError("queryFolderPhotoName reply is not a text");
  co_return reply.toString();
}

std::optional<QString> AndroidFolderLibraryApi::folderKeyFromCachePath(const QString& path) {
  // Only the last extension goes: "a.b.jpg" gives "a.b", so a key with dots survives.
  const QString key = QFileInfo(path).completeBaseName();
  if (key.isEmpty()) return std::nullopt;
  return key;
}

bool AndroidFolderLibraryApi::isFolderCachePath(const QString& path) {
  // Works on the text alone: "/x/folders/t/k.jpg" gives "/x/folders/t", then "/x/folders".
  const QString grandparent = QFileInfo(QFileInfo(path).path()).path();
  return QFileInfo(grandparent).fileName() == u"folders";
}

}  // namespace tovrin::app
