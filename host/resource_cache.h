// The photo-library channel's memory of each asset's chosen resource, so that exports,
// reads and name look-ups need no library fetch per asset. A listing replaces it whole; a
// look-up that misses fetches the asset and remembers its resource until the next listing.
//
// Threads: every member may be called from any thread. The lock guards only the map and is
// never held while the library is read.
#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <memory>
#include <optional>

#include "platform/photo_asset.h"
#include "platform/photo_library.h"

namespace tovrin::host {

class ResourceCache {
 public:
  explicit ResourceCache(std::shared_ptr<const platform::PhotoLibrary> library);
  ResourceCache(const ResourceCache&) = delete;
  ResourceCache& operator=(const ResourceCache&) = delete;

  // The chosen resource of the asset `id` (photo_listing.h), from memory or else fetched and
  // remembered; nothing when no such asset exists or it has no resource (nothing is
  // remembered then).
  std::optional<platform::PhotoResource> cachedResource(const QString& id);

  // Replaces everything remembered with `resources` (asset id to chosen resource).
  void replace(QHash<QString, platform::PhotoResource> resources);

 private:
  std::shared_ptr<const platform::PhotoLibrary> library_;
  QMutex mutex_;
  QHash<QString, platform::PhotoResource> resources_;
};

}  // namespace tovrin::host
