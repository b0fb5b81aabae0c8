// The export of one batch of photo-library assets into files the caller names (the channel
// method "copyBatch"), apart from the channel so that it can run, and be tested, on any
// thread.
#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "host/resource_cache.h"
#include "platform/photo_resource_manager.h"

namespace tovrin::host {

// One element of copyBatch's "items".
struct ExportItem {
  QString id;
  QString destPath;
  qint64 expectedSize = 0;  // 0: none expected (also for a negative or non-integer value)
};

// The export item an element of "items" describes; nothing when its "id" or "destPath" is
// missing or not a text.
std::optional<ExportItem> exportItem(const QVariant& element);

// No batch ever has more writes than this in flight at once.
inline constexpr int kMaxWritesInFlight = 6;

struct ExportResult {
  QStringList succeeded;  // ids in the order their items settled
  QStringList cloudOnly;  // ids whose data needed the network, which was not allowed
};

// Exports each item in turn: a destination that already holds a file of exactly
// `expectedSize` bytes (when above 0) counts as succeeded without a write; an unknown asset
// or one without resources lands in neither list; otherwise whatever lies at the destination
// is removed and the resource is written there through `manager`, at most
// kMaxWritesInFlight writes at once. A failed write leaves no file. Blocks until every write
// has completed; call it off the UI thread. Creates no folders.
ExportResult exportBatch(const QList<ExportItem>& items, bool allowNetwork, ResourceCache& cache,
                         platform::PhotoResourceManager& manager);

}  // namespace tovrin::host
