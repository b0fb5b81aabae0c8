/*
 * Looks after the folders that hold cached photo copies: creates them, checks and touches single
 * files, and deletes files by name or by total size. The plain functions do the file work on the
 * calling thread; the task versions run the same work through `onWorker`. Failures to create,
 * delete or touch are thrown as CacheFileError with the path in the message. Trimming goes by
 * modification time, so `touchCacheFile` is what moves a file to the end of the deletion order.
 */
#include "services/photos/photo_cache_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "services/system/app_support_root.h"
#include "utils/worker_task.h"

namespace tovrin::app {

namespace {

[[noreturn]] void fail(const QString& what, const QString& path) {
  throw CacheFileError((what + QStringLiteral(": ") + path).toStdString());
}

// The regular files directly in `folder`; symbolic links are not followed.
QFileInfoList regularFilesIn(const QString& folder) {
  QDir dir(folder);
  if (!dir.exists()) fail(QStringLiteral("cache folder missing"), folder);
  QFileInfoList files;
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    // `isFile` is also true for a link to a file, hence the second test: links are neither counted
    // nor deleted.
    if (entry.isFile() && !entry.isSymLink()) files.append(entry);
  }
  return files;
}

void removeFile(const QFileInfo& file) {
  if (!QFile::remove(file.absoluteFilePath()))
    fail(QStringLiteral("cannot delete cache file"), file.absoluteFilePath());
}

}  // namespace

// Unlike the check below, this needs some folder in every case, so it falls back to the
// platform's.
QString appSupportFolderOrDefault() { return AppSupportRoot::path().value_or(AppSupportRoot::platformFolder()); }

bool liesDirectlyInSupportFolder(const QString& path, const QString& relativeFolder) {
  const std::optional<QString> root = AppSupportRoot::path();
  if (!root) return false;
  // Compares the parent folder as cleaned text: a file one level deeper does not match, and links
  // are not resolved.
  return QDir::cleanPath(QFileInfo(path).path()) == QDir::cleanPath(*root + u'/' + relativeFolder);
}

QString ensureCacheFolder(const QString& folder) {
  // A folder that already exists counts as success, so repeated calls do no harm.
  if (!QDir().mkpath(folder)) fail(QStringLiteral("cannot create cache folder"), folder);
  return folder;
}

void pruneCacheFolder(const QString& folder, const QSet<QString>& keptNames) {
  for (const QFileInfo& file : regularFilesIn(folder)) {
    // The first file that cannot be deleted ends the pass by throwing; those deleted before it
    // stay deleted.
    if (!keptNames.contains(file.fileName())) removeFile(file);
  }
}

bool cacheFileNeedsCopy(const QString& path, qint64 expectedSize) {
  const QFileInfo file(path);
  // Size is the only sign of change: a copy with other content but the same length counts as
  // current.
  return !file.exists() || file.size() != expectedSize;
}

QCoro::Task<QString> makeCacheFolder(QString folder) {
  // Captured by value, since the work runs on another thread.
  QCoro::Task<QString> making = onWorker([folder] { return ensureCacheFolder(folder); });
  co_return co_await making;
}

QCoro::Task<> pruneCache(QString folder, QSet<QString> keptNames) {
  QCoro::Task<> pruning = onWorker([folder, keptNames] { pruneCacheFolder(folder, keptNames); });
  co_await pruning;
}

QCoro::Task<bool> cacheFileMissingOrResized(QString path, qint64 expectedSize) {
  QCoro::Task<bool> checking = onWorker([path, expectedSize] { return cacheFileNeedsCopy(path, expectedSize); });
  co_return co_await checking;
}

EvictionResult trimFolderToSize(const QString& folder, qint64 cap) {
  QFileInfoList files = regularFilesIn(folder);
  EvictionResult result;
  result.filesBefore = files.size();
  for (const QFileInfo& file : files) result.bytesBefore += file.size();
  // Exactly at the cap is still within it, and nothing is deleted.
  if (result.bytesBefore <= cap) return result;

  std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
    const QDateTime aTime = a.lastModified(), bTime = b.lastModified();
    // Oldest first; equal times are ordered by name, so the choice does not depend on how the
    // folder was listed.
    return aTime != bTime ? aTime < bTime : a.fileName() < b.fileName();
  });
  qint64 remaining = result.bytesBefore;
  for (const QFileInfo& file : files) {
    // With a cap of 100 and files of 50, 40 and 30 from oldest to newest, 120 drops to 70 after
    // the first, and the other two stay.
    if (remaining <= cap) break;
    removeFile(file);
    // The file is gone by now; its size comes from what QFileInfo cached during the first pass.
    remaining -= file.size();
    result.bytesEvicted += file.size();
    ++result.filesEvicted;
  }
  return result;
}

QCoro::Task<EvictionResult> evictToSizeCap(QString folder) {
  QCoro::Task<EvictionResult> trimming = onWorker([folder] { return trimFolderToSize(folder, kExportCacheCapBytes); });
  co_return co_await trimming;
}

QCoro::Task<> touchCacheFile(QString path) {
  QCoro::Task<> touching = onWorker([path] {
    QFile file(path);
    // The time can be set only on an open file. Read-only mode leaves the content alone and
    // creates nothing, so a missing file fails here.
    if (!file.open(QIODevice::ReadOnly) ||
        !file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime)) {
      fail(QStringLiteral("cannot touch cache file"), path);
    }
  });
  co_await touching;
}

}  // namespace tovrin::app
