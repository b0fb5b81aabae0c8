/*
 * Turns call elements into export items and runs a batch of them. The calling thread checks
 * destinations, looks up resources and removes old files, while a pool local to the call does the
 * writes. Both sides add ids to one result under one mutex.
 */
#include "host/photo_batch_export.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThreadPool>
#include <algorithm>

#include "host/channel_arguments.h"

namespace tovrin::host {

namespace {

bool holdsExpectedFile(const QString& destination, qint64 expectedSize) {
  // With no expected size an existing file proves nothing, so even an empty one is written again.
  if (expectedSize <= 0) return false;
  const QFileInfo info(destination);
  return info.isFile() && info.size() == expectedSize;
}

}  // namespace

std::optional<ExportItem> exportItem(const QVariant& element) {
  std::optional<QString> id = textArgument(element, QStringLiteral("id"));
  std::optional<QString> destPath = textArgument(element, QStringLiteral("destPath"));
  if (!id || !destPath) return std::nullopt;
  const qint64 expected = integerArgument(element, QStringLiteral("expectedSize")).value_or(0);
  return ExportItem{std::move(*id), std::move(*destPath), std::max<qint64>(expected, 0)};
}

ExportResult exportBatch(const QList<ExportItem>& items, bool allowNetwork, ResourceCache& cache,
                         platform::PhotoResourceManager& manager) {
  ExportResult result;
  QMutex resultLock;  // the writes settle on the pool's threads
  const auto settle = [&](QStringList& list, const QString& id) {
    QMutexLocker lock(&resultLock);
    list.append(id);
  };

  // The pool's thread count is the bound on writes in flight; waitForDone below is the
  // moment every write has completed.
  QThreadPool writes;
  writes.setMaxThreadCount(kMaxWritesInFlight);
  for (const ExportItem& item : items) {
    if (holdsExpectedFile(item.destPath, item.expectedSize)) {
      settle(result.succeeded, item.id);
      continue;
    }
    const std::optional<platform::PhotoResource> resource = cache.cachedResource(item.id);
    // This comes before the removal, so an unknown id leaves the file at its destination
    // untouched.
    if (!resource) continue;
    QFile::remove(item.destPath);
    // The item and its resource are copied because a queued write can outlast this pass of the
    // loop; everything else is used by reference and lives until waitForDone returns.
    writes.start([&, item, resource = *resource] {
      switch (manager.writeData(resource, item.destPath, allowNetwork)) {
        case platform::ResourceWriteOutcome::written:
          settle(result.succeeded, item.id);
          return;
        case platform::ResourceWriteOutcome::networkRequired:
          settle(result.cloudOnly, item.id);
          break;
        case platform::ResourceWriteOutcome::failed:
          break;
      }
      QFile::remove(item.destPath);  // whatever a failed writer may have left
    });
  }
  // The pool's destructor would wait too, but only after the return value had been formed.
  writes.waitForDone();
  return result;
}

}  // namespace tovrin::host
