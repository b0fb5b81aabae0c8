// The files of the photo caches in the application-support folder (the Photos-library export
// cache, the Android caches): where they live, pruning, the size cap, and touching a file
// when it is shown so that trimming keeps it.
//
// The blocking functions do file I/O: call them off the UI thread. The tasks run their I/O
// on worker threads (utils/worker_task.h) and complete on the caller's thread. Failures
// throw CacheFileError.
#pragma once

#include <qcoro/qcorotask.h>
#include <QSet>
#include <QString>
#include <stdexcept>

namespace tovrin::app {

class CacheFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The application-support folder remembered at start-up, else the platform's one.
QString appSupportFolderOrDefault();

// True when `path`'s parent folder is `relativeFolder` of the application-support folder
// remembered at start-up (compared as normalised paths); false while none is remembered.
bool liesDirectlyInSupportFolder(const QString& path, const QString& relativeFolder);

// Creates `folder` with its parents when missing and answers it. Blocking.
QString ensureCacheFolder(const QString& folder);

// Deletes every regular file directly in `folder` whose name is not in `keptNames`;
// subfolders and what they hold stay. Blocking.
void pruneCacheFolder(const QString& folder, const QSet<QString>& keptNames);

// True when `path` is missing or its length is not `expectedSize`. Blocking.
bool cacheFileNeedsCopy(const QString& path, qint64 expectedSize);

// The same three on a worker thread.
QCoro::Task<QString> makeCacheFolder(QString folder);
QCoro::Task<> pruneCache(QString folder, QSet<QString> keptNames);
QCoro::Task<bool> cacheFileMissingOrResized(QString path, qint64 expectedSize);

// The cap above which the export cache is trimmed: 200 MiB.
inline constexpr qint64 kExportCacheCapBytes = 209'715'200;

struct EvictionResult {
  qint64 bytesBefore = 0;
  qint64 bytesEvicted = 0;
  qint64 filesBefore = 0;
  qint64 filesEvicted = 0;
};

// Trims the regular files directly in `folder` to `cap` bytes (their lengths added up):
// nothing when they already fit, else the oldest by modification time first (equal times by
// name) until they do. Blocking.
EvictionResult trimFolderToSize(const QString& folder, qint64 cap);

// trimFolderToSize of the export cache's cap, on a worker thread.
QCoro::Task<EvictionResult> evictToSizeCap(QString folder);

// Sets the file's modification time to now, on a worker thread; a missing file or a refused
// change throws CacheFileError.
QCoro::Task<> touchCacheFile(QString path);

}  // namespace tovrin::app
