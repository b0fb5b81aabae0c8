/*
 * Serves chosen resources from a shared map and fetches the asset when the id is not there.
 */
#include "host/resource_cache.h"

#include "host/photo_listing.h"

namespace tovrin::host {

ResourceCache::ResourceCache(std::shared_ptr<const platform::PhotoLibrary> library) : library_(std::move(library)) {}

std::optional<platform::PhotoResource> ResourceCache::cachedResource(const QString& id) {
  {
    QMutexLocker lock(&mutex_);
    const auto found = resources_.constFind(id);
    // The entry is copied out while the lock is held, since replace() may free it right after.
    if (found != resources_.constEnd()) return *found;
  }
  const std::optional<platform::PhotoAsset> asset = library_->fetchAsset(id);
  if (!asset) return std::nullopt;
  std::optional<platform::PhotoResource> resource = originalResource(*asset);
  if (!resource) return std::nullopt;
  // The lock was released for the fetch, so another thread may have inserted this id meanwhile;
  // its entry is overwritten.
  QMutexLocker lock(&mutex_);
  resources_.insert(id, *resource);
  return resource;
}

void ResourceCache::replace(QHash<QString, platform::PhotoResource> resources) {
  {
    QMutexLocker lock(&mutex_);
    resources_.swap(resources);
  }
  // `resources` holds the old map now; it is freed on return, outside the lock.
}

}  // namespace tovrin::host
