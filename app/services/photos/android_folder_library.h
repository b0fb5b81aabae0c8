// The client of an Android host's folder trees the user granted (channel
// "tovrin_app/media_store"): the listing of a tree, its export into the cache
// "mediastore_cache/folders/<tree name>" of the application-support folder, reading one
// photo, and a photo's display name.
//
// No host of this platform answers the channel, so every call fails with
// MethodNotImplementedException; the cache-path tests work without it.
//
// Threads and errors as in android_media_store.h.
#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "services/settings/app_settings.h"

namespace tovrin::app {

struct FolderPhoto {
  QString key;
  QString mimeType;  // "application/octet-stream" when the host gave none
  qint64 size = 0;

  // Reads one item of "queryFolderPhotos". A missing "key" or "size", or a value of the
  // wrong type ("dateModified" and "displayName" included, which are not kept), throws
  // ReplyFormatError.
  static FolderPhoto fromMap(const QVariantMap& map);
};

class AndroidFolderLibraryApi {
 public:
  // The tree's URI with every character but A-Z, a-z and 0-9 made "_".
  static QString treeUriDirName(const QString& treeUri);
  static QString cacheFolderPathFor(const QString& treeUri);
  // The tree's cache, created with its parents when missing.
  static QCoro::Task<QString> cacheDirectoryFor(QString treeUri);
  static QString cacheFileFor(const QString& folder, const FolderPhoto& photo);

  // An empty type list answers an empty list without a call.
  static QCoro::Task<QList<FolderPhoto>> queryPhotos(QString treeUri, QStringList mimeTypes, bool includeSubfolders);
  // Lists the tree with the settings' formats and subfolder choice, copies each photo whose
  // cache file is missing or of another length (progress after each), deletes the cache's
  // files that belong to none of them and answers the cache folder.
  static QCoro::Task<QString> prepareFolderCache(QString treeUri, AppSettings settings,
                                                 std::function<void(qint64 done, qint64 total)> onProgress);
  static QCoro::Task<std::optional<QByteArray>> readBytes(QString key);
  static QCoro::Task<QString> displayNameFor(QString key);

  // The file name without its extension; nothing when that is empty.
  static std::optional<QString> folderKeyFromCachePath(const QString& path);
  // True when the folder two levels above the file is named "folders".
  static bool isFolderCachePath(const QString& path);

  AndroidFolderLibraryApi() = delete;
};

}  // namespace tovrin::app
