/*
 * Chooses the one resource that stands for an asset and describes the pair as a map for the
 * listing. The resource found by originalResource is what listingItem expects beside its asset.
 */
#include "host/photo_listing.h"

#include <algorithm>

namespace tovrin::host {

using platform::PhotoAsset;
using platform::PhotoResource;

std::optional<PhotoResource> originalResource(const PhotoAsset& asset) {
  // The order here is the priority, whatever the order within the asset: the full-size type counts
  // only when the first type is absent, and after both any first resource will do.
  for (const int type : {platform::kPhotoResourceType, platform::kFullSizePhotoResourceType}) {
    const auto found = std::find_if(asset.resources.cbegin(), asset.resources.cend(),
                                    [type](const PhotoResource& resource) { return resource.type == type; });
    if (found != asset.resources.cend()) return *found;
  }
  if (asset.resources.isEmpty()) return std::nullopt;
  return asset.resources.first();
}

QVariantMap listingItem(const PhotoAsset& asset, const PhotoResource& resource, const QDateTime& now, bool inPlace) {
  const std::optional<qint64> created = platform::wholeUnixSeconds(asset.created);
  const std::optional<qint64> modified = platform::wholeUnixSeconds(asset.modified);
  // These four keys are always present. An unknown size becomes 0, and a missing modification time
  // falls back to the creation time, then to now.
  QVariantMap item{
      {QStringLiteral("id"), asset.id},
      {QStringLiteral("uti"), resource.uti},
      {QStringLiteral("size"), resource.reportedSize.value_or(0)},
      {QStringLiteral("modified"), modified.value_or(created.value_or(now.toSecsSinceEpoch()))},
  };
  if (!resource.filename.isEmpty()) item.insert(QStringLiteral("filename"), resource.filename);
  if (created) item.insert(QStringLiteral("created"), *created);
  if (inPlace) item.insert(QStringLiteral("path"), resource.file);
  // Tests whether a value is known, not what it is, so a missing key means unknown.
  if (resource.locallyAvailable) item.insert(QStringLiteral("local"), *resource.locallyAvailable);
  return item;
}

}  // namespace tovrin::host
