// The client of the host's photo library (channel "tovrin_app/photo_library"): access
// status, the listing, the export of chosen photos into the export cache
// ("photos_cache/library" in the application-support folder) that the analysis library
// scans, and reading one photo's bytes. A library whose photos are files read in place (the
// Pictures folder) is scanned where it lies: its export copies and writes nothing.
//
// Cache file name of an asset: its id with every "/" made "_", ".", and its extension
// (`extensionFor`). Asset ids never hold "_", so the name gives the id back.
//
// Threads: the tasks are started and awaited on the UI thread, over the process's channel
// registry. Errors of the channel (PlatformException, MethodNotImplementedException), of a
// reply's shape (ReplyFormatError) and of the cache files (CacheFileError) reach the caller.
#pragma once

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "services/photos/macos_photo.h"
#include "services/settings/app_settings.h"

namespace tovrin::app {

enum class PhotoAccessStatus { authorized, limited, denied, restricted, notDetermined };

// The request of one export (`ApplePhotoLibrary::prepareLibraryCache`). Every callback may
// be empty.
struct LibraryExport {
  AppSettings settings;       // the format test
  bool allowNetwork = false;  // whether the host may download originals
  // Keeps an asset in the export (the scan's date scope); empty: every asset.
  std::function<bool(const MacosPhoto&)> include;
  // Asked before each batch; true stops the export there.
  std::function<bool()> isCancelled;
  QList<MacosPhoto> assets;
  std::function<void(qint64 done, qint64 total)> onProgress;
  std::function<void(qint64 total, qint64 failed)> onFinish;
  std::function<void(qint64 count, qint64 bytes)> onCloudOnly;
  // The cache paths of the assets exported in this run; called only with an `include` test.
  std::function<void(const QStringList& paths)> onSucceeded;
  // A library read in place: the own files of the chosen assets, which the scan takes as they
  // are (the answered folder is the library's, to scan only these files of).
  std::function<void(const QStringList& paths)> onReadInPlace;
};

class ApplePhotoLibrary {
 public:
  // Assets per "copyBatch" call.
  static constexpr qsizetype kBatchSize = 32;

  // "authorized", "limited", "restricted" and "notDetermined" give their value; any other
  // text `denied`.
  static PhotoAccessStatus statusFromText(const QString& text);

  static QCoro::Task<PhotoAccessStatus> authorizationStatus();
  static QCoro::Task<PhotoAccessStatus> requestAccess();
  // The folder of a library read in place; nothing for one that is exported (a null reply).
  static QCoro::Task<std::optional<QString>> inPlaceFolder();
  // Every asset the host lists, in its order; a null reply is empty.
  static QCoro::Task<QList<MacosPhoto>> queryPhotos();
  // The assets of `queryPhotos` that `allows` keeps, in the host's order.
  static QCoro::Task<QList<MacosPhoto>> listLibrary(AppSettings settings);

  // Exports the allowed and included assets in batches of kBatchSize, one batch at a time;
  // reports progress (0 first, then after each batch), then, also after a cancel, the
  // finish, cloud-only and succeeded callbacks; then deletes the cache's files that belong
  // to no allowed asset (included or not). Answers the cache folder. For a library read in
  // place nothing is copied, made or deleted: the chosen assets' own files count as exported
  // (progress 0 then all, no failure, none cloud-only, then onReadInPlace), and the answer is
  // the library's folder.
  static QCoro::Task<QString> prepareLibraryCache(LibraryExport request);

  // The cache's bytes of the asset, never fetched from the network; null when the host has none.
  static QCoro::Task<std::optional<QByteArray>> readBytes(QString assetId);

  // The assets' original file names, by asset id: only the non-empty texts the host answers.
  // No ids: an empty map without a call; a null reply is an empty map.
  static QCoro::Task<QHash<QString, QString>> originalFilenames(QStringList assetIds);

  // Deletes the assets through the library (which asks the user to confirm); true when the
  // host answers true. No ids: true without a call; a null reply (or no boolean) is false.
  static QCoro::Task<bool> deleteAssets(QStringList assetIds);

  // The export cache folder, created with its parents when missing.
  static QCoro::Task<QString> cacheDirectory();
  // Where the export cache lies, made or not.
  static QString cacheFolderPath();

  // The format test: the asset's extension against the settings' formats; unknown extensions
  // never pass, RAW formats only for a photo read in place (an export has no RAW decoder).
  static bool allows(const AppSettings& settings, const MacosPhoto& asset);
  // The cache extension: by uti, else the file name's extension in lower case, else "jpg".
  static QString extensionFor(const MacosPhoto& asset);
  static QString encodeIdentifier(QString id);
  static QString decodeIdentifier(QString encoded);
  static QString cacheFileName(const MacosPhoto& asset);
  static QString cacheFileFor(const QString& folder, const MacosPhoto& asset);
  // The id a cache file name stands for; nothing when the name (without extension) holds no "_".
  static std::optional<QString> assetIdFromCachePath(const QString& path);
  // True when `path` lies directly in the export cache of the remembered application-support
  // folder; false while none is remembered.
  static bool isPhotoLibraryCachePath(const QString& path);

  ApplePhotoLibrary() = delete;
};

}  // namespace tovrin::app
