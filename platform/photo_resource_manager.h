// Moving a photo resource's data out of the library: written to a file (export) or read into
// memory. The seam between the host's photo-library channel and the library's storage; tests
// put in writers that watch or fail.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/photo_asset.h"

namespace tovrin::platform {

enum class ResourceWriteOutcome {
  written,
  networkRequired,  // the data is only in the cloud and the network was not allowed
  failed,           // anything else: missing data, a destination that cannot be written
};

class PhotoResourceManager {
 public:
  virtual ~PhotoResourceManager() = default;

  // Writes the data of `resource` to the file `destination`, whose folder must exist. On
  // success the file holds the whole data; on failure nothing is left at `destination`.
  // Blocks for the I/O; safe to call from several threads at once.
  virtual ResourceWriteOutcome writeData(const PhotoResource& resource, const QString& destination,
                                         bool allowNetwork) = 0;

  // The whole data of `resource`, or nothing when it cannot be read (or is only in the
  // cloud and the network was not allowed). Blocks; safe from several threads.
  virtual std::optional<QByteArray> readData(const PhotoResource& resource, bool allowNetwork) = 0;

  // The manager of the simulated library: a resource's data is its file; a resource marked
  // not local needs the network, which counts as reachable when allowed. Writes go to a
  // temporary file in the destination's folder that is renamed into place. Lives as long
  // as the process.
  static PhotoResourceManager& simulated();
};

}  // namespace tovrin::platform
