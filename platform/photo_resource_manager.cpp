#include "platform/photo_resource_manager.h"

#include <QFile>
#include <QSaveFile>

namespace tovrin::platform {

namespace {

constexpr qint64 kCopyChunk = 1 << 20;

bool needsNetwork(const PhotoResource& resource, bool allowNetwork) {
  return resource.locallyAvailable == false && !allowNetwork;
}

// Copies `source` into `destination` chunk by chunk; false on any read or write error.
bool copyAll(QFile& source, QSaveFile& destination) {
  QByteArray chunk;
  while (!source.atEnd()) {
    chunk = source.read(kCopyChunk);
    if (chunk.isEmpty() && source.error() != QFileDevice::NoError) return false;
    if (destination.write(chunk) != chunk.size()) return false;
  }
  return source.error() == QFileDevice::NoError;
}

class SimulatedResourceManager final : public PhotoResourceManager {
 public:
  ResourceWriteOutcome writeData(const PhotoResource& resource, const QString& destination,
                                 bool allowNetwork) override {
    if (needsNetwork(resource, allowNetwork)) return ResourceWriteOutcome::networkRequired;
    QFile source(resource.file);
    if (resource.file.isEmpty() || !source.open(QIODevice::ReadOnly)) return ResourceWriteOutcome::failed;
    // Until commit() the data goes to a temporary file beside the destination; a failure
    // removes it, so the destination never holds part of a photo.
    QSaveFile target(destination);
    target.setDirectWriteFallback(false);
    if (!target.open(QIODevice::WriteOnly) || !copyAll(source, target) || !target.commit()) {
      return ResourceWriteOutcome::failed;
    }
    return ResourceWriteOutcome::written;
  }

  std::optional<QByteArray> readData(const PhotoResource& resource, bool allowNetwork) override {
    if (needsNetwork(resource, allowNetwork)) return std::nullopt;
    QFile source(resource.file);
    if (resource.file.isEmpty() || !source.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray data = source.readAll();
    if (source.error() != QFileDevice::NoError) return std::nullopt;
    return data;
  }
};

}  // namespace

PhotoResourceManager& PhotoResourceManager::simulated() {
  static SimulatedResourceManager manager;
  return manager;
}

}  // namespace tovrin::platform
