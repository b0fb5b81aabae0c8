// The client of an Android host's media store (channel "tovrin_app/media_store"): the
// listing, the export of chosen photos into the cache "mediastore_cache/media" of the
// application-support folder, reading one photo, and the trash state of trashed photos.
//
// No host of this platform answers the channel, so every call fails with
// MethodNotImplementedException; the cache-path tests work without it.
//
// Cache file name of a photo: its id, "_", its modification date, ".", the extension of its
// mime type (`extensionForMimeType`).
//
// Threads: the tasks are started and awaited on the UI thread, over the process's channel
// registry. Errors of the channel, of a reply's shape (ReplyFormatError) and of the cache
// files (CacheFileError) reach the caller.
#pragma once

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "services/photos/macos_photo.h"
#include "services/settings/app_settings.h"

namespace tovrin::app {

struct MediaStorePhoto {
  qint64 id = 0;
  QString mimeType;  // "application/octet-stream" when the host gave none
  qint64 size = 0;
  qint64 dateModified = 0;
  std::optional<qint64> created;  // Unix seconds

  // Reads one item of "queryPhotos": "dateTaken" (milliseconds) when above 0, else
  // "dateAdded" (seconds) when at least 1, else no creation date. A missing "id", "size" or
  // "dateModified", or a value of the wrong type, throws ReplyFormatError.
  static MediaStorePhoto fromMap(const QVariantMap& map);
  // Always local.
  ListedPhoto toListed() const;
};

// One export (`AndroidMediaStore::prepareLibraryCache`); every callback may be empty.
struct MediaStoreExport {
  std::function<bool(const MediaStorePhoto&)> include;  // empty: every photo
  QList<MediaStorePhoto> photos;
  std::function<void(qint64 done, qint64 total)> onProgress;
  // The cache paths of every chosen photo; called only with an `include` test.
  std::function<void(const QStringList& paths)> onWritten;
};

struct MediaStoreTrashState {
  bool trashed = false;
  std::optional<qint64> expires;
  std::optional<QString> volume;
  std::optional<QString> volumeLabel;
};

// Where a photo of the media store is shown: its folder (none for the top) and its name.
struct MediaStoreDisplayInfo {
  std::optional<QString> folder;
  QString name;
};

class AndroidMediaStore {
 public:
  // "mediastore_cache" in the application-support folder (not created by itself).
  static QString androidCacheRoot();
  static QString cacheFolderPath();
  // The media-store cache, created with its parents when missing.
  static QCoro::Task<QString> cacheDirectory();

  // "image/jpeg" "jpg", "image/png" "png", "image/heic" "heic", "image/heif" "heif",
  // "image/tiff" "tiff", "image/webp" "webp", "image/bmp" "bmp", anything else "bin".
  static QString extensionForMimeType(const QString& mimeType);
  // The mime types the settings' formats ask for; never a RAW one.
  static QStringList mimeTypesFor(const AppSettings& settings);
  static QString cacheFileName(const MediaStorePhoto& photo);
  static QString cacheFileFor(const QString& folder, const MediaStorePhoto& photo);

  // An empty type list answers an empty list without a call.
  static QCoro::Task<QList<MediaStorePhoto>> queryPhotos(QStringList mimeTypes);
  // Copies each chosen photo whose cache file is missing or of another length (progress
  // after each), hands over the chosen paths, deletes the cache's files that belong to none
  // of the given photos (chosen or not) and answers the cache folder.
  static QCoro::Task<QString> prepareLibraryCache(MediaStoreExport request);
  static QCoro::Task<std::optional<QByteArray>> readBytes(qint64 id);

  // The id before the first "_" of the file name; nothing when it is no decimal number.
  static std::optional<qint64> mediaStoreIdFromCachePath(const QString& path);
  // True when `path` lies directly in the media-store cache of the remembered
  // application-support folder; false while none is remembered.
  static bool isMediaStoreCachePath(const QString& path);

  // Asks the host to restore trashed photos; true without a call for no ids, false for a null answer.
  static QCoro::Task<bool> requestUntrash(QList<qint64> ids);
  // The trash state of each id the host answers for; no call for no ids.
  static QCoro::Task<QHash<qint64, MediaStoreTrashState>> queryTrashState(QList<qint64> ids);
  static QCoro::Task<QSet<QString>> mountedVolumes();
  // Nothing when the host answers no map or no display name; a relative path loses one
  // trailing "/", and an empty one gives no folder.
  static QCoro::Task<std::optional<MediaStoreDisplayInfo>> displayInfoFor(qint64 id);

  AndroidMediaStore() = delete;
};

}  // namespace tovrin::app
